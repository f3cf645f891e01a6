// The About window.
#pragma once

#include <string>
#include <vector>

#include "forms/text_window.h"

namespace forms {

const std::vector<std::string>& AboutLines();

class AboutWindow : public TextWindow {
 public:
  AboutWindow();
};

}  // namespace forms
