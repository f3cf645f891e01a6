// The help window.
#pragma once

#include <string>
#include <vector>

#include "forms/text_window.h"

namespace forms {

// The help text, line by line.
const std::vector<std::string>& HelpLines();

class HelpWindow : public TextWindow {
 public:
  HelpWindow();
};

}  // namespace forms
