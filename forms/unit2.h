// The help window.
#pragma once

#include <QTextEdit>
#include <QWidget>
#include <string>
#include <vector>

namespace forms {

// The help text, line by line.
const std::vector<std::string>& HelpLines();

class TForm2 : public QWidget {
 public:
  TForm2();
  QTextEdit* RichEdit1;
};

}  // namespace forms
