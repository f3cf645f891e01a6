// What the page shows, given to it from the shell's tables of commands, texts and layout, so
// that the page's scripts hold no text and no layout of their own.
#pragma once

#include <string>
#include <vector>

namespace web {

// Gives the page, call by call (web/page/bridge.d.ts), the window and menu captions, the
// commands (caption, tool-button hint, accessible name and description, by their number in
// shell::Command), the main menu, the tool buttons, the key menu, the help, About and settings
// texts, the message captions, the page's own texts, the windows' places, sizes and fonts, the
// controls' rectangles, the key codes the page reads, and the keyboard's grid of the cells.
void SendPageTexts();

// A list of language tags with a comma between two ("en-GB,en,ru"), as a list.
std::vector<std::string> LanguageList(const std::string& tags);

}  // namespace web
