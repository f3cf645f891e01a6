#include "app/start.h"

#include "app/unit1.h"
#include "forms/unit4.h"
#include "platform/application.h"

namespace app {

int Start() {
  if (forms::LoadSettings(State) == forms::LoadOutcome::ErrorEnd) {
    platform::App().Terminate();
  }
  platform::App().SetTitle("Четырёхмерные крестики-нолики");
  TForm1 form1;
  Form1 = &form1;
  forms::TForm2 form2;
  Form2 = &form2;
  forms::TForm3 form3;
  Form3 = &form3;
  forms::TForm4 form4;
  Form4 = &form4;
  const int rc = platform::App().Run(form1);
  Form4 = nullptr;
  Form3 = nullptr;
  Form2 = nullptr;
  Form1 = nullptr;
  return rc;
}

}  // namespace app
