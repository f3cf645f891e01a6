/*
 * Fills game_ before program_ is built on it, relying on the header's member order.
 */
#include "shell/start.h"

#include "shell/settings.h"

namespace shell {

Start::Start(Ui& ui) : outcome_(LoadSettings(game_, ui)), program_(game_, ui) {
  if (NoFileMade(outcome_)) {
    program_.KeepSettingsInMemory();
  }
}

}  // namespace shell
