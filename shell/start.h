// The program's start, the same on every front end: the one record of the game for the life of
// the program, the settings loaded into it, and the program over both.
#pragma once

#include "game/game_state.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/ui.h"

namespace shell {

// Reads or creates the settings file (its boxes shown through the Ui), then makes the program,
// which draws the empty board. When the load has removed a damaged file the program is made
// all the same, so that a front end can build its windows over it, but it must end at once:
// End() is true, and the main window is never shown. When the load could make no file, the
// program keeps its settings in memory for the run. The Ui must outlive the start.
class Start {
 public:
  explicit Start(Ui& ui);
  Start(const Start&) = delete;
  Start& operator=(const Start&) = delete;

  bool End() const { return outcome_ == LoadOutcome::ErrorEnd; }
  shell::Program& Program() { return program_; }

 private:
  game::GameState game_;
  LoadOutcome outcome_;
  shell::Program program_;
};

}  // namespace shell
