// Line candidates: combinations of three direction components and three centres, and the
// four orientations named by their principal axis (1 Col, 2 Row, 3 Layer, 4 Colour).
// The count and the closed-line display walk the same combinations in the same order.
#pragma once

#include <array>
#include <cstdint>

#include "game/game_state.h"

namespace game {

// Calls visit(d, c) for each of the 729 combinations, in the order of the walk: d1, d2, d3
// from -1 to +1 outermost, then c3, c2, c1 from 0 to 2. Stops as soon as visit returns false,
// and then returns false.
template <typename Visit>
constexpr bool ForEachCombination(Visit&& visit) {
  for (int32_t d1 = -1; d1 <= 1; ++d1) {
    for (int32_t d2 = -1; d2 <= 1; ++d2) {
      for (int32_t d3 = -1; d3 <= 1; ++d3) {
        for (int32_t c3 = 0; c3 <= 2; ++c3) {
          for (int32_t c2 = 0; c2 <= 2; ++c2) {
            for (int32_t c1 = 0; c1 <= 2; ++c1) {
              const int32_t d[3] = {d1, d2, d3};
              const int32_t c[3] = {c1, c2, c3};
              if (!visit(d, c)) {
                return false;
              }
            }
          }
        }
      }
    }
  }
  return true;
}

// ck must be 1 wherever dk is not 0.
constexpr bool Admitted(const int32_t d[3], const int32_t c[3]) {
  for (int k = 0; k < 3; ++k) {
    if (!(c[k] + d[k] * d[k] <= 2 && c[k] - d[k] * d[k] >= 0)) {
      return false;
    }
  }
  return true;
}

// The cell of orientation o (1..4) whose principal coordinate is t (0..2).
constexpr Cell LineCell(int orientation, const int32_t d[3], const int32_t c[3], int32_t t) {
  const int32_t s = t - 1;
  const int32_t a = c[0] + s * d[0];
  const int32_t b = c[1] + s * d[1];
  const int32_t e = c[2] + s * d[2];
  switch (orientation) {
    case 1:
      return Cell{t, a, b, e};
    case 2:
      return Cell{a, t, b, e};
    case 3:
      return Cell{a, b, t, e};
    default:
      return Cell{a, b, e, t};
  }
}

// Whether orientation o of a combination with these directions counts in the
// one-point-per-line scoring: the orientation's principal axis is the first running axis.
constexpr bool FirstRunningAxis(int orientation, const int32_t d[3]) {
  for (int k = 0; k < orientation - 1; ++k) {
    if (d[k] != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace game
