// The module's entry points, called by the page's script (page/page.js) one at a time through
// its input queue: the game starts, and every event of the page becomes one call.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "game/game_state.h"
#include "shell/board_text.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "web/page_texts.h"
#include "web/web_ui.h"

namespace {

// The program in the page: the one record of the game, the seam and the behaviour over them.
struct Game {
  game::GameState state;
  web::WebUi ui;
  std::unique_ptr<shell::Program> program;
};

Game& TheGame() {
  static Game game;
  return game;
}

// At the end of a call: the page learns whether a game is in progress (a key can end it without
// a status text, Shift+F10 for one).
struct TellAfter {
  TellAfter() = default;
  TellAfter(const TellAfter&) = delete;
  TellAfter& operator=(const TellAfter&) = delete;
  ~TellAfter() { TheGame().ui.TellGameOpen(); }
};

shell::Program* Running() {
  Game& g = TheGame();
  return g.ui.Closed() ? nullptr : g.program.get();
}

}  // namespace

extern "C" {

// The texts of the page, as JSON; the text stays valid for the life of the module.
EMSCRIPTEN_KEEPALIVE const char* kv_texts() {
  static const std::string texts = web::PageTexts();
  return texts.c_str();
}

// Reads or creates the settings file, then makes the board. Returns 1 when the program must end
// at once (a damaged settings file was removed).
EMSCRIPTEN_KEEPALIVE int kv_start() {
  const TellAfter tell;
  Game& g = TheGame();
  if (g.program) {
    return 0;
  }
  const bool end = shell::LoadSettings(g.state, g.ui) == shell::LoadOutcome::ErrorEnd;
  g.program = std::make_unique<shell::Program>(g.state, g.ui);
  g.ui.SetProgram(g.program.get());
  if (end) {
    g.ui.EndGame();
  }
  return end ? 1 : 0;
}

// The board picture's pixels as the screen shows it, 0xFFRRGGBB row by row, and its size.
EMSCRIPTEN_KEEPALIVE const uint32_t* kv_picture() {
  Game& g = TheGame();
  return g.program ? g.program->ShownPicture().Data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int kv_picture_width() {
  Game& g = TheGame();
  return g.program ? g.program->ShownPicture().Width() : 0;
}

EMSCRIPTEN_KEEPALIVE int kv_picture_height() {
  Game& g = TheGame();
  return g.program ? g.program->ShownPicture().Height() : 0;
}

// The screen's pixels per page pixel (the browser's devicePixelRatio): the picture is drawn
// anew at that scale. It never waits.
EMSCRIPTEN_KEEPALIVE void kv_set_scale(double scale) {
  if (Game& g = TheGame(); g.program) {
    g.program->SetScale(scale);
  }
}

EMSCRIPTEN_KEEPALIVE void kv_mouse_move(int x, int y) {
  if (shell::Program* p = Running()) {
    p->MouseMove(x, y);
  }
}

EMSCRIPTEN_KEEPALIVE void kv_click() {
  const TellAfter tell;
  if (shell::Program* p = Running()) {
    p->Click();
  }
}

EMSCRIPTEN_KEEPALIVE void kv_key_down(int key, int shift) {
  const TellAfter tell;
  if (shell::Program* p = Running()) {
    p->KeyDown(key, shift != 0);
  }
}

EMSCRIPTEN_KEEPALIVE void kv_key_up(int key, int shift) {
  const TellAfter tell;
  if (shell::Program* p = Running()) {
    p->KeyUp(key, shift != 0);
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

// The settings dialog's accept button: per row of the table of settings, a number's text on a
// line of its own (empty for a box), and the ticked boxes as the bits of a number.
EMSCRIPTEN_KEEPALIVE void kv_accept_settings(const char* texts, int ticks) {
  const TellAfter tell;
  if (shell::Program* p = Running()) {
    shell::SettingEntries entries;
    std::string rest = texts;
    for (size_t i = 0; i < shell::SettingCount; ++i) {
      const size_t end = rest.find('\n');
      entries[i].text = rest.substr(0, end);
      rest = end == std::string::npos ? "" : rest.substr(end + 1);
      entries[i].ticked = (ticks >> i & 1) != 0;
    }
    p->AcceptSettings(entries);
  }
}

// The main window's close box.
EMSCRIPTEN_KEEPALIVE void kv_close() {
  const TellAfter tell;
  TheGame().ui.RequestClose();
}

// A drawn cell for a screen reader: "LEFT TOP WIDTH HEIGHT X Y" (its box and its centre in the
// picture), a line break, what the cell holds in words, a line break and its colour menu's name.
EMSCRIPTEN_KEEPALIVE const char* kv_cell(int col, int row, int layer) {
  static std::string text;
  const game::Cell cell{col, row, layer, 0};
  const shell::Box box = shell::CellBox(cell);
  const shell::Point centre = shell::CellCentre(cell);
  char numbers[80];
  std::snprintf(numbers, sizeof numbers, "%d %d %d %d %d %d\n", box.Left, box.Top, box.Width,
                box.Height, centre.X, centre.Y);
  text = numbers + shell::CellText(TheGame().state, cell) + "\n" + shell::ColourMenuText(cell);
  return text.c_str();
}

// A cell pressed from the keyboard or by a screen reader: a click in its middle; the mouse's
// own position counts again afterwards unless the mouse has moved over the picture meanwhile.
EMSCRIPTEN_KEEPALIVE void kv_press_cell(int col, int row, int layer) {
  const TellAfter tell;
  shell::Program* p = Running();
  if (p == nullptr) {
    return;
  }
  game::GameState& g = p->Game();
  const int32_t mouseX = g.CursorX;
  const int32_t mouseY = g.CursorY;
  const shell::Point centre = shell::CellCentre(game::Cell{col, row, layer, 0});
  p->MouseMove(centre.X, centre.Y);
  p->Click();
  if (g.CursorX == centre.X && g.CursorY == centre.Y) {
    p->MouseMove(mouseX, mouseY);
  }
}

}  // extern "C"
