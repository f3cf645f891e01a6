// The shell's seam in the browser: every call goes to the page's scripts (page/*.js, on the
// object page.js puts on Module.page), which own the page's elements. Boxes and menus are
// modal HTML: the call suspends the module until the user answers (Asyncify), while the page's
// own input queue holds every other entry.
#pragma once

#include <array>

#include "game/game_state.h"
#include "shell/keys.h"
#include "shell/program.h"
#include "shell/steering_keys.h"
#include "shell/ui.h"

namespace web {

// The keys that steer the closed-line display, each with its bit in the page's readings of the
// keys: the page takes them from this table as it starts.
struct SteeringBit {
  int key;
  int bit;
};
inline constexpr std::array<SteeringBit, 3> kSteeringBits{
    {{shell::KeyEscape, 1}, {shell::KeyShift, 2}, {shell::KeyControl, 4}}};

class WebUi final : public shell::Ui {
 public:
  WebUi() = default;
  // The program that answers the close query; none before it exists.
  void SetProgram(shell::Program* program) { program_ = program; }
  // The close box, F10 and the close command: asks the close query and closes the game when
  // it allows. During a key watch the request waits for its end.
  void RequestClose();
  bool Closed() const { return closed_; }
  // Ends the game: the page shows that it is closed, and no input reaches the program again.
  void EndGame();
  // Tells the page whether a game is in progress, which its question before the page is left
  // needs: the page answers that question itself, as the module may be waiting then.
  void TellGameOpen();
  // Tells the page what changed in the status since it last heard (whose move, the scores, a
  // new game), for the news of the call's moves.
  void TellStatusNews();

  void MessageDlg(shell::MsgKind kind, const std::string& text) override;
  bool ConfirmBox(const std::string& text, const std::string& caption) override;
  int Popup(const std::vector<shell::MenuItem>& items, shell::Point screen) override;
  shell::Point CursorPos() override;
  int64_t DiskFree() override;
  bool StorageRefused() override;
  int64_t Milliseconds() override;
  bool KeyDown(int key) override;
  void BeginKeyWatch() override;
  void EndKeyWatch() override;
  void Wait(std::optional<int64_t> deadlineMs) override;
  void PictureChanged() override;
  void RepaintPicture() override;
  void RepaintWindow() override;
  void SetStatusText(const std::string& text) override;
  void SetCommandEnabled(shell::Command command, bool enabled) override;
  void CloseMainWindow() override;
  void ShowHelp() override;
  void ShowAbout() override;
  void ShowSettings(const game::Settings& settings) override;
  void HideSettings() override;
  void Tell(const std::string& text) override;
  void FocusCell(const game::Cell& cell) override;

 private:
  // Takes in the key changes that the page has seen since the last reading.
  void ReadKeys();
  // A box or menu has closed: inside a watch the keys are read again.
  void AfterModal();

  shell::Program* program_ = nullptr;
  int depth_ = 0;
  shell::SteeringKeys keys_;  // as the last pass read them, inside a watch
  bool closed_ = false;
  std::array<int32_t, game::CellCount> shown_{};  // the board as a screen reader was told it
  shell::ToldStatus told_;                        // the status as a screen reader was told it
};

}  // namespace web
