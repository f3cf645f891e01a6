#include "shell/closed_lines.h"

#include <optional>

#include "game/lines.h"
#include "shell/board_picture.h"
#include "shell/board_text.h"
#include "shell/keys.h"
#include "shell/language.h"
#include "shell/texts.h"

namespace shell {

void ShowClosedLines(game::GameState& game, Canvas& canvas, Ui& ui) {
  ClosedLineDisplay(game, canvas, ui).ShowClosedLines();
}

void ClosedLineDisplay::ShowClosedLines() {
  // The keys are read while the display holds the thread; other input waits for its end.
  const KeyWatch watch(ui_);
  for (const int32_t side : {game::Cross, game::Nought}) {
    g_.Walk.ShownSide = side;
    if (!WalkClosedLines()) {
      break;
    }
  }
  ui_.Tell(Tr(texts::DisplayEnded));
}

game::Cell ClosedLineDisplay::OrientationCell(int k, int32_t t) const {
  return game::LineCell(k, g_.Walk.LineDir, g_.Walk.LineCentre, t);
}

bool ClosedLineDisplay::WalkClosedLines() {
  game::WalkState& w = g_.Walk;
  return game::ForEachCombination([&](const int32_t d[3], const int32_t c[3]) {
    for (int k = 0; k < 3; ++k) {
      w.LineDir[k] = d[k];
      w.LineCentre[k] = c[k];
    }
    for (int k = 0; k < 4; ++k) {
      w.WalkSum[k] = 0;
      w.PaintCount[k] = 0;
    }
    for (int32_t step = 0; step <= 2; ++step) {
      w.LineStep = step;
      if (ui_.KeyDown(KeyEscape) && ui_.KeyDown(KeyShift)) {
        return false;  // Shift+Escape ends the display
      }
      if (!game::Admitted(d, c)) {
        continue;
      }
      // Each line once, in the orientation of its first running axis.
      for (int k = 1; k <= 4; ++k) {
        if (game::FirstRunningAxis(k, d)) {
          AddLineCell(k);
        }
      }
      CheckBoardCell();
    }
    return true;
  });
}

void ClosedLineDisplay::AddLineCell(int k) {
  game::WalkState& w = g_.Walk;
  w.WalkSum[k - 1] += g_.At(OrientationCell(k, w.LineStep));
  if (w.WalkSum[k - 1] == 3 * w.ShownSide) {
    HighlightLine(k);
  }
}

// The nine paint steps of orientation k's closed line, counted in PaintCount, each of the
// line's marks from principal value 2 down to 0: emphasised (steps 1 to 3), then, after the
// repaint and the pause, erased (4 to 6) and redrawn (7 to 9). The count goes on from where it
// stands, so a line is shown once in its combination.
void ClosedLineDisplay::HighlightLine(int k) {
  game::WalkState& w = g_.Walk;
  for (;;) {
    w.ShownOrientation = k;
    const int32_t n = ++w.PaintCount[k - 1];
    if (n > 9) {
      return;  // the line is done
    }
    if (n == 4) {
      ui_.RepaintPicture();
      ui_.Tell(LineText(w.ShownSide,
                        {OrientationCell(k, 0), OrientationCell(k, 1), OrientationCell(k, 2)}));
      PauseOnLine(g_.InUse.DisplayDelay);
    }
    w.HighlightPhase = (n - 1) / 3;
    w.PaintCell = OrientationCell(k, 2 - (n - 1) % 3);
    PaintHighlight();
    if (w.ShownOrientation < 1 || w.ShownOrientation > 4) {
      ui_.MessageDlg(MsgKind::Error, Tr(texts::DamagedState));
      return;  // the line's paint steps end here; the walk goes on
    }
  }
}

// One mark of PaintCell with the pen of the phase: the mark's colour 5 wide, white 5 wide, the
// mark's colour 3 wide.
void ClosedLineDisplay::PaintHighlight() {
  game::WalkState& w = g_.Walk;
  Canvas& canvas = canvas_;
  g_.MarkCell = w.PaintCell;
  canvas.SetPenColor(MarkColour(g_.MarkCell.Colour));
  if (w.HighlightPhase == 1) {
    canvas.SetPenColor(clWhite);
  }
  canvas.SetPenWidth(5);
  if (w.HighlightPhase == 2) {
    canvas.SetPenWidth(3);
  }
  DrawShape(canvas, g_.MarkCell, w.ShownSide == game::Cross ? game::Cross : game::Nought);
  canvas.SetPenWidth(1);
}

void ClosedLineDisplay::CheckBoardCell() {
  if (g_.At(OrientationCell(1, g_.Walk.LineStep)) > 1) {
    ui_.MessageDlg(MsgKind::Error, Tr(texts::DamagedBoard));
  }
}

namespace {

// The whole second of the clock in which a reading lies, rounded down for readings before the
// clock's zero too.
int64_t WholeSecond(int64_t ms) {
  return ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
}

}  // namespace

void ClosedLineDisplay::PauseOnLine(int32_t seconds) {
  // Whole seconds of a clock that the time of day does not move: the pause ends at the first
  // reading whose second lies `seconds` past the start's, more than seconds - 1 and at most
  // seconds after the start, across midnight and a step of the time of day alike.
  const int64_t start = WholeSecond(ui_.Milliseconds());
  // The waits between the readings end at a key event or at the first millisecond of the
  // second that ends the pause; while only a key's release can end the pause, at a key event only.
  const std::optional<int64_t> end =
      seconds != 0 ? std::optional<int64_t>((start + seconds) * 1000) : std::nullopt;
  for (;;) {
    const int64_t elapsed = WholeSecond(ui_.Milliseconds()) - start;
    while (ui_.KeyDown(KeyControl)) {
      ui_.Wait(std::nullopt);
    }
    if (ui_.KeyDown(KeyEscape) && ui_.KeyDown(KeyShift)) {
      return;
    }
    if (ui_.KeyDown(KeyEscape)) {
      while (ui_.KeyDown(KeyEscape)) {
        ui_.Wait(std::nullopt);
      }
      return;
    }
    if (seconds != 0 && elapsed >= seconds) {
      return;
    }
    ui_.Wait(end);
  }
}

}  // namespace shell
