// Every window of the program with every control in it, as the front ends lay them out from the
// layout and the settings table: one list that the checks of the layout go over, so that a
// control added to either table is checked with the others.
#pragma once

#include <span>
#include <vector>

#include "shell/layout.h"
#include "shell/settings.h"

namespace shell {

// A control and the rectangle it must lie in: its window's client area, or for a tool button
// the tool bar. Both are in the client area's pixels at 96 dots per inch.
struct PlacedControl {
  const char* name;
  layout::Rect place;
  layout::Rect within;
};

struct WindowControls {
  const char* name;
  layout::Window window;
  std::vector<PlacedControl> controls;
};

// The main window, the help and About windows and the settings dialog, whose controls are the
// settings' of the table (a number's edit and label, a box) and the accept button.
std::vector<WindowControls> WindowTable(std::span<const SettingText> settings = kSettings);

}  // namespace shell
