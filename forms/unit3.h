// The About window.
#pragma once

#include <QTextEdit>
#include <QWidget>
#include <string>
#include <vector>

namespace forms {

const std::vector<std::string>& AboutLines();

class TForm3 : public QWidget {
 public:
  TForm3();
  QTextEdit* RichEdit1;
};

}  // namespace forms
