// The ellipse of a box with its pen and brush, checked by its properties over the boxes and pens
// of the board's marks at every scale, and by the pixels of the mark at 1.
#include "shell/ellipse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support.h"

namespace {

using shell::EllipseCover;
using shell::RasterEllipse;
using testing_support::MarkBox;
using testing_support::MarkBoxes;

// One ellipse's pixels, relative to the box's top left corner, and how many were reported twice.
struct Picture {
  int width = 0;
  int height = 0;
  int pen = 0;
  std::map<std::pair<int, int>, EllipseCover> pixels;
  int repeats = 0;

  bool Has(int x, int y) const { return pixels.count({x, y}) != 0; }
  bool IsPen(int x, int y) const {
    const auto it = pixels.find({x, y});
    return it != pixels.end() && it->second == EllipseCover::Pen;
  }
  // The pixels around the box that a pen of this width may reach, and one more on each side.
  int Margin() const { return pen / 2 + 1; }
};

Picture Draw(int left, int top, int width, int height, int pen) {
  Picture p{width, height, pen, {}, 0};
  RasterEllipse(left, top, left + width, top + height, pen, [&](int x, int y, EllipseCover what) {
    p.repeats += !p.pixels.emplace(std::make_pair(x - left, y - top), what).second;
  });
  return p;
}

Picture Draw(const MarkBox& b) {
  return Draw(11, 3, b.width, b.height, b.pen);
}

// The picture as text, # pen, o brush, from the margin above and left of the box.
std::string Show(const Picture& p, int margin) {
  std::string s;
  for (int y = -margin; y < p.height + margin; ++y) {
    for (int x = -margin; x < p.width + margin; ++x) {
      const auto it = p.pixels.find({x, y});
      s += it == p.pixels.end() ? '.' : it->second == EllipseCover::Pen ? '#' : 'o';
    }
    s += '\n';
  }
  return s;
}

std::string Where(const Picture& p) {
  return "pen " + std::to_string(p.pen) + ", " + std::to_string(p.width) + " x " +
         std::to_string(p.height) + "\n" + Show(p, p.Margin());
}

// The distance of a point from the ellipse of semi-axes a and b centred on the origin. The
// nearest point of the ellipse to (u, v) in the first quadrant is (a^2 u / (t + a^2),
// b^2 v / (t + b^2)) for the t at which that point lies on the ellipse; t is found by
// halving, between the smaller semi-axis' pole (-min(a, b)^2) and a t whose point lies inside.
double DistanceFromEllipse(double a, double b, double u, double v) {
  u = std::fabs(u) + 1e-9;  // off both axes, so that the pole bounds t from below
  v = std::fabs(v) + 1e-9;
  const auto outside = [&](double t) {
    const double x = a * u / (t + a * a);
    const double y = b * v / (t + b * b);
    return x * x + y * y > 1;
  };
  double low = -std::min(a, b) * std::min(a, b);
  double high = std::max(a, b) * std::hypot(u, v);
  for (int i = 0; i < 200 && low < high; ++i) {
    const double mid = (low + high) / 2;
    if (mid == low || mid == high) {
      break;
    }
    if (outside(mid)) {
      low = mid;
    } else {
      high = mid;
    }
  }
  const double t = (low + high) / 2;
  return std::hypot(a * a * u / (t + a * a) - u, b * b * v / (t + b * b) - v);
}

// Each pixel is reported once, and the picture is the same mirrored left to right and top to
// bottom.
TEST(Ellipse, EveryPixelOnceAndSymmetric) {
  for (const MarkBox& b : MarkBoxes()) {
    const Picture p = Draw(b);
    ASSERT_EQ(p.repeats, 0) << Where(p);
    for (const auto& [at, what] : p.pixels) {
      const auto [x, y] = at;
      const auto mirror_x = p.pixels.find({b.width - 1 - x, y});
      const auto mirror_y = p.pixels.find({x, b.height - 1 - y});
      ASSERT_TRUE(mirror_x != p.pixels.end() && mirror_x->second == what &&
                  mirror_y != p.pixels.end() && mirror_y->second == what)
          << "(" << x << ", " << y << ") " << Where(p);
    }
  }
}

// The pen reaches every side of the box and no farther past it than half its width, rounded
// down; a pen of width 1 covers exactly the box's rows and columns.
TEST(Ellipse, StaysNearItsBox) {
  for (const MarkBox& b : MarkBoxes()) {
    const Picture p = Draw(b);
    ASSERT_FALSE(p.pixels.empty()) << Where(p);
    int min_x = b.width, max_x = -1, min_y = b.height, max_y = -1;
    for (const auto& [at, what] : p.pixels) {
      min_x = std::min(min_x, at.first);
      max_x = std::max(max_x, at.first);
      min_y = std::min(min_y, at.second);
      max_y = std::max(max_y, at.second);
    }
    const int reach = b.pen / 2;
    ASSERT_TRUE(min_x <= 0 && min_x >= -reach && max_x >= b.width - 1 &&
                max_x <= b.width - 1 + reach && min_y <= 0 && min_y >= -reach &&
                max_y >= b.height - 1 && max_y <= b.height - 1 + reach)
        << Where(p);
  }
}

// The ring is the pixels whose centres lie within half the pen of the ellipse through the box's
// outermost pixel centres, give or take a twentieth of a pixel, and the brush the pixels inside it:
// so the ring is as wide as the pen all round.
TEST(Ellipse, RingIsThePixelsWithinHalfThePenOfTheEllipse) {
  constexpr double kTolerance = 0.05;
  for (const MarkBox& b : MarkBoxes()) {
    const Picture p = Draw(b);
    const double a = (b.width - 1) / 2.0;
    const double c = (b.height - 1) / 2.0;
    const double half = b.pen / 2.0;
    for (int y = -p.Margin(); y < b.height + p.Margin(); ++y) {
      for (int x = -p.Margin(); x < b.width + p.Margin(); ++x) {
        const double u = x - a;
        const double v = y - c;
        const double d = DistanceFromEllipse(a, c, u, v);
        const bool inside = (u / a) * (u / a) + (v / c) * (v / c) < 1;
        const bool right = d < half - kTolerance   ? p.IsPen(x, y)
                           : d > half + kTolerance ? p.Has(x, y) == inside && !p.IsPen(x, y)
                                                   : true;
        ASSERT_TRUE(right) << "(" << x << ", " << y << ") at " << d << " " << Where(p);
      }
    }
  }
}

// Across the middle row (or the two middle rows) and the middle column (or two), the ring is
// exactly as wide as the pen, on both sides, with brush between.
TEST(Ellipse, RingIsAsWideAsThePenAcrossTheMiddle) {
  for (const MarkBox& b : MarkBoxes()) {
    if (std::min(b.width, b.height) <= b.pen + 1) {
      continue;  // no brush: the pen fills the ellipse
    }
    const Picture p = Draw(b);
    const auto count = [&](bool across, int at) {
      int pen = 0;
      const int length = across ? b.width : b.height;
      for (int i = -p.Margin(); i < length + p.Margin(); ++i) {
        pen += across ? p.IsPen(i, at) : p.IsPen(at, i);
      }
      return pen;
    };
    for (const int y : {(b.height - 1) / 2, b.height / 2}) {
      ASSERT_EQ(count(true, y), 2 * b.pen) << "row " << y << " " << Where(p);
      ASSERT_FALSE(p.IsPen(b.width / 2, y)) << Where(p);
      ASSERT_TRUE(p.Has(b.width / 2, y)) << Where(p);
    }
    for (const int x : {(b.width - 1) / 2, b.width / 2}) {
      ASSERT_EQ(count(false, x), 2 * b.pen) << "column " << x << " " << Where(p);
    }
  }
}

// The ring is unbroken (its pixels all touch, side or corner), the brush touches nothing but the
// ring and itself, and nothing inside is left uncovered: every pixel that is not covered can be
// reached from outside the ring through pixels that are not covered either.
TEST(Ellipse, NoGapInTheRingOrBetweenRingAndBrush) {
  for (const MarkBox& b : MarkBoxes()) {
    const Picture p = Draw(b);
    const int m = p.Margin();
    const int w = b.width + 2 * m;
    const int h = b.height + 2 * m;
    // Flood fills over the area around the box, through sides or also through corners.
    const auto fill = [&](int x0, int y0, bool corners, auto belongs) {
      std::vector<char> seen(static_cast<size_t>(w) * h, 0);
      std::vector<std::pair<int, int>> todo = {{x0, y0}};
      int reached = 0;
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        if (x < -m || y < -m || x >= b.width + m || y >= b.height + m || !belongs(x, y)) {
          continue;
        }
        char& s = seen[static_cast<size_t>(y + m) * w + (x + m)];
        if (s != 0) {
          continue;
        }
        s = 1;
        ++reached;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 || dy != 0) && (corners || dx == 0 || dy == 0)) {
              todo.emplace_back(x + dx, y + dy);
            }
          }
        }
      }
      return reached;
    };
    int pen = 0;
    std::pair<int, int> first_pen;
    for (const auto& [at, what] : p.pixels) {
      if (what == EllipseCover::Pen && pen++ == 0) {
        first_pen = at;
      }
      if (what == EllipseCover::Brush) {
        const auto [x, y] = at;
        ASSERT_TRUE(p.Has(x - 1, y) && p.Has(x + 1, y) && p.Has(x, y - 1) && p.Has(x, y + 1))
            << "brush at (" << x << ", " << y << ") " << Where(p);
      }
    }
    ASSERT_EQ(
        fill(first_pen.first, first_pen.second, true, [&](int x, int y) { return p.IsPen(x, y); }),
        pen)
        << Where(p);
    const int uncovered = w * h - static_cast<int>(p.pixels.size());
    ASSERT_EQ(fill(-m, -m, false, [&](int x, int y) { return !p.Has(x, y); }), uncovered)
        << Where(p);
  }
}

// The nought at 1: the board's 17 × 20 box with its pen of 3, wherever the box stands, on the
// picture or partly off it (negative corners, which the caller clips).
TEST(Ellipse, TheNoughtAtOne) {
  // The raw string starts with a line break, left out.
  const std::string want = std::string(R"(
.......#####.......
.....#########.....
...#############...
...####ooooo####...
..####ooooooo####..
.####ooooooooo####.
.###ooooooooooo###.
####ooooooooooo####
###ooooooooooooo###
###ooooooooooooo###
###ooooooooooooo###
###ooooooooooooo###
###ooooooooooooo###
###ooooooooooooo###
####ooooooooooo####
.###ooooooooooo###.
.####ooooooooo####.
..####ooooooo####..
...####ooooo####...
...#############...
.....#########.....
.......#####.......
)")
                               .substr(1);
  for (const auto& [left, top] :
       {std::pair{0, 0}, std::pair{403, 217}, std::pair{-9, -30}, std::pair{-4000, 2999}}) {
    const Picture p = Draw(left, top, 17, 20, 3);
    EXPECT_EQ(p.repeats, 0);
    EXPECT_EQ(Show(p, 1), want) << "at " << left << ", " << top;
  }
}

// Boxes less than 2 pixels wide or high, or beyond the limit, cover nothing; in the smallest that
// draw, a pen as wide as the box covers all of it.
TEST(Ellipse, SmallAndHugeBoxes) {
  struct Case {
    int width;
    int height;
    int pen;
    int pen_pixels;
    int brush_pixels;
  };
  const Case cases[] = {
      {1, 1, 1, 0, 0},
      {1, 30, 1, 0, 0},
      {30, 1, 5, 0, 0},
      {2, 2, 1, 4, 0},
      {3, 3, 1, 8, 1},  // the corners' centres lie 0.41 from the circle of radius 1
      {4, 5, 5, 60, 0},
      {shell::kMaxEllipseExtent, 20, 1, 0, 0},
      {20, shell::kMaxEllipseExtent - 4, 5, 0, 0},
  };
  for (const Case& c : cases) {
    const Picture p = Draw(-3, 8, c.width, c.height, c.pen);
    const auto brush = std::count_if(p.pixels.begin(), p.pixels.end(), [](const auto& px) {
      return px.second == EllipseCover::Brush;
    });
    const std::string where = "pen " + std::to_string(c.pen) + ", " + std::to_string(c.width) +
                              " x " + std::to_string(c.height);
    EXPECT_EQ(p.repeats, 0) << where;
    EXPECT_EQ(static_cast<int>(p.pixels.size() - brush), c.pen_pixels) << where;
    EXPECT_EQ(brush, c.brush_pixels) << where;
  }
  // The largest box allowed draws, its ring reaching a pixel past the box's ends.
  const Picture largest = Draw(0, 0, shell::kMaxEllipseExtent - 3, 41, 3);
  EXPECT_TRUE(largest.IsPen(-1, 20) && largest.IsPen(shell::kMaxEllipseExtent - 3, 20));
  EXPECT_FALSE(largest.Has(-2, 20) || largest.Has(-1, 19));
}

// The pixels are the same whatever compiles them (the browser's picture is compared with one
// drawn natively): a fingerprint of the marks' boxes and pens at every scale, in the order they
// are reported.
TEST(Ellipse, PixelsAreTheSameOnEveryBuild) {
  uint64_t hash = 14695981039346656037u;
  const auto mix = [&](int64_t v) {
    for (int i = 0; i < 8; ++i) {
      hash = (hash ^ static_cast<uint64_t>((v >> (8 * i)) & 0xff)) * 1099511628211u;
    }
  };
  for (const auto& [width, height, pen] : MarkBoxes()) {
    const int left = 30 + (width * 37 + height * 11) % 500;
    const int top = 30 + (width * 13 + height * 29) % 500;
    RasterEllipse(left, top, left + width, top + height, pen, [&](int x, int y, EllipseCover what) {
      mix(x);
      mix(y);
      mix(what == EllipseCover::Pen ? 1 : 2);
    });
  }
  EXPECT_EQ(hash, 10487452894832674427u);
}

}  // namespace
