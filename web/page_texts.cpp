/*
 * Feeds the page its captions, layout and key tables through the bridge's page_ calls, a small
 * item per call, and keeps no state of its own. SendPageTexts walks the shell's tables from first
 * to last, translating captions with shell::Tr as they go out, and leaves repeated shapes to the
 * helpers above it. Several calls carry no index, so the order of sending is part of what the page
 * is told. LanguageList is independent of this: it only splits a string.
 */
#include "web/page_texts.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "shell/board_commands.h"
#include "shell/board_text.h"
#include "shell/commands.h"
#include "shell/keys.h"
#include "shell/language.h"
#include "shell/layout.h"
#include "shell/settings.h"
#include "shell/texts.h"
#include "web/bridge.h"
#include "web/web_ui.h"

namespace web {

namespace texts = shell::texts;

namespace {

namespace layout = shell::layout;

// Between a key's name and its command in the menu of keys.
constexpr const char* KeyGap = "      ";

void Place(const char* name, const layout::Rect& r) {
  page_place(name, r.x, r.y, r.width, r.height);
}

// A window as its place on the screen, its client area's size and its font.
void Window(const char* name, const layout::Window& w) {
  page_window(name, w.x, w.y, w.client.width, w.client.height, w.font.face, w.font.substitute,
              w.font.pixelHeight);
}

// Sends the lines one by one under the list's name, in their order; an empty line is sent too.
void Lines(const char* list, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    page_text_line(list, line.c_str());
  }
}

// The menu of keys, by key: each function key's command, and after it the same key with Shift
// where that does something of its own.
void KeyItems() {
  // Pointers into the table, so that sorting leaves shell::kCommands itself in its order.
  std::vector<const shell::CommandText*> keyed;
  for (const shell::CommandText& c : shell::kCommands) {
    // A command needs both a key and a text to be listed; one that fails here loses its Shift row
    // as well.
    if (c.key != 0 && *c.keyItem != '\0') {
      keyed.push_back(&c);
    }
  }
  // Being stable, the sort keeps commands with the same key in the table's order.
  std::stable_sort(
      keyed.begin(), keyed.end(),
      [](const shell::CommandText* a, const shell::CommandText* b) { return a->key < b->key; });
  for (const shell::CommandText* c : keyed) {
    const std::string name = shell::KeyName(c->key);
    // A key named F1 gives "F1", six spaces and the translated command. The joined string dies
    // when the call returns, so the page must have taken its text by then.
    page_key_item(c->key, false, (name + KeyGap + shell::Tr(c->keyItem)).c_str());
    if (*c->shiftKeyItem != '\0') {
      // The key code is the same as in the plain row; only the flag marks the Shift variant.
      page_key_item(c->key, true, ("Shift+" + name + KeyGap + shell::Tr(c->shiftKeyItem)).c_str());
    }
  }
}

// The keys that the page reads, by the browser's names, and the keyboard's grid of the cells:
// each cell's place on the board and in the picture, and where each move of the focus goes.
void Keyboard() {
  page_key_code("Shift", shell::KeyShift);
  page_key_code("Control", shell::KeyControl);
  page_key_code("Escape", shell::KeyEscape);
  page_key_code("F1", shell::KeyF1);
  page_key_code("F12", shell::KeyF12);
  // Has in web_ui.cpp decodes readings with this same table, so both sides agree on the bits:
  // Shift (2) and Control (4) held together read as 6.
  for (const SteeringBit& b : kSteeringBits) {
    page_steering_key(b.key, b.bit);
  }
  for (const shell::CellCommandKey& k : shell::kCellCommandKeys) {
    page_cell_key(k.code, static_cast<int>(k.command));
  }
  using shell::GridMove;
  // WebUi::FocusCell names a cell by shell::GridIndex, so that numbering and GridCell's must
  // agree.
  for (int i = 0; i < shell::GridCells; ++i) {
    const game::Cell cell = shell::GridCell(i);
    page_grid_cell(i, cell.Col, cell.Row, cell.Layer, shell::ColourMenuText(cell).c_str());
    const shell::Box box = shell::CellBox(cell);
    const shell::Point centre = shell::CellCentre(cell);
    page_grid_box(i, box.Left, box.Top, box.Width, box.Height, centre.X, centre.Y);
    // Six plain numbers told apart only by position: left, right, up, down, home, end.
    page_grid_moves(i, shell::GridStep(i, GridMove::Left), shell::GridStep(i, GridMove::Right),
                    shell::GridStep(i, GridMove::Up), shell::GridStep(i, GridMove::Down),
                    shell::GridStep(i, GridMove::Home), shell::GridStep(i, GridMove::End));
  }
}

}  // namespace

void SendPageTexts() {
  page_text("language", std::string(shell::Language()).c_str());
  // The most characters one paste or drop may bring into a text of the page.
  page_text("maxInserted", std::to_string(texts::MaxInsertedCharacters).c_str());
  page_text("title", shell::Tr(texts::ApplicationTitle));
  page_text("caption", shell::Tr(texts::MainWindowCaption));
  // The index goes out as the command's number, while menus, tool buttons and cell keys send the
  // shell::Command value. The table must therefore stand in the order of the enum: entry 3 has to
  // describe the command whose value is 3.
  for (size_t i = 0; i < shell::kCommands.size(); ++i) {
    const shell::CommandText& c = shell::kCommands[i];
    page_command(static_cast<int>(i), shell::Tr(c.caption), shell::Tr(c.buttonHint),
                 shell::Tr(c.accessibleName), shell::Tr(c.accessibleDescription));
  }
  for (const shell::MenuText& m : shell::kMainMenu) {
    page_main_menu(shell::Tr(m.caption));
    // An item's call does not name its menu; it follows the call for the caption it belongs to.
    for (const shell::Command c : shell::MenuItems(m.menu)) {
      page_main_menu_item(static_cast<int>(c));
    }
  }
  for (const layout::ToolButton& b : layout::ToolButtons) {
    page_tool_button(static_cast<int>(b.command), b.picture, b.place.x, b.place.y, b.place.width,
                     b.place.height);
  }
  KeyItems();
  Window("main", layout::Main);
  Window("help", layout::Help);
  Window("about", layout::About);
  Window("settings", layout::SettingsDialog);
  Place("picture", layout::Picture);
  Place("statusBar", layout::StatusBar);
  Place("accept", layout::AcceptButton);
  Lines("help", texts::HelpLines());
  Lines("about", texts::AboutLines());
  std::vector<std::string> captions;
  captions.reserve(texts::MessageCaptions.size());
  for (const char* caption : texts::MessageCaptions) {
    captions.emplace_back(shell::Tr(caption));
  }
  Lines("messageCaptions", captions);
  page_text("settingsCaption", shell::Tr(texts::SettingsCaption));
  page_text("accept", shell::Tr(texts::AcceptCaption));
  // The settings dialog's controls, in the order of the file's lines and of the tab order.
  for (const shell::SettingText& t : shell::kSettings) {
    const bool number = t.kind == shell::SettingKind::Number;
    const layout::Rect label = number ? t.label : layout::Rect{};
    page_setting_row(t.name, number, shell::Tr(t.caption), t.control.x, t.control.y,
                     t.control.width, t.control.height, label.x, label.y, label.width,
                     label.height);
  }
  // The whole table is built before the first text is sent, so each pointer from shell::Tr must
  // stay valid through the later calls to it.
  const std::pair<const char*, const char*> own[] = {
      {"helpCaption", shell::Tr(texts::HelpCaption)},
      {"aboutCaption", shell::Tr(texts::AboutCaption)},
      {"keysMenu", shell::Tr(texts::KeysMenuCaption)},
      {"keysNote", shell::Tr(texts::KeysNote)},
      {"turnHint", shell::Tr(texts::TurnPhoneHint)},
      {"ok", shell::Tr(texts::OkButton)},
      {"cancel", shell::Tr(texts::CancelButton)},
      {"boardName", shell::Tr(texts::BoardName)},
      {"boardDescription", shell::Tr(texts::BoardDescription)},
      {"statusName", shell::Tr(texts::StatusName)},
      {"statusDescription", shell::Tr(texts::StatusDescription)},
      {"closed", shell::Tr(texts::PageClosed)},
      {"startAgain", shell::Tr(texts::PageStartAgain)},
      {"steeringName", shell::Tr(texts::SteeringName)},
      {"steeringDescription", shell::Tr(texts::SteeringDescription)},
      {"steerNext", shell::Tr(texts::SteerNext)},
      {"steerHold", shell::Tr(texts::SteerHold)},
      {"steerEnd", shell::Tr(texts::SteerEnd)}};
  for (const auto& [name, text] : own) {
    page_text(name, text);
  }
  Keyboard();
}

std::vector<std::string> LanguageList(const std::string& tags) {
  std::vector<std::string> list;
  size_t from = 0;
  while (from <= tags.size()) {
    // With no comma left, find gives npos, which min turns into the end of the string.
    const size_t end = std::min(tags.find(',', from), tags.size());
    // Empty pieces are dropped, so "en,,ru" gives two tags and an empty string gives an empty
    // list. Spaces and duplicates are kept.
    if (end > from) {
      list.push_back(tags.substr(from, end - from));
    }
    // Steps over the comma; after the last piece it passes the size and ends the loop. For
    // "en-GB,en,ru" (11 characters) from runs 0, 6, 9, 12.
    from = end + 1;
  }
  return list;
}

}  // namespace web
