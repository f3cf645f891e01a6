// What the page shows, as one JSON text built from the shell's table of commands and texts, so
// that the page's script holds no text of its own.
#pragma once

#include <string>

namespace web {

// An object with the window and menu captions, the picture's size and top, the commands
// (caption, tool-button hint, accessible name and description, in the order of
// shell::Command), the main menu, the tool buttons, the key menu, the help, About and settings
// texts, the message captions and the page's own texts.
std::string PageTexts();

}  // namespace web
