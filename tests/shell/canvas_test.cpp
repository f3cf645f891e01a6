/*
 * Checks the low-level helpers under the board: conversion between text and 32-bit integers,
 * line-wise reading and deletion of files, and the pixels that a canvas paints. The conversion and
 * line tests run from tables of cases, and the file tests write small files of their own. The
 * drawing tests paint through a Canvas bound to a Pixmap and then read the Pixmap back, either at
 * single points or by scanning it whole. Lines leave out their end point, and rectangles and
 * ellipses their right and bottom edges.
 */
#include "shell/canvas.h"

#include <gtest/gtest.h>

#include <optional>

#include "os/files.h"
#include "shell/convert.h"
#include "tests/support.h"

namespace {

using shell::StrToInt;
using testing_support::kBlack;
using testing_support::kWhite;

struct ConversionCase {
  const char* text;
  std::optional<int32_t> value;  // nullopt: conversion error
};

// The quotes keep the empty text and the single space apart in the test output.
void PrintTo(const ConversionCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class StrToIntTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(StrToIntTest, ConvertsOrRaises) {
  const ConversionCase& c = GetParam();
  // This asks whether a value is present, not whether it is nonzero, so the case "0" still takes
  // the conversion branch.
  if (c.value) {
    EXPECT_EQ(StrToInt(c.text), *c.value) << '"' << c.text << '"';
  } else {
    EXPECT_THROW(StrToInt(c.text), shell::ConvertError) << '"' << c.text << '"';
  }
}

// Accepted texts have optional leading spaces, one optional sign, then decimal digits, or hex
// digits after $, x or 0x. Trailing characters, a tab, a space after the sign and a prefix without
// digits raise an error. So does a value outside 32 bits: 2147483647 converts, 2147483648 does
// not.
INSTANTIATE_TEST_SUITE_P(
    Table, StrToIntTest,
    ::testing::Values(
        ConversionCase{"0", 0}, ConversionCase{"120", 120}, ConversionCase{"-1", -1},
        ConversionCase{"+7", 7}, ConversionCase{"   5", 5}, ConversionCase{" -12", -12},
        ConversionCase{"$A", 10}, ConversionCase{"$ff", 255}, ConversionCase{"0x10", 16},
        ConversionCase{"0X1f", 31}, ConversionCase{"x10", 16}, ConversionCase{"-$10", -16},
        ConversionCase{"007", 7}, ConversionCase{"2147483647", 2147483647},
        ConversionCase{"-2147483648", INT32_MIN}, ConversionCase{"$7FFFFFFF", 2147483647},
        ConversionCase{"", std::nullopt}, ConversionCase{" ", std::nullopt},
        ConversionCase{"-", std::nullopt}, ConversionCase{"$", std::nullopt},
        ConversionCase{"0x", std::nullopt}, ConversionCase{"5 ", std::nullopt},
        ConversionCase{"5a", std::nullopt}, ConversionCase{"a", std::nullopt},
        ConversionCase{"1.5", std::nullopt}, ConversionCase{"\t5", std::nullopt},
        ConversionCase{"- 5", std::nullopt}, ConversionCase{"2147483648", std::nullopt},
        ConversionCase{"-2147483649", std::nullopt}, ConversionCase{"$100000000", std::nullopt},
        ConversionCase{"99999999999999999999", std::nullopt}));

TEST(IntToStr, PlainDecimal) {
  EXPECT_EQ(shell::IntToStr(0), "0");
  EXPECT_EQ(shell::IntToStr(-45), "-45");
  // The magnitude 2147483648 does not fit in int32_t, so a conversion that negates the number
  // first would overflow here.
  EXPECT_EQ(shell::IntToStr(INT32_MIN), "-2147483648");
}

TEST(TextFile, ReadsLinesEndingInCrLfOrLf) {
  testing_support::TempDir dir;
  testing_support::WriteFile("b.txt", "one\ntwo\r\nthree\rfour\r\n\nlast");
  os::TextFile f("b.txt");
  f.OpenForReading();
  EXPECT_EQ(f.ReadLn(), "one");
  EXPECT_EQ(f.ReadLn(), "two");
  // A CR ends a line only together with the LF after it; on its own it stays in the text. The next
  // LF then ends a line with nothing in it.
  EXPECT_EQ(f.ReadLn(), "three\rfour");
  EXPECT_EQ(f.ReadLn(), "");
  EXPECT_EQ(f.ReadLn(), "last");
  // The same result as for the blank line above, so an empty string alone does not tell a caller
  // that the file has ended.
  EXPECT_EQ(f.ReadLn(), "");  // past the end
  f.Close();
}

TEST(TextFile, FailuresRaise) {
  testing_support::TempDir dir;
  os::TextFile missing("missing.txt");
  EXPECT_THROW(missing.OpenForReading(), os::FileError);
  std::filesystem::create_directory("adir");
  os::TextFile onDirectory("adir");
  EXPECT_THROW(onDirectory.OpenForReading(), os::FileError);
  // The failed open left nothing to close, and Close raises instead of ignoring that, so cleanup
  // code cannot call it blindly after an error.
  EXPECT_THROW(onDirectory.Close(), os::FileError);
}

TEST(Files, ExistsOnlyForRegularFilesAndDeleteReports) {
  testing_support::TempDir dir;
  EXPECT_FALSE(os::FileExists("f"));
  testing_support::WriteFile("f", "x");
  EXPECT_TRUE(os::FileExists("f"));
  std::filesystem::create_directory("d");
  EXPECT_FALSE(os::FileExists("d"));
  EXPECT_TRUE(os::RemoveFile("f"));
  EXPECT_FALSE(os::FileExists("f"));
  // Deleting a name that is already gone returns false and does not raise.
  EXPECT_FALSE(os::RemoveFile("f"));
}

// Relies on a new Pixmap being white when no colour is given.
shell::Pixmap WhiteImage(int w = 100, int h = 100) {
  return shell::Pixmap(w, h);
}

// Counts pixels that are not white, so white paint does not show up; tests of white fills start
// from a black image and expect 0.
int PaintedCount(const shell::Pixmap& image) {
  int n = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      n += image.Pixel(x, y) != kWhite ? 1 : 0;
    }
  }
  return n;
}

struct LineCase {
  int x1, y1, x2, y2;
  int pixels;  // a 1-px line paints max(|dx|, |dy|) pixels: the end point is left out
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
}

class LineToTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineToTest, PaintsStartLeavesEnd) {
  const LineCase& c = GetParam();
  shell::Pixmap image = WhiteImage();
  shell::Canvas canvas(image);
  canvas.MoveTo(c.x1, c.y1);
  canvas.LineTo(c.x2, c.y2);
  // A line of no length paints nothing: its start is also its end and must stay white, so the
  // start is checked only when pixels are expected.
  if (c.pixels > 0) {
    EXPECT_EQ(image.Pixel(c.x1, c.y1), kBlack);
  }
  EXPECT_EQ(image.Pixel(c.x2, c.y2), kWhite);
  // The total catches stray or missing pixels between the two ends. For (10,90)-(90,30) it is
  // max(80, 60) = 80, one pixel for each step in x.
  EXPECT_EQ(PaintedCount(image), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, LineToTest,
    ::testing::Values(LineCase{10, 10, 20, 10, 10}, LineCase{20, 10, 10, 10, 10},
                      LineCase{10, 10, 10, 30, 20}, LineCase{10, 30, 10, 10, 20},
                      LineCase{10, 10, 20, 20, 10}, LineCase{20, 20, 10, 10, 10},
                      LineCase{10, 90, 90, 30, 80}, LineCase{5, 5, 5, 5, 0}));

TEST(Canvas, SlantedLinePassesThroughItsWholePoints) {
  shell::Pixmap image = WhiteImage(300, 300);
  shell::Canvas canvas(image);
  canvas.MoveTo(40, 210);
  canvas.LineTo(280, 30);
  for (int x = 40; x < 280; x += 4) {
    // The line falls by 180 over 240, so every fourth x meets a whole y and no rounding is
    // involved: x = 44 gives 210 - 3 = 207.
    EXPECT_EQ(image.Pixel(x, 210 - 3 * (x - 40) / 4), kBlack) << x;
  }
}

// A spot of width 5 reaches 2 pixels from its centre. The first, at x = 20, spans 18 to 22 and the
// last, at x = 59, ends at 61; a spot on the end point would have reached 62.
TEST(Canvas, WidePenPaintsRoundSpotsAlongTheLine) {
  shell::Pixmap image = WhiteImage();
  shell::Canvas canvas(image);
  canvas.SetPenWidth(5);
  canvas.MoveTo(20, 50);
  canvas.LineTo(60, 50);
  EXPECT_EQ(image.Pixel(20, 48), kBlack);
  EXPECT_EQ(image.Pixel(20, 52), kBlack);
  EXPECT_EQ(image.Pixel(18, 50), kBlack);
  EXPECT_EQ(image.Pixel(18, 48), kWhite);  // the spot is round: no square corner
  EXPECT_EQ(image.Pixel(17, 50), kWhite);
  EXPECT_EQ(image.Pixel(59, 52), kBlack);
  EXPECT_EQ(image.Pixel(62, 50), kWhite);  // the spot of the end point is not painted
  EXPECT_EQ(image.Pixel(20, 53), kWhite);
}

struct Bounds {
  int left = 1000, top = 1000, right = -1, bottom = -1;
};

// All four bounds are inclusive. If the ink is nowhere, the start values 1000 and -1 come back,
// which no real position matches as long as the image is smaller than 1000 pixels each way.
Bounds PaintedBounds(const shell::Pixmap& image, uint32_t ink) {
  Bounds b;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      if (image.Pixel(x, y) == ink) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
    }
  }
  return b;
}

TEST(Canvas, EllipseSpansItsBoxWithoutRightAndBottomEdges) {
  // Opposite corners may be given in either order and must yield the same ellipse. The grey
  // background differs from both the black outline and the white fill, so each can be recognised.
  for (const bool swapped : {false, true}) {
    shell::Pixmap image = WhiteImage();
    image.Fill(shell::Color{200, 200, 200});  // the brush fill must show inside
    shell::Canvas canvas(image);
    if (swapped) {
      canvas.Ellipse(77, 80, 60, 60);
    } else {
      canvas.Ellipse(60, 60, 77, 80);
    }
    const Bounds b = PaintedBounds(image, kBlack);
    EXPECT_EQ(b.left, 60);
    EXPECT_EQ(b.right, 76);
    EXPECT_EQ(b.top, 60);
    EXPECT_EQ(b.bottom, 79);
    EXPECT_EQ(image.Pixel(68, 70), kWhite) << "filled with the white brush";
    EXPECT_EQ(image.Pixel(60, 60), shell::Pixmap::Argb(shell::Color{200, 200, 200}))
        << "corner outside the ellipse";
  }
}

TEST(Canvas, FillRectIsClippedAndExcludesRightAndBottom) {
  shell::Pixmap image = WhiteImage();
  image.Fill(shell::clBlack);
  shell::Canvas canvas(image);
  canvas.FillRect(0, 0, 10000, 10000);
  EXPECT_EQ(PaintedCount(image), 0);
  // The first fill left the image white, so it is blackened again to make the edges of the small
  // rectangle visible. That one covers x 10 to 19 and y 10 to 29.
  image.Fill(shell::clBlack);
  canvas.FillRect(10, 10, 20, 30);
  EXPECT_EQ(image.Pixel(10, 10), kWhite);
  EXPECT_EQ(image.Pixel(19, 29), kWhite);
  EXPECT_EQ(image.Pixel(20, 29), kBlack);
  EXPECT_EQ(image.Pixel(19, 30), kBlack);
}

}  // namespace
