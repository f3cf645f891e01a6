/*
 * Turns keys into cell commands, and the state of a game into sentences. The lists of lines and of
 * threats both walk game::kBoardLines, count the marks with MarksOf and class them with StateOf;
 * the text functions then word one entry or a summary through Tr and Filled. A Threat carries its
 * side and points from the moment the list was made, while CellLineText reads the marks anew from
 * the game it is given. The game is only read here; the one thing written for a caller is the
 * ToldStatus that StatusNews compares with.
 */
#include "shell/board_commands.h"

#include <algorithm>
#include <initializer_list>

#include "game/line_table.h"
#include "shell/board_text.h"
#include "shell/convert.h"
#include "shell/language.h"
#include "shell/texts.h"

namespace shell {

namespace {

// A text with %1, %2, ... replaced by the numbers in their order.
std::string Filled(std::string_view pattern, std::initializer_list<int32_t> numbers) {
  std::string text;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // Only % with a digit from 1 to 9 is a place for a number; any other %, one at the very end
    // included, is copied as it is. "%2 of %1" with 3 and 5 gives "5 of 3", so a translation may
    // change the order.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9') {
      const size_t n = static_cast<size_t>(pattern[i + 1] - '1');
      // A place beyond the numbers given adds nothing, and its two characters are still dropped.
      if (n < numbers.size()) {
        text += IntToStr(*(numbers.begin() + n));
      }
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

std::string PointsText(int32_t points) {
  return IntToStr(points) + (points == 1 ? Tr(texts::OnePoint) : Tr(texts::FewPoints));
}

// The order of the states is the order in which LinesThroughDrawnCell lists lines, so moving one
// here changes what comes first.
enum class LineState { Threat, OneMark, Free, Closed, Blocked };

struct LineMarks {
  int32_t crosses = 0;
  int32_t noughts = 0;
};

LineMarks MarksOf(const game::GameState& game, const std::array<int32_t, 3>& cells) {
  LineMarks marks;
  for (const int32_t cell : cells) {
    marks.crosses += game.Board[cell] == game::Cross ? 1 : 0;
    marks.noughts += game.Board[cell] == game::Nought ? 1 : 0;
  }
  return marks;
}

LineState StateOf(const LineMarks& marks) {
  // Mixed lines must go first: one cross and one nought also add up to 2 and would pass for a
  // threat below.
  if (marks.crosses > 0 && marks.noughts > 0) {
    return LineState::Blocked;
  }
  switch (marks.crosses + marks.noughts) {
    case 0:
      return LineState::Free;
    case 1:
      return LineState::OneMark;
    case 2:
      return LineState::Threat;
    default:
      return LineState::Closed;
  }
}

const char* StateWords(const LineMarks& marks) {
  // Outside Free and Blocked the marks are of one side, so no crosses means noughts: two noughts
  // and no cross give LineNoughtThreat.
  const bool crosses = marks.crosses > 0;
  switch (StateOf(marks)) {
    case LineState::Threat:
      return crosses ? Tr(texts::LineCrossThreat) : Tr(texts::LineNoughtThreat);
    case LineState::OneMark:
      return crosses ? Tr(texts::LineOneCross) : Tr(texts::LineOneNought);
    case LineState::Free:
      return Tr(texts::LineFree);
    case LineState::Closed:
      return crosses ? Tr(texts::LineCrossClosed) : Tr(texts::LineNoughtClosed);
    case LineState::Blocked:
      break;
  }
  return Tr(texts::LineBlocked);
}

// The colour is left out of the comparison, so the cells of all three colours at one place match.
bool InDrawnCell(int32_t index, const game::Cell& cell) {
  const game::Cell at = game::CellAt(index);
  return at.Col == cell.Col && at.Row == cell.Row && at.Layer == cell.Layer;
}

}  // namespace

std::optional<CellCommand> CellCommandOfCharacter(char32_t character) {
  // Lower case to upper: the Latin letters and the Cyrillic а to я.
  if (character >= U'a' && character <= U'z') {
    character -= U'a' - U'A';
  } else if (character >= U'а' && character <= U'я') {
    // The two alphabets are shifted apart by the same 32: U+0430 becomes U+0410. The letter ё,
    // U+0451, lies past я and is not changed. The table is compared after this, so its letters
    // have to be capitals.
    character -= U'а' - U'А';
  }
  for (const CellCommandKey& key : kCellCommandKeys) {
    if (character == key.latin || character == key.russian) {
      return key.command;
    }
  }
  return std::nullopt;
}

std::optional<CellCommand> CellCommandOfCode(std::string_view code) {
  for (const CellCommandKey& key : kCellCommandKeys) {
    if (code == key.code) {
      return key.command;
    }
  }
  return std::nullopt;
}

int32_t LinePoints(const game::GameState& game, int32_t axes) {
  // The setting overrides the line's own worth: a line with axes 3 counts 3 points, or 1 when
  // AnyLineOnePoint is set.
  return game.InUse.AnyLineOnePoint != 0 ? 1 : axes;
}

std::vector<CellLine> LinesThroughDrawnCell(const game::GameState& game, const game::Cell& cell) {
  struct Ranked {
    CellLine line;
    LineState state;
    int32_t points;
    size_t order;
  };
  std::vector<Ranked> ranked;
  for (size_t n = 0; n < game::kBoardLines.size(); ++n) {
    const game::BoardLine& line = game::kBoardLines[n];
    // The first of the line's cells inside the drawn cell becomes cells[0], and a line is listed
    // once even if more of its cells lie there.
    const auto at = std::find_if(line.cells.begin(), line.cells.end(),
                                 [&](uint8_t c) { return InDrawnCell(c, cell); });
    if (at == line.cells.end()) {
      continue;
    }
    CellLine found;
    found.axes = line.axes;
    found.cells[0] = *at;
    size_t k = 1;
    // The other two keep their order in the table: 4, 13, 22 with 13 in the drawn cell becomes 13,
    // 4, 22. CellLineText relies on the own cell being first.
    for (auto c = line.cells.begin(); c != line.cells.end(); ++c) {
      if (c != at) {
        found.cells[k++] = *c;
      }
    }
    ranked.push_back({found, StateOf(MarksOf(game, found.cells)), LinePoints(game, line.axes), n});
  }
  // State outweighs points: a threat worth 1 comes before a line with one mark worth 3. The table
  // index settles the remaining ties, so the order is the same on every run although std::sort is
  // not stable.
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.state != b.state) {
      return a.state < b.state;
    }
    if (a.points != b.points) {
      return a.points > b.points;
    }
    return a.order < b.order;
  });
  std::vector<CellLine> lines;
  lines.reserve(ranked.size());
  for (const Ranked& r : ranked) {
    lines.push_back(r.line);
  }
  return lines;
}

std::string LinesSummaryText(const game::GameState& game, const game::Cell& cell) {
  std::array<int32_t, 3> perColour{};
  for (int32_t c = 0; c <= 2; ++c) {
    const int32_t i = game::CellIndex(cell.Col, cell.Row, cell.Layer, c);
    // The lines of a cell run from its start to the next cell's start, so the difference is their
    // number.
    perColour[static_cast<size_t>(c)] =
        game::kLinesThroughCells.start[i + 1] - game::kLinesThroughCells.start[i];
  }
  int32_t closedCross = 0;
  int32_t closedNought = 0;
  int32_t threatCross = 0;
  int32_t threatNought = 0;
  const std::vector<CellLine> lines = LinesThroughDrawnCell(game, cell);
  for (const CellLine& line : lines) {
    const LineMarks marks = MarksOf(game, line.cells);
    const LineState state = StateOf(marks);
    if (state == LineState::Closed) {
      // The conditional yields the counter itself, not a copy, so the increment reaches the one
      // chosen.
      ++(marks.crosses > 0 ? closedCross : closedNought);
    } else if (state == LineState::Threat) {
      ++(marks.crosses > 0 ? threatCross : threatNought);
    }
  }
  // The order here is what the text's places refer to: %1 all lines, %2 to %4 those of each
  // colour, %5 and %6 closed by crosses and noughts, %7 and %8 threatened by them.
  return Filled(Tr(texts::LinesSummary),
                {static_cast<int32_t>(lines.size()), perColour[0], perColour[1], perColour[2],
                 closedCross, closedNought, threatCross, threatNought});
}

std::string CellLineText(const game::GameState& game, const CellLine& line, int number, int count) {
  // The own cell is told by its colour alone, as its place is the one asked about; the other two
  // get their full places.
  const game::Cell own = game::CellAt(line.cells[0]);
  return IntToStr(number) + Tr(texts::OneOf) + IntToStr(count) + ". " +
         Tr(texts::ColourCaptions[own.Colour]) + "; " +
         BoardCellPlaceText(game::CellAt(line.cells[1])) + ", " +
         BoardCellPlaceText(game::CellAt(line.cells[2])) + ". " +
         StateWords(MarksOf(game, line.cells)) + ", " + PointsText(LinePoints(game, line.axes)) +
         ".";
}

std::vector<Threat> Threats(const game::GameState& game) {
  std::vector<Threat> threats;
  for (const game::BoardLine& line : game::kBoardLines) {
    std::array<int32_t, 3> cells{line.cells[0], line.cells[1], line.cells[2]};
    const LineMarks marks = MarksOf(game, cells);
    if (StateOf(marks) != LineState::Threat) {
      continue;
    }
    // Two marks leave one cell of the three, so the search finds it before *free is read. A cell
    // that completes several lines gives a threat for each.
    const auto free = std::find_if(cells.begin(), cells.end(),
                                   [&](int32_t c) { return game.Board[c] == game::Empty; });
    threats.push_back(
        {*free, marks.crosses > 0 ? game::Cross : game::Nought, LinePoints(game, line.axes)});
  }
  const int32_t toMove = game.SideToMove;
  // With crosses to move, a noughts' threat of 3 still precedes a crosses' threat of 2; at equal
  // points the crosses' comes first, then the lower cell. Stable sorting keeps the table's order
  // for threats alike in all three.
  std::stable_sort(threats.begin(), threats.end(), [toMove](const Threat& a, const Threat& b) {
    if (a.points != b.points) {
      return a.points > b.points;
    }
    if ((a.side == toMove) != (b.side == toMove)) {
      return a.side == toMove;
    }
    return a.freeCell < b.freeCell;
  });
  return threats;
}

namespace {

std::string OneThreat(const Threat& threat) {
  return BoardCellPlaceText(game::CellAt(threat.freeCell)) +
         (threat.side == game::Cross ? Tr(texts::ThreatOfCrosses) : Tr(texts::ThreatOfNoughts)) +
         PointsText(threat.points) + ".";
}

}  // namespace

std::string FirstThreatText(const std::vector<Threat>& threats) {
  // Must precede the reading of threats[0], which is the most valuable threat when the list comes
  // from Threats.
  if (threats.empty()) {
    return Tr(texts::NoThreats);
  }
  return Filled(Tr(texts::ThreatCount), {static_cast<int32_t>(threats.size())}) +
         OneThreat(threats[0]);
}

std::string ThreatText(const Threat& threat, int number, int count) {
  return IntToStr(number) + Tr(texts::OneOf) + IntToStr(count) + ". " + OneThreat(threat);
}

std::string GameStateText(const game::GameState& game) {
  // The full board is tested first, since nobody is to move then, whatever SideToMove holds.
  const char* whose = game.MoveCount >= game::FullBoardMoves ? Tr(texts::StateOver)
                      : game.SideToMove == game::Cross       ? Tr(texts::StateCrossesToMove)
                                                             : Tr(texts::StateNoughtsToMove);
  return whose +
         Filled(Tr(texts::StateScores), {game.MoveCount, game.CrossScore, game.NoughtScore});
}

std::string StatusNews(const game::GameState& game, ToldStatus& told) {
  const ToldStatus now{game.SideToMove, game.MoveCount, game.CrossScore, game.NoughtScore};
  std::string text;
  // Fewer moves than were last told means the game has gone back or begun again, so the whole
  // state is told instead of the differences.
  if (now.moves < told.moves) {
    text = GameStateText(game);
  } else {
    if (now.side != told.side) {
      text = std::string(now.side == game::Cross ? Tr(texts::StateCrossesToMove)
                                                 : Tr(texts::StateNoughtsToMove)) +
             ".";
    }
    if (now.crossScore != told.crossScore || now.noughtScore != told.noughtScore) {
      if (!text.empty()) {
        text += ' ';
      }
      text += Filled(Tr(texts::ScoresNews), {now.crossScore, now.noughtScore});
    }
  }
  // Remembered even when the text is empty; a second call without a change in between returns an
  // empty text.
  told = now;
  return text;
}

std::string LastMoveText(int32_t side, const std::optional<game::Cell>& cell) {
  if (!cell) {
    return side == game::Cross ? Tr(texts::NoCrossMove) : Tr(texts::NoNoughtMove);
  }
  return (side == game::Cross ? Tr(texts::LastCrossMove) : Tr(texts::LastNoughtMove)) +
         BoardCellPlaceText(*cell) + ".";
}

std::string GridText(const game::GameState& game, int32_t layer) {
  std::string text = std::string(Tr(texts::GridTitles[layer])) + ": ";
  // Counts drawn cells without a mark in any colour, not single coloured cells, so it is at most
  // 9.
  int32_t empty = 0;
  for (int32_t row = 0; row <= 2; ++row) {
    for (int32_t col = 0; col <= 2; ++col) {
      std::string marks;
      for (int32_t c = 0; c <= 2; ++c) {
        const int32_t value = game.Board[game::CellIndex(col, row, layer, c)];
        if (value == game::Empty) {
          continue;
        }
        // A space parts the first mark from the row and column, a comma the later ones.
        marks += marks.empty() ? " " : ", ";
        marks += std::string(Tr(texts::ColourNames[c])) + " " +
                 (value == game::Cross ? Tr(texts::CrossWord) : Tr(texts::NoughtWord));
      }
      if (marks.empty()) {
        ++empty;
      } else {
        // Row before column, both counted from 1: row 0, column 2 is told as "1 3".
        text += IntToStr(row + 1) + " " + IntToStr(col + 1) + marks + "; ";
      }
    }
  }
  if (empty > 0) {
    return text + Tr(texts::EmptyCells) + IntToStr(empty) + ".";
  }
  // Reached only when all nine drawn cells hold a mark, so the text ends in "; ", and these two
  // characters give way to the full stop.
  text.resize(text.size() - 2);
  return text + ".";
}

}  // namespace shell
