// Seeded random games played through the handlers as a user would, with the invariants of
// the game checked after every event. A failure names its seed; set KVARIL_RANDOM_SEED to
// replay just that one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>

#include "shell/board_picture.h"
#include "shell/keys.h"
#include "shell/settings.h"
#include "tests/game/oracle.h"
#include "tests/support.h"

namespace {

using game::Cell;
using game::CellCount;
using game::Empty;
using game::GameState;

// The picture expected for a board, drawn from the board alone by the drawing routines: the
// grids, then a mark for every marked cell. Marks keep clear of one another and of the grid
// lines, so a mark added to the board is drawn onto the picture of the board before.
class ExpectedPicture {
 public:
  // Members are initialised in declaration order: image_ takes the bare grids, grids_ keeps a copy
  // for Restart, and canvas_ then draws onto image_.
  ExpectedPicture()
      : image_(testing_support::EmptyGridsPicture()), grids_(image_), canvas_(image_) {}
  // Draws only what changed since the last call, as recorded in drawn_. A mark can't be taken off
  // the picture, so a removed or changed one starts again from the bare grids. The inner call then
  // finds drawn_ all Empty, can only add marks, and so goes no deeper.
  void Follow(const GameState& g) {
    for (int i = 0; i < CellCount; ++i) {
      if (g.Board[i] != drawn_[i]) {
        if (drawn_[i] != Empty || g.Board[i] == Empty) {
          Restart();
          Follow(g);
          return;
        }
        shell::DrawMark(canvas_, game::CellAt(i), g.Board[i]);
        drawn_[i] = g.Board[i];
      }
    }
  }
  const shell::Pixmap& Image() const { return image_; }

 private:
  void Restart() {
    image_ = grids_;
    std::fill(std::begin(drawn_), std::end(drawn_), Empty);
  }
  shell::Pixmap image_;
  shell::Pixmap grids_;
  shell::Canvas canvas_;
  int32_t drawn_[CellCount] = {};
};

// Spelled out here apart from the program's own text, so a change of wording there has to be
// repeated here.
std::string StatusText(int32_t side, int32_t moves, int32_t cross, int32_t nought) {
  return std::string(side == game::Cross ? "Ход крестиков" : "Ход ноликов") +
         ". Сделано ходов: " + std::to_string(moves) +
         ". Диагонали крестиков: " + std::to_string(cross) +
         ". Диагонали ноликов: " + std::to_string(nought);
}

// One game driven by its seed. Step makes an event; Check compares the board, scores, status line
// and picture with a second reckoning kept here, then takes the result as the base for the next
// event.
class RandomGame {
 public:
  // The base is taken after the settings are loaded, so scoredRule_ and marks_ describe the game
  // as the first event finds it.
  explicit RandomGame(uint32_t seed) : seed_(seed), rng_(seed) {
    shell::LoadSettings(state, sys_);
    program_ = std::make_unique<shell::Program>(state, sys_);
    scoredRule_ = state.InUse.AnyLineOnePoint;
    marks_ = state;
  }
  RandomGame(const RandomGame&) = delete;
  RandomGame& operator=(const RandomGame&) = delete;

  // Plays up to the given number of events; returns "" or what went wrong.
  std::string Play(int events) {
    // event_ is a member so that Events can report it; after a fault it stays at the number of the
    // failing event.
    for (event_ = 0; event_ < events; ++event_) {
      Step();
      const std::string fault = Check();
      if (!fault.empty()) {
        std::ostringstream s;
        s << "seed " << seed_ << ", event " << event_ << " (" << lastEvent_ << "): " << fault;
        return s.str();
      }
    }
    return "";
  }

  int64_t Events() const { return event_; }
  bool Finished() const { return state.MoveCount == 81; }

 private:
  // Gives 0 to n - 1; n must be above 0. One draw added or removed in Step changes everything that
  // follows for a seed.
  int Uniform(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

  // A click that opens no menu leaves its choice in the queue; without the clear, a later menu
  // would take it.
  void ClickAt(int x, int y, int choice) {
    sys_.popupChoices.clear();
    sys_.popupChoices.push_back(choice);
    program_->MouseMove(x, y);
    program_->Click();
  }

  // The limits are running totals out of 100: 58 cell clicks, 10 clicks anywhere, 4 mouse moves, 3
  // new games, 5 score reports, 9 settings and 11 closed-line displays.
  void Step() {
    const int kind = Uniform(100);
    GameState& g = state;
    if (kind < 58) {
      // A click on a drawn cell that still has a free colour, choosing one of them.
      std::vector<int> free;
      for (int i = 0; i < CellCount; ++i) {
        if (g.Board[i] == Empty) {
          free.push_back(i);
        }
      }
      // On a full board free is empty and Uniform(0) would divide by zero, so any cell is clicked
      // instead, which also tries play after the end.
      const Cell c = free.empty() ? game::CellAt(Uniform(CellCount))
                                  : game::CellAt(free[Uniform(static_cast<int>(free.size()))]);
      const testing_support::PicturePoint p = testing_support::CellCentre(c.Col, c.Row, c.Layer);
      lastEvent_ = "cell click";
      ClickAt(p.x + Uniform(21) - 10, p.y + Uniform(21) - 10, c.Colour);
    } else if (kind < 68) {
      lastEvent_ = "click anywhere";
      // Covers x from -50 to 1049 and y from -50 to 599, so some clicks have negative coordinates;
      // the choice runs from -1 to 2, the three colours and one value below them.
      ClickAt(Uniform(1100) - 50, Uniform(650) - 50, Uniform(4) - 1);
    } else if (kind < 72) {
      lastEvent_ = "mouse move";
      program_->MouseMove(Uniform(993), Uniform(529));
    } else if (kind < 75) {
      lastEvent_ = "new game";
      const bool ok = Uniform(2) == 0;
      sys_.confirmAnswers.clear();
      sys_.confirmAnswers.push_back(ok);
      program_->KeyDown(shell::KeyF12, false);
      // After a refusal newGame_ stays false, and Check then demands that the marks are still
      // there.
      if (ok) {
        newGame_ = true;
      }
    } else if (kind < 80) {
      lastEvent_ = "score report";
      program_->KeyDown(shell::KeyF9, false);
      reported_ = true;
    } else if (kind < 89) {
      lastEvent_ = "settings";
      static const char* const texts[] = {"0",  "1", "2", "5",  "120", "121",
                                          "-1", "",  "a", "$3", " 4",  "7 "};
      program_->KeyDown(shell::KeyF7, false);
      const char* delay = texts[Uniform(12)];
      const bool computerOff = Uniform(2) == 0;
      const bool anyLine = Uniform(3) == 0;
      // One time in four the dialog is left without an acceptance, so a later click meets pending
      // settings with nothing new stored.
      if (Uniform(4) != 0) {
        program_->AcceptSettings({{{delay, false}, {"", computerOff}, {"", anyLine}}});
      }
    } else {
      lastEvent_ = "closed-line display";
      // Escape held for 30 ms every 100 ms of the scripted clock moves the display on, and
      // now and then Shift+Escape ends it.
      const int64_t t0 = sys_.nowMs;
      // In one display of three, Shift+Escape goes down 0 to 1900 ms after the start and stays
      // down for 200 ms; -1 means that it is not pressed.
      const int64_t abortAt = Uniform(3) == 0 ? t0 + 100 * Uniform(20) : -1;
      sys_.keyScript = [t0, abortAt](int vk, int64_t ms) {
        const bool aborting = abortAt >= 0 && ms >= abortAt && ms < abortAt + 200;
        if (vk == shell::KeyShift) {
          return aborting;
        }
        // At t0 + 160 the phase is 60 and Escape is down; at t0 + 210 it is 10 and Escape is up
        // again.
        const int64_t phase = (ms - t0) % 100;
        return vk == shell::KeyEscape && (aborting || (phase >= 50 && phase < 80));
      };
      MarkClosedLines();  // every mark of a closed line may be left with white pixels around it
      program_->KeyDown(shell::KeyF8, false);
      sys_.keyScript = nullptr;
    }
  }

  // The pixels that the erase phase may leave white: a 5-wide mark of every cell on a
  // closed line, in black on the mask.
  void MarkClosedLines() {
    shell::Canvas canvas(erased_);
    canvas.SetPenColor(shell::clWhite);
    canvas.SetPenWidth(5);
    for (const testing_support::OracleLine& l : testing_support::OracleLines()) {
      const int32_t v = state.Board[l.cells[0]];
      if (v != Empty && state.Board[l.cells[1]] == v && state.Board[l.cells[2]] == v) {
        for (const int idx : l.cells) {
          shell::DrawShape(canvas, game::CellAt(idx), v);
        }
      }
    }
  }

  // Finding the prefix at position 0 means that the message starts with it. Check uses a rise in
  // this count to notice a scoring that added no mark.
  size_t EndOfGameMessages() const {
    return static_cast<size_t>(
        std::count_if(sys_.messages.begin(), sys_.messages.end(),
                      [](const auto& m) { return m.text.rfind("Игра закончена. ", 0) == 0; }));
  }

  // The order matters: marks are counted before they are compared, the rule is settled before the
  // recount, and the base moves on only when all checks have passed.
  std::string Check() {
    const GameState& g = state;
    int marks = 0;
    for (int i = 0; i < CellCount; ++i) {
      if (g.Board[i] < -1 || g.Board[i] > 1) {
        return "cell " + std::to_string(i) + " holds " + std::to_string(g.Board[i]);
      }
      marks += g.Board[i] != Empty ? 1 : 0;
    }
    const bool cleared = newGame_ && marks == 0;
    if (newGame_ && !cleared) {
      return "a confirmed new game left marks";
    }
    for (int i = 0; i < CellCount && !cleared; ++i) {
      if (marks_.Board[i] != Empty && g.Board[i] != marks_.Board[i]) {
        return "marked cell " + std::to_string(i) + " changed";
      }
    }
    if (g.MoveCount != marks) {
      return "MoveCount " + std::to_string(g.MoveCount) + " for " + std::to_string(marks) +
             " marks";
    }
    // Nought moves at even counts and the other side at odd ones. With all 81 marks placed nobody
    // is to move, so the side isn't checked.
    if (g.MoveCount < 81 && (g.SideToMove == game::Nought) != (g.MoveCount % 2 == 0)) {
      return "side to move does not follow the move count";
    }
    const bool placed = marks != std::count_if(std::begin(marks_.Board), std::end(marks_.Board),
                                               [](int32_t v) { return v != Empty; }) ||
                        EndOfGameMessages() > endMessages_;
    // Scores are reckoned by the rule in use at the last scoring. A click that misses may bring in
    // a new rule and leave the scores alone, so scoredRule_ must not follow the setting at once.
    if (placed || reported_ || cleared) {
      scoredRule_ = g.InUse.AnyLineOnePoint;
    }
    const testing_support::OracleCount want = testing_support::Recount(g, scoredRule_);
    if (!cleared && (g.CrossScore != want.cross || g.NoughtScore != want.nought)) {
      return "scores " + std::to_string(g.CrossScore) + ":" + std::to_string(g.NoughtScore) +
             ", recount " + std::to_string(want.cross) + ":" + std::to_string(want.nought);
    }
    if (cleared && (g.CrossScore != 0 || g.NoughtScore != 0)) {
      return "scores after a new game";
    }
    // A score report isn't among these cases: it may change the scores, but the status line has to
    // stay as it was.
    if (placed || cleared) {
      status_ = StatusText(g.SideToMove, g.MoveCount, g.CrossScore, g.NoughtScore);
    }
    if (program_->StatusText() != status_ || sys_.Status() != status_) {
      return "status '" + program_->StatusText() + "', expected '" + status_ + "'";
    }
    if (cleared) {
      erased_.Fill(shell::clBlack);
    }
    const shell::Pixmap& picture = program_->Picture();
    expected_.Follow(g);
    const shell::Pixmap& fresh = expected_.Image();
    if (picture != fresh) {
      for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
          const uint32_t got = picture.Pixel(x, y);
          // A differing pixel is forgiven only when it is white and lies on a shape that a
          // closed-line display may have erased; a stray black pixel is a fault anywhere.
          if (got != fresh.Pixel(x, y) &&
              !(got == testing_support::kWhite && erased_.Pixel(x, y) == testing_support::kWhite)) {
            return "picture differs at " + std::to_string(x) + "," + std::to_string(y);
          }
        }
      }
    }
    endMessages_ = EndOfGameMessages();
    marks_ = g;
    newGame_ = false;
    reported_ = false;
    return "";
  }

  // Declared first, so the directory exists before the settings are loaded and goes after
  // everything else here.
  testing_support::TempDir dir_;
  testing_support::ScriptedUi sys_;
  uint32_t seed_;
  std::mt19937 rng_;
  GameState state;
  std::unique_ptr<shell::Program> program_;
  GameState marks_;
  int32_t scoredRule_ = 0;
  std::string status_;
  ExpectedPicture expected_;
  // White where erasing is forgiven. It gathers over several displays until a new game turns it
  // black again.
  shell::Pixmap erased_{shell::PictureWidth, shell::PictureHeight, shell::clBlack};
  bool newGame_ = false;
  bool reported_ = false;
  size_t endMessages_ = 0;
  int64_t event_ = 0;
  const char* lastEvent_ = "";
};

// Both ends are included. With the variable set, every shard that runs replays that one seed; text
// that is no number reads as seed 0.
void PlaySeeds(uint32_t first, uint32_t last) {
  if (const char* only = std::getenv("KVARIL_RANDOM_SEED")) {
    first = last = static_cast<uint32_t>(std::strtoul(only, nullptr, 10));
  }
  int64_t events = 0;
  int finished = 0;
  for (uint32_t seed = first; seed <= last; ++seed) {
    RandomGame game(seed);
    const std::string fault = game.Play(160);
    // Leaves at the first bad seed, so the totals below are printed only when all games passed.
    ASSERT_EQ(fault, "") << "replay with KVARIL_RANDOM_SEED=" << seed;
    events += game.Events();
    finished += game.Finished() ? 1 : 0;
  }
  std::printf("%u games, %lld events checked, %d boards filled\n", last - first + 1,
              static_cast<long long>(events), finished);
}

// Four shards of 250 games, so that they run side by side.
TEST(RandomGames, Seeds0To249) {
  PlaySeeds(0, 249);
}
TEST(RandomGames, Seeds250To499) {
  PlaySeeds(250, 499);
}
TEST(RandomGames, Seeds500To749) {
  PlaySeeds(500, 749);
}
TEST(RandomGames, Seeds750To999) {
  PlaySeeds(750, 999);
}

}  // namespace
