// The module's entry points, called by the page's scripts one at a time through their input
// queue (page/queue.js): the game starts, and every event of the page becomes one call.
// Each is declared with the page's calls in web/page/bridge.d.ts, from which web/bridge.h is
// made: a definition here that differs from its declaration does not compile.
#include <emscripten.h>

#include <optional>
#include <string>

#include "game/game_state.h"
#include "shell/board_text.h"
#include "shell/language.h"
#include "shell/press_cell.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/start.h"
#include "web/bridge.h"
#include "web/page_texts.h"
#include "web/web_ui.h"

namespace {

// The program in the page: the seam, once started the game and the behaviour over it, and the
// settings dialog's entries as the page gives them before its accept button's call.
struct Game {
  web::WebUi ui;
  std::optional<shell::Start> start;
  shell::Program* program = nullptr;
  shell::SettingEntries entries{};
};

Game& TheGame() {
  static Game game;
  return game;
}

// At the end of a call: the page learns whether a game is in progress (a key can end it without
// a status text, Shift+F10 for one) and what changed in the status for a screen reader.
struct TellAfter {
  TellAfter() = default;
  TellAfter(const TellAfter&) = delete;
  TellAfter& operator=(const TellAfter&) = delete;
  ~TellAfter() {
    TheGame().ui.TellGameOpen();
    TheGame().ui.TellStatusNews();
  }
};

shell::Program* Running() {
  Game& g = TheGame();
  return g.ui.Closed() ? nullptr : g.program;
}

}  // namespace

extern "C" {

// The texts, the layout and the keyboard's tables of the page, given to it call by call; the
// texts in the first of the browser's languages (LANGUAGES, as navigator.languages, a comma
// between two) that the game speaks, else Russian.
EMSCRIPTEN_KEEPALIVE void kv_texts(const char* languages) {
  shell::ChooseLanguage(web::LanguageList(languages != nullptr ? languages : ""));
  web::SendPageTexts();
}

// Reads or creates the settings file, then makes the board. Returns 1 when the program must end
// at once (a damaged settings file was removed).
EMSCRIPTEN_KEEPALIVE int kv_start() {
  const TellAfter tell;
  Game& g = TheGame();
  if (g.program) {
    return 0;
  }
  g.program = &g.start.emplace(g.ui).Program();
  g.ui.SetProgram(g.program);
  const bool end = g.start->End();
  if (end) {
    g.ui.EndGame();
  }
  return end ? 1 : 0;
}

// The board picture's pixels as the screen shows it, 0xFFRRGGBB row by row, and its size.
EMSCRIPTEN_KEEPALIVE const void* kv_picture() {
  Game& g = TheGame();
  return g.program ? g.program->Picture().Data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int kv_picture_width() {
  Game& g = TheGame();
  return g.program ? g.program->Picture().Width() : 0;
}

EMSCRIPTEN_KEEPALIVE int kv_picture_height() {
  Game& g = TheGame();
  return g.program ? g.program->Picture().Height() : 0;
}

// The screen's pixels per page pixel (the browser's devicePixelRatio): the picture is drawn
// anew at that scale. It never waits.
EMSCRIPTEN_KEEPALIVE void kv_set_scale(double scale) {
  if (Game& g = TheGame(); g.program) {
    g.program->SetScale(scale);
  }
}

// The mouse over a pixel of the picture as shown, at the scale set last.
EMSCRIPTEN_KEEPALIVE void kv_mouse_move(int x, int y) {
  if (shell::Program* p = Running()) {
    p->MouseMoveOnScreen(x, y);
  }
}

EMSCRIPTEN_KEEPALIVE void kv_click() {
  const TellAfter tell;
  if (shell::Program* p = Running()) {
    p->Click();
  }
}

EMSCRIPTEN_KEEPALIVE void kv_key_down(int key, bool shift) {
  const TellAfter tell;
  if (shell::Program* p = Running()) {
    p->KeyDown(key, shift);
  }
}

EMSCRIPTEN_KEEPALIVE void kv_key_up(int key, bool shift) {
  const TellAfter tell;
  if (shell::Program* p = Running()) {
    p->KeyUp(key, shift);
  }
}

// A command of the menus and tool buttons, by its number in shell::Command.
EMSCRIPTEN_KEEPALIVE void kv_command(int command) {
  const TellAfter tell;
  if (shell::Program* p = Running()) {
    if (command >= 0 && command < static_cast<int>(shell::kCommands.size())) {
      p->Run(static_cast<shell::Command>(command));
    }
  }
}

// The settings dialog's entry of a row of the table of settings: a number's text (empty for a
// box) and whether a box is ticked; a row outside the table is let go.
EMSCRIPTEN_KEEPALIVE void kv_setting_entry(int row, const char* text, bool ticked) {
  Game& g = TheGame();
  if (row >= 0 && row < static_cast<int>(g.entries.size())) {
    g.entries[static_cast<size_t>(row)] = shell::SettingEntry{text, ticked};
  }
}

// The settings dialog's accept button, with the entries given since the last accept (a row not
// given is empty and not ticked).
EMSCRIPTEN_KEEPALIVE void kv_accept_settings() {
  const TellAfter tell;
  Game& g = TheGame();
  const shell::SettingEntries entries = g.entries;
  g.entries = {};
  if (shell::Program* p = Running()) {
    p->AcceptSettings(entries);
  }
}

// The main window's close box.
EMSCRIPTEN_KEEPALIVE void kv_close() {
  const TellAfter tell;
  TheGame().ui.RequestClose();
}

// What each drawn cell holds, in words for a screen reader, by its place in the grid; before
// the start, of an empty board.
EMSCRIPTEN_KEEPALIVE void kv_cells() {
  const Game& g = TheGame();
  const game::GameState empty;
  const game::GameState& state = g.program != nullptr ? g.program->Game() : empty;
  for (int i = 0; i < shell::GridCells; ++i) {
    page_cell_words(i, shell::CellText(state, shell::GridCell(i)).c_str());
  }
}

// A cell pressed from the keyboard or by a screen reader: a click in its middle; the mouse's
// own position counts again afterwards unless the mouse has moved over the picture meanwhile.
EMSCRIPTEN_KEEPALIVE void kv_press_cell(int col, int row, int layer) {
  const TellAfter tell;
  if (shell::Program* p = Running()) {
    shell::PressCell(*p, game::Cell{col, row, layer, 0});
  }
}

// A command on the focused cell, answered to the screen reader.
EMSCRIPTEN_KEEPALIVE void kv_cell_command(int command, int col, int row, int layer) {
  const TellAfter tell;
  const auto known = [](int v, int last) { return v >= 0 && v <= last; };
  if (!known(command, static_cast<int>(shell::CellCommand::Grid)) || !known(col, 2) ||
      !known(row, 2) || !known(layer, 2)) {
    return;
  }
  if (shell::Program* p = Running()) {
    p->RunOnCell(static_cast<shell::CellCommand>(command), game::Cell{col, row, layer, 0});
  }
}

}  // extern "C"
