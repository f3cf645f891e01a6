// Properties of the toolkit-free ellipse that any correct picture of the board's marks has.
#include "shell/ellipse.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  std::map<std::pair<int, int>, EllipseCover> pixels;
  int repeats = 0;

  bool Has(int x, int y) const { return pixels.count({x, y}) != 0; }
  bool IsPen(int x, int y) const {
    const auto it = pixels.find({x, y});
    return it != pixels.end() && it->second == EllipseCover::Pen;
  }
};

Picture Draw(int left, int top, int width, int height, int pen) {
  Picture p;
  RasterEllipse(left, top, left + width, top + height, pen, [&](int x, int y, EllipseCover what) {
    p.repeats += !p.pixels.emplace(std::make_pair(x - left, y - top), what).second;
  });
  return p;
}

std::string Show(const Picture& p, int width, int height, int margin) {
  std::string s;
  for (int y = -margin; y < height + margin; ++y) {
    for (int x = -margin; x < width + margin; ++x) {
      const auto it = p.pixels.find({x, y});
      s += it == p.pixels.end() ? '.' : it->second == EllipseCover::Pen ? '#' : 'o';
    }
    s += '\n';
  }
  return s;
}

// The one-pixel outline covers exactly the box: every column and row from the first to the last
// and nothing beyond, the same mirrored either way, each pixel once; for the marks at the scales
// that draw them with one-pixel pens, and the board's box at 1.
TEST(EllipseTest, ThinPenCoversExactlyTheBoxSymmetrically) {
  std::vector<std::pair<int, int>> boxes = {{17, 20}};
  for (const MarkBox& b : MarkBoxes()) {
    if (b.pen == 1) {
      boxes.emplace_back(b.width, b.height);
    }
  }
  ASSERT_GT(boxes.size(), 3u);
  for (const auto& [width, height] : boxes) {
    const Picture p = Draw(5, 7, width, height, 1);
    int min_x = width, max_x = -1, min_y = height, max_y = -1;
    bool symmetric = true;
    for (const auto& [at, what] : p.pixels) {
      const auto [x, y] = at;
      min_x = std::min(min_x, x);
      max_x = std::max(max_x, x);
      min_y = std::min(min_y, y);
      max_y = std::max(max_y, y);
      const auto mirror_x = p.pixels.find({width - 1 - x, y});
      const auto mirror_y = p.pixels.find({x, height - 1 - y});
      symmetric = symmetric && mirror_x != p.pixels.end() && mirror_x->second == what &&
                  mirror_y != p.pixels.end() && mirror_y->second == what;
    }
    const std::string where =
        std::to_string(width) + " x " + std::to_string(height) + "\n" + Show(p, width, height, 2);
    ASSERT_EQ(p.repeats, 0) << where;
    ASSERT_EQ(min_x, 0) << where;
    ASSERT_EQ(max_x, width - 1) << where;
    ASSERT_EQ(min_y, 0) << where;
    ASSERT_EQ(max_y, height - 1) << where;
    ASSERT_TRUE(symmetric) << where;
  }
}

// The brush never reaches past the pen: every Brush pixel's four neighbours are covered, and
// each pixel is reported once, the pen's over the brush.
TEST(EllipseTest, BrushStaysInsideThePen) {
  for (const MarkBox& b : MarkBoxes()) {
    const Picture p = Draw(11, 3, b.width, b.height, b.pen);
    ASSERT_EQ(p.repeats, 0) << "pen " << b.pen << ", " << b.width << " x " << b.height;
    for (const auto& [at, what] : p.pixels) {
      const auto [x, y] = at;
      if (what == EllipseCover::Brush) {
        ASSERT_TRUE(p.Has(x - 1, y) && p.Has(x + 1, y) && p.Has(x, y - 1) && p.Has(x, y + 1))
            << "pen " << b.pen << ", " << b.width << " x " << b.height << " at (" << x << ", " << y
            << ")\n"
            << Show(p, b.width, b.height, b.pen + 1);
      }
    }
  }
}

// Across the middle row and the middle column, the outline is as thick as the pen, give or take
// the pixel that the pixel grid rounds either way, and the inside is brush.
TEST(EllipseTest, OutlineIsAsThickAsThePen) {
  for (const auto& [width, height, pen] : MarkBoxes()) {
    if (std::min(width, height) < 2 * pen + 4) {
      continue;  // the smallest scales, where the pen fills the box
    }
    const Picture p = Draw(0, 0, width, height, pen);
    const int mid_y = (height - 1) / 2;
    const int mid_x = (width - 1) / 2;
    int x = -pen - 1;
    while (x < width && !p.Has(x, mid_y)) {
      ++x;
    }
    int across = 0;
    while (p.IsPen(x + across, mid_y)) {
      ++across;
    }
    int y = -pen - 1;
    while (y < height && !p.Has(mid_x, y)) {
      ++y;
    }
    int down = 0;
    while (p.IsPen(mid_x, y + down)) {
      ++down;
    }
    const std::string where = "pen " + std::to_string(pen) + ", " + std::to_string(width) + " x " +
                              std::to_string(height);
    ASSERT_GE(across, pen - 1) << where;
    ASSERT_LE(across, pen + 1) << where;
    ASSERT_GE(down, pen - 1) << where;
    ASSERT_LE(down, pen + 1) << where;
    ASSERT_FALSE(p.IsPen(mid_x, mid_y)) << where;
    ASSERT_TRUE(p.Has(mid_x, mid_y)) << where;
  }
}

// The marks at 1: the pixels of the board's box with each pen (# pen, o brush, from half the pen
// above and left of the box), as every picture has shown them, wherever the box stands.
TEST(EllipseTest, MarksAtOneKeepTheirPixels) {
  const struct {
    int pen;
    std::vector<std::string> rows;
  } cases[] = {
      {3,
       {
           ".....########......", "....##########.....", "...############....",
           "..####oooooo####...", ".####oooooooo####..", ".###oooooooooo###..",
           "###oooooooooooo###.", "###oooooooooooo###.", "###oooooooooooo###.",
           "###oooooooooooo###.", "###oooooooooooo###.", "###oooooooooooo###.",
           "###oooooooooooo###.", "###oooooooooooo###.", "###oooooooooooo###.",
           ".###oooooooooo###..", ".####oooooooo####..", "..####oooooo####...",
           "...############....", "....##########.....", ".....########......",
           "...................",
       }},
      {5,
       {
           "......########.......", "....############.....", "...##############....",
           "..################...", "..################...", ".######oooooo######..",
           ".#####oooooooo#####..", "#####oooooooooo#####.", "#####oooooooooo#####.",
           "#####oooooooooo#####.", "#####oooooooooo#####.", "#####oooooooooo#####.",
           "#####oooooooooo#####.", "#####oooooooooo#####.", "#####oooooooooo#####.",
           "#####oooooooooo#####.", ".#####oooooooo#####..", ".######oooooo######..",
           "..################...", "..################...", "...##############....",
           "....############.....", "......########.......", ".....................",
       }},
  };
  for (const auto& c : cases) {
    std::string want;
    for (const std::string& row : c.rows) {
      want += row + '\n';
    }
    for (const auto& [left, top] : {std::pair{0, 0}, std::pair{403, 217}, std::pair{-9, -30}}) {
      const Picture p = Draw(left, top, 17, 20, c.pen);
      EXPECT_EQ(p.repeats, 0);
      EXPECT_EQ(Show(p, 17, 20, c.pen / 2), want)
          << "pen " << c.pen << " at " << left << ", " << top;
    }
  }
}

// The board's 17 × 20 boxes: the pens' exact thickness across the middle, and the same picture
// wherever the box is, on the picture or partly off it (negative corners, which the caller clips).
TEST(EllipseTest, BoardEllipseIsTheSameEverywhere) {
  for (int pen : {1, 3, 5}) {
    const Picture here = Draw(0, 0, 17, 20, pen);
    int across = 0;
    const int first = pen == 1 ? 0 : -(pen / 2);
    while (here.IsPen(first + across, 9)) {
      ++across;
    }
    EXPECT_EQ(across, pen) << Show(here, 17, 20, pen);
    for (int left = -4000; left <= 4000; left += 173) {
      for (int top = -3000; top <= 3000; top += 251) {
        const Picture there = Draw(left, top, 17, 20, pen);
        ASSERT_EQ(there.pixels, here.pixels)
            << "pen " << pen << " at (" << left << ", " << top << ")\n"
            << Show(there, 17, 20, pen);
      }
    }
  }
}

// Boxes less than 2 pixels wide or high draw nothing, whatever the pen; the smallest that draw,
// as the marks at the smallest scales, are all outline.
TEST(EllipseTest, SmallBoxes) {
  struct Case {
    int width;
    int height;
    int pen;
    int pixels;    // covered, -1: some
    bool all_pen;  // a 3 × 3 box has a pixel of brush in the middle
  };
  const Case cases[] = {
      {1, 1, 1, 0, true}, {1, 30, 1, 0, true}, {30, 1, 5, 0, true},
      {2, 2, 1, 4, true}, {3, 3, 1, 5, false},
  };
  for (const Case& c : cases) {
    const Picture p = Draw(-3, 8, c.width, c.height, c.pen);
    const std::string where = std::to_string(c.width) + " x " + std::to_string(c.height) +
                              ", pen " + std::to_string(c.pen) + "\n" +
                              Show(p, c.width, c.height, c.pen + 1);
    EXPECT_EQ(p.repeats, 0) << where;
    if (c.pixels >= 0) {
      EXPECT_EQ(static_cast<int>(p.pixels.size()), c.pixels) << where;
    } else {
      EXPECT_FALSE(p.pixels.empty()) << where;
    }
    if (c.all_pen) {
      EXPECT_TRUE(std::all_of(p.pixels.begin(), p.pixels.end(), [](const auto& px) {
        return px.second == EllipseCover::Pen;
      })) << where;
    }
    // Nothing strays farther from the box than half the pen.
    for (const auto& [at, what] : p.pixels) {
      const auto [x, y] = at;
      EXPECT_TRUE(x >= -c.pen / 2 - 1 && x <= c.width + c.pen / 2 && y >= -c.pen / 2 - 1 &&
                  y <= c.height + c.pen / 2)
          << where;
    }
  }
}

// The pixels are the same whatever compiles them: a fingerprint of the marks' boxes and pens at
// every scale, in the order they are reported. A compiler or library that rounds differently
// changes it.
TEST(EllipseTest, PixelsAreTheSameOnEveryBuild) {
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
  EXPECT_EQ(hash, 18132511036665468676u);
}

}  // namespace
