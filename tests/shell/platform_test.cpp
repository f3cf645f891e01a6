/*
 * Pins down the behaviour of the platform layer: number conversion, text files, message text and
 * drawing. Tables of cases drive the conversion and line tests, one test for each row. The file
 * tests make a TempDir before they use bare relative names. The drawing tests paint through a
 * Canvas on a QImage that they own and then read its pixels back, relying on the canvas starting
 * with a black pen one pixel wide and a white brush.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <optional>

#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/sysutils.h"
#include "tests/support.h"

namespace {

using platform::StrToInt;
using testing_support::kBlack;
using testing_support::kWhite;

struct ConversionCase {
  const char* text;
  std::optional<int32_t> value;  // nullopt: conversion error
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct; without it a failing case would not show its text.
void PrintTo(const ConversionCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class StrToIntTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(StrToIntTest, ConvertsOrRaises) {
  const ConversionCase& c = GetParam();
  // An empty optional stands for text that must raise, which keeps 0 usable as an ordinary
  // expected value.
  if (c.value) {
    EXPECT_EQ(StrToInt(c.text), *c.value) << '"' << c.text << '"';
  } else {
    EXPECT_THROW(StrToInt(c.text), platform::EConvertError) << '"' << c.text << '"';
  }
}

// Leading spaces are accepted, but no tab, no trailing space and no space after the sign. The
// prefixes $, 0x and x mean hexadecimal and follow the sign, so "-$10" is -16, while leading zeros
// stay decimal, so "007" is 7. A prefix or sign without digits raises, as do values just past
// either 32-bit limit.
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
  EXPECT_EQ(platform::IntToStr(0), "0");
  EXPECT_EQ(platform::IntToStr(-45), "-45");
  // The smallest value has no positive counterpart in 32 bits, so a conversion that negates first
  // would overflow here.
  EXPECT_EQ(platform::IntToStr(INT32_MIN), "-2147483648");
}

TEST(TextFile, WritesCrLfAndReadsCrLfOrLf) {
  testing_support::TempDir dir;
  {
    platform::TextFile f("a.txt");
    f.Rewrite();
    f.WriteLn("1");
    f.WriteLn("");
    f.WriteLn("x y");
    f.Close();
  }
  EXPECT_EQ(testing_support::ReadFile("a.txt"), "1\r\n\r\nx y\r\n");
  // Line endings are mixed on purpose: LF and CR LF both end a line, a lone CR stays inside it,
  // and the last line has no ending at all.
  testing_support::WriteFile("b.txt", "one\ntwo\r\nthree\rfour\r\n\nlast");
  platform::TextFile f("b.txt");
  f.Reset();
  EXPECT_EQ(f.ReadLn(), "one");
  EXPECT_EQ(f.ReadLn(), "two");
  EXPECT_EQ(f.ReadLn(), "three\rfour");
  EXPECT_EQ(f.ReadLn(), "");
  EXPECT_EQ(f.ReadLn(), "last");
  // Reading past the end gives an empty string and does not raise, so the result alone cannot tell
  // an empty line from the end.
  EXPECT_EQ(f.ReadLn(), "");  // past the end
  f.Close();
}

TEST(TextFile, FailuresRaise) {
  testing_support::TempDir dir;
  platform::TextFile missing("missing.txt");
  EXPECT_THROW(missing.Reset(), platform::EInOutError);
  std::filesystem::create_directory("adir");
  platform::TextFile onDirectory("adir");
  EXPECT_THROW(onDirectory.Rewrite(), platform::EInOutError);
  // The failed Rewrite leaves the file unopened, and closing a file that is not open raises as
  // well.
  EXPECT_THROW(onDirectory.Close(), platform::EInOutError);
}

TEST(Files, ExistsOnlyForRegularFilesAndDeleteReports) {
  testing_support::TempDir dir;
  EXPECT_FALSE(platform::FileExists("f"));
  testing_support::WriteFile("f", "x");
  EXPECT_TRUE(platform::FileExists("f"));
  std::filesystem::create_directory("d");
  EXPECT_FALSE(platform::FileExists("d"));
  EXPECT_TRUE(platform::DeleteFile("f"));
  EXPECT_FALSE(platform::FileExists("f"));
  // Deleting a file that is already gone is reported by the result and raises nothing.
  EXPECT_FALSE(platform::DeleteFile("f"));
}

TEST(MessageText, CarriageReturnsBecomeLineBreaks) {
  // CR LF becomes one line break, not two, while each lone CR becomes one of its own, so the two
  // at the end give two.
  EXPECT_EQ(platform::MessageText("a\rb\r\nc\r\r").toStdString(), "a\nb\nc\n\n");
}

QImage WhiteImage(int w = 100, int h = 100) {
  // This format has no transparency, so pixels read back are opaque and can be compared directly
  // with the colour constants.
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

int PaintedCount(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Anything not pure white counts, so a line with softened grey edges would exceed the
      // expected number.
      n += image.pixel(x, y) != kWhite ? 1 : 0;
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
  QImage image = WhiteImage();
  platform::Canvas canvas(image);
  canvas.MoveTo(c.x1, c.y1);
  canvas.LineTo(c.x2, c.y2);
  // A line of no length paints nothing, and its start is also the end point that must stay white,
  // so the start is checked only for the others.
  if (c.pixels > 0) {
    EXPECT_EQ(image.pixel(c.x1, c.y1), kBlack);
  }
  EXPECT_EQ(image.pixel(c.x2, c.y2), kWhite);
  EXPECT_EQ(PaintedCount(image), c.pixels);
}

// Lines run in both directions, since which end is left out depends on the direction. The slanted
// one spans 80 by 60 and so paints 80 pixels.
INSTANTIATE_TEST_SUITE_P(
    Directions, LineToTest,
    ::testing::Values(LineCase{10, 10, 20, 10, 10}, LineCase{20, 10, 10, 10, 10},
                      LineCase{10, 10, 10, 30, 20}, LineCase{10, 30, 10, 10, 20},
                      LineCase{10, 10, 20, 20, 10}, LineCase{20, 20, 10, 10, 10},
                      LineCase{10, 90, 90, 30, 80}, LineCase{5, 5, 5, 5, 0}));

TEST(Canvas, SlantedLinePassesThroughItsWholePoints) {
  QImage image = WhiteImage(300, 300);
  platform::Canvas canvas(image);
  canvas.MoveTo(40, 210);
  canvas.LineTo(280, 30);
  // The line rises 180 over 240, or 3 for every 4 across, so each fourth x meets a whole y: x = 44
  // gives 207. The loop stops before 280 because the end point is not painted.
  for (int x = 40; x < 280; x += 4) {
    EXPECT_EQ(image.pixel(x, 210 - 3 * (x - 40) / 4), kBlack) << x;
  }
}

TEST(Canvas, WidePenPaintsRoundSpotsAlongTheLine) {
  QImage image = WhiteImage();
  platform::Canvas canvas(image);
  // A pen 5 wide reaches 2 pixels to each side of the line, so around (20, 50) it covers 18 to 22
  // across and 48 to 52 down.
  canvas.SetPenWidth(5);
  canvas.MoveTo(20, 50);
  canvas.LineTo(60, 50);
  EXPECT_EQ(image.pixel(20, 48), kBlack);
  EXPECT_EQ(image.pixel(20, 52), kBlack);
  EXPECT_EQ(image.pixel(18, 50), kBlack);
  EXPECT_EQ(image.pixel(18, 48), kWhite);  // the spot is round: no square corner
  EXPECT_EQ(image.pixel(17, 50), kWhite);
  EXPECT_EQ(image.pixel(59, 52), kBlack);
  // The last painted centre is x = 59, whose spot ends at 61; one at the end point 60 would reach
  // 62.
  EXPECT_EQ(image.pixel(62, 50), kWhite);  // the spot of the end point is not painted
  EXPECT_EQ(image.pixel(20, 53), kWhite);
}

struct Bounds {
  // The start values are inverted so that the first matching pixel replaces all four, which needs
  // images smaller than 1000 pixels; with no match, left stays greater than right.
  int left = 1000, top = 1000, right = -1, bottom = -1;
};

Bounds PaintedBounds(const QImage& image, QRgb ink) {
  Bounds b;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == ink) {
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
  // Opposite corners may come in either order and must give the same ellipse.
  for (const bool swapped : {false, true}) {
    QImage image = WhiteImage();
    image.fill(QColor(200, 200, 200));  // the brush fill must show inside
    platform::Canvas canvas(image);
    if (swapped) {
      canvas.Ellipse(77, 80, 60, 60);
    } else {
      canvas.Ellipse(60, 60, 77, 80);
    }
    const Bounds b = PaintedBounds(image, kBlack);
    EXPECT_EQ(b.left, 60);
    // The box from 60 to 77 is 17 pixels wide, so the last column is 76; likewise the last row is
    // 79 and not 80.
    EXPECT_EQ(b.right, 76);
    EXPECT_EQ(b.top, 60);
    EXPECT_EQ(b.bottom, 79);
    EXPECT_EQ(image.pixel(68, 70), kWhite) << "filled with the white brush";
    EXPECT_EQ(image.pixel(60, 60), qRgb(200, 200, 200)) << "corner outside the ellipse";
  }
}

TEST(Canvas, FillRectIsClippedAndExcludesRightAndBottom) {
  QImage image = WhiteImage();
  image.fill(Qt::black);
  platform::Canvas canvas(image);
  // The rectangle is far larger than the 100 by 100 image; the part outside must be cut off and
  // every pixel inside painted white.
  canvas.FillRect(0, 0, 10000, 10000);
  EXPECT_EQ(PaintedCount(image), 0);
  // Black again, so that the edges of the smaller rectangle show: it covers 10 to 19 across and 10
  // to 29 down.
  image.fill(Qt::black);
  canvas.FillRect(10, 10, 20, 30);
  EXPECT_EQ(image.pixel(10, 10), kWhite);
  EXPECT_EQ(image.pixel(19, 29), kWhite);
  EXPECT_EQ(image.pixel(20, 29), kBlack);
  EXPECT_EQ(image.pixel(19, 30), kBlack);
}

}  // namespace
