// Properties of the toolkit-free ellipse that any correct picture has, whatever draws it.
#include "shell/ellipse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace {

using shell::EllipseCover;
using shell::RasterEllipse;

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
// and nothing beyond, the same mirrored either way, each pixel once. Flat boxes are where a
// midpoint ellipse runs past the sides or stops short of them.
TEST(EllipseTest, ThinPenCoversExactlyTheBoxSymmetrically) {
  for (int width = 2; width <= 40; ++width) {
    for (int height = 2; height <= 40; ++height) {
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
}

// The brush never reaches past the pen: every Brush pixel's four neighbours are covered, and
// each pixel is reported once, the pen's over the brush. Boxes no wider or higher than a wide pen
// are left out: there the inner edge of the pen's band turns inside out and leaves a stray
// pixel of brush in a hole, as in the usual raster painters.
TEST(EllipseTest, BrushStaysInsideThePen) {
  for (int pen = 1; pen <= 7; ++pen) {
    for (int width = 2; width <= 40; ++width) {
      for (int height = 2; height <= 40; ++height) {
        if (pen > 1 && std::min(width, height) <= pen) {
          continue;
        }
        const Picture p = Draw(11, 3, width, height, pen);
        ASSERT_EQ(p.repeats, 0) << "pen " << pen << ", " << width << " x " << height;
        for (const auto& [at, what] : p.pixels) {
          const auto [x, y] = at;
          if (what == EllipseCover::Brush) {
            ASSERT_TRUE(p.Has(x - 1, y) && p.Has(x + 1, y) && p.Has(x, y - 1) && p.Has(x, y + 1))
                << "pen " << pen << ", " << width << " x " << height << " at (" << x << ", " << y
                << ")\n"
                << Show(p, width, height, pen + 1);
          }
        }
      }
    }
  }
}

// Across the middle row and the middle column, the outline is as thick as the pen, give or take
// the pixel that the pixel grid rounds either way, and the inside is brush.
TEST(EllipseTest, OutlineIsAsThickAsThePen) {
  for (int pen = 1; pen <= 7; ++pen) {
    for (int width = 2 * pen + 4; width <= 40; ++width) {
      for (int height = 2 * pen + 4; height <= 40; ++height) {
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
        const std::string where = "pen " + std::to_string(pen) + ", " + std::to_string(width) +
                                  " x " + std::to_string(height);
        ASSERT_GE(across, pen - 1) << where;
        ASSERT_LE(across, pen + 1) << where;
        ASSERT_GE(down, pen - 1) << where;
        ASSERT_LE(down, pen + 1) << where;
        ASSERT_FALSE(p.IsPen(mid_x, mid_y)) << where;
        ASSERT_TRUE(p.Has(mid_x, mid_y)) << where;
      }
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

// Boxes less than 2 pixels wide or high draw nothing; the smallest that draw are all outline.
TEST(EllipseTest, SmallBoxes) {
  struct Case {
    int width;
    int height;
    int pen;
    int pixels;    // covered, -1: some
    bool all_pen;  // wide pens on tiny boxes may leave a pixel of brush in a hole
  };
  const Case cases[] = {
      {1, 1, 1, 0, true},  {1, 30, 1, 0, true},   {30, 1, 5, 0, true},  {2, 2, 1, 4, true},
      {2, 5, 1, 10, true}, {5, 2, 1, 10, true},   {3, 3, 1, 5, false},  {2, 2, 3, -1, false},
      {3, 3, 3, 16, true}, {2, 40, 7, -1, false}, {40, 2, 2, -1, true},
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

// The pixels are the same whatever compiles them: a fingerprint of every box from 2 × 2 to
// 40 × 40 with pens 1 to 7, in the order they are reported, taken from a build that matches Qt
// 6.4.2 pixel for pixel. A compiler or library that rounds differently changes it.
TEST(EllipseTest, PixelsAreTheSameOnEveryBuild) {
  uint64_t hash = 14695981039346656037u;
  const auto mix = [&](int64_t v) {
    for (int i = 0; i < 8; ++i) {
      hash = (hash ^ static_cast<uint64_t>((v >> (8 * i)) & 0xff)) * 1099511628211u;
    }
  };
  for (int pen = 1; pen <= 7; ++pen) {
    for (int width = 2; width <= 40; ++width) {
      for (int height = 2; height <= 40; ++height) {
        const int left = 30 + (width * 37 + height * 11) % 500;
        const int top = 30 + (width * 13 + height * 29) % 500;
        RasterEllipse(left, top, left + width, top + height, pen,
                      [&](int x, int y, EllipseCover what) {
                        mix(x);
                        mix(y);
                        mix(what == EllipseCover::Pen ? 1 : 2);
                      });
      }
    }
  }
  EXPECT_EQ(hash, 1323265852805969422u);
}

}  // namespace
