// The pictures of the tool buttons and the window icon. A tool button's picture is scalable
// (SVG, built into the program as a resource) and stays sharp at any size and scale factor of
// the screen; the window icon is drawn from its SVG at build time, at the sizes the window
// system takes (window_icon.h).
#pragma once

#include <QIcon>
#include <string_view>

namespace qt {
// A tool button's picture by the name the layout gives it ("new_game", "show_lines", "close",
// "help"); an empty icon for another name.
QIcon ToolPicture(std::string_view name);
QIcon NewGamePicture();     // red crosses on a slanted dotted grid
QIcon ShowLinesPicture();   // a line through three marks, one of each colour
QIcon ClosePicture();       // a black diagonal cross
QIcon HelpPicture();        // a black question mark
QIcon WindowIconPicture();  // the program's icon: marks on the slanted grids
}  // namespace qt
