#include "shell/ellipse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace shell {

namespace {

// What has been painted so far at each pixel of a small area around the box; later paint wins,
// as it would on a bitmap, what falls outside the area is dropped, and each pixel is reported
// once at the end.
class CoverGrid {
 public:
  CoverGrid(int left, int top, int right, int bottom)
      : left_(left),
        top_(top),
        width_(right - left),
        height_(bottom - top),
        cells_(static_cast<size_t>(width_) * static_cast<size_t>(height_), kNone) {}

  void Span(int x, int len, int y, EllipseCover what) {
    if (len <= 0) {
      return;
    }
    if (y < top_ || y >= top_ + height_) {
      return;
    }
    const int from = std::max(x, left_);
    const int to = std::min(x + len, left_ + width_);
    for (int i = from; i < to; ++i) {
      Set(i, y, what);
    }
  }

  void Set(int x, int y, EllipseCover what) {
    cells_[Index(x, y)] = what == EllipseCover::Pen ? kPen : kBrush;
  }

  void Report(const std::function<void(int, int, EllipseCover)>& cover) const {
    for (int y = top_; y < top_ + height_; ++y) {
      for (int x = left_; x < left_ + width_; ++x) {
        const uint8_t c = cells_[Index(x, y)];
        if (c != kNone) {
          cover(x, y, c == kPen ? EllipseCover::Pen : EllipseCover::Brush);
        }
      }
    }
  }

 private:
  static constexpr uint8_t kNone = 0;
  static constexpr uint8_t kPen = 1;
  static constexpr uint8_t kBrush = 2;

  size_t Index(int x, int y) const {
    return static_cast<size_t>(y - top_) * static_cast<size_t>(width_) +
           static_cast<size_t>(x - left_);
  }

  int left_, top_, width_, height_;
  std::vector<uint8_t> cells_;
};

// The one-pixel outline: the midpoint ellipse over a w × h rectangle (w = right - left - 1), which
// covers w + 1 columns and h + 1 rows. The decision variable is kept at 16 times its value, so it
// stays an integer. Each step paints one row at the top and its mirror at the bottom: the brush
// from the last outline pixel on the left up to the first on the right, then the outline itself.
class ThinEllipse {
 public:
  ThinEllipse(int left, int top, int w, int h, CoverGrid& grid)
      : left_(left), top_(top), w_(w), h_(h), grid_(grid) {}

  void Draw() {
    const int64_t w2 = int64_t{w_} * w_;
    const int64_t h2 = int64_t{h_} * h_;
    int64_t d = 4 * h2 - 2 * w2 * h_ + w2;
    int64_t x = 0;
    int64_t y = (h_ + 1) / 2;
    int64_t startx = x;
    // Where the slope is below one: one row at a time, as long as the row's run goes on.
    while (w2 * (2 * y - 1) > 2 * h2 * (x + 1)) {
      if (d < 0) {
        d += 4 * h2 * (2 * x + 3);
        ++x;
      } else {
        d += 4 * h2 * (2 * x + 3) + 4 * w2 * (2 - 2 * y);
        Row(startx, y, x - startx + 1);
        startx = ++x;
        --y;
      }
    }
    Row(startx, y, x - startx + 1);
    // Where the slope is above one: one pixel a row.
    d = h2 * (2 * x + 1) * (2 * x + 1) + 4 * w2 * (y - 1) * (y - 1) - w2 * h2;
    const int64_t miny = h_ & 1;
    while (y > miny) {
      if (d < 0) {
        d += 4 * h2 * (2 * x + 2) + 4 * w2 * (3 - 2 * y);
        ++x;
      } else {
        d += 4 * w2 * (3 - 2 * y);
      }
      --y;
      Row(x, y, 1);
    }
  }

 private:
  // A run of `length` pixels from x over the middle, at height y above the middle, in the four
  // quarters.
  void Row(int64_t x64, int64_t y64, int64_t length64) {
    const int x = static_cast<int>(x64);
    const int y = static_cast<int>(y64);
    const int length = static_cast<int>(length64);
    if (length == 0) {
      return;
    }
    const int midx = left_ + (w_ + 1) / 2;
    const int midy = top_ + (h_ + 1) / 2;
    const int right_x = x + midx;
    const int top_y = midy - y;
    const int bottom_y = midy + (midy - top_y) - (h_ & 1);
    const int left_x = midx + (midx - right_x) - (length - 1) - (w_ & 1);
    const int left_len = std::min(length, right_x - left_x);
    if (left_x + left_len < right_x) {
      const int fill_x = left_x + left_len - 1;
      const int fill_len = std::max(0, right_x - fill_x);
      grid_.Span(fill_x, fill_len, top_y, EllipseCover::Brush);
      if (top_y < bottom_y) {
        grid_.Span(fill_x, fill_len, bottom_y, EllipseCover::Brush);
      }
    }
    grid_.Span(left_x, left_len, top_y, EllipseCover::Pen);
    grid_.Span(right_x, length, top_y, EllipseCover::Pen);
    if (top_y < bottom_y) {
      grid_.Span(left_x, left_len, bottom_y, EllipseCover::Pen);
      grid_.Span(right_x, length, bottom_y, EllipseCover::Pen);
    }
  }

  int left_, top_, w_, h_;
  CoverGrid& grid_;
};

// Wide pens follow the way a vector painter draws a stroked shape, step by step, so that the
// pixels come out as in the usual raster painters (Qt's among them): the ellipse is four cubic
// curves; the pen's outline is made of curves offset from them by half the pen's width, on both
// sides; every curve is cut into straight pieces; the pieces' ends are rounded to 1/64 pixel, and
// the polygons are filled by non-zero winding, a pixel counting as inside when its centre is. The
// brush is the ellipse's own polygon, filled first; the pen's band is filled over it.
//
// Only what a mark's box needs at every scale is here: a box about as wide as it is high, with a
// pen less than half its width, whose quarters and their offsets are smooth curves. Only +, -,
// ×, ÷ and √ of doubles decide a pixel, which IEEE 754 rounds the same way everywhere; the
// filling is in 16.16 fixed point.

struct Point {
  double x;
  double y;
};

Point operator+(Point a, Point b) {
  return {a.x + b.x, a.y + b.y};
}
Point operator-(Point a, Point b) {
  return {a.x - b.x, a.y - b.y};
}
Point operator*(double k, Point a) {
  return {k * a.x, k * a.y};
}

double Length(Point v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// The unit normal of a direction, turned a quarter to the left in y-down coordinates.
Point UnitNormal(Point d) {
  const double len = Length(d);
  return {d.y / len, -d.x / len};
}

struct Cubic {
  Point p[4];

  Point At(double t) const {
    const double m = 1 - t;
    const auto along = [&](double a, double b, double c, double d) {
      double ab = a * m + b * t;
      double bc = b * m + c * t;
      const double cd = c * m + d * t;
      ab = ab * m + bc * t;
      bc = bc * m + cd * t;
      return ab * m + bc * t;
    };
    return {along(p[0].x, p[1].x, p[2].x, p[3].x), along(p[0].y, p[1].y, p[2].y, p[3].y)};
  }

  // Perpendicular to the derivative, not normalised.
  Point NormalAt(double t) const {
    const double m = 1 - t;
    const double a = m * m;
    const double b = t * m;
    const double c = t * t;
    return {(p[1].y - p[0].y) * a + (p[2].y - p[1].y) * b + (p[3].y - p[2].y) * c,
            -(p[1].x - p[0].x) * a - (p[2].x - p[1].x) * b - (p[3].x - p[2].x) * c};
  }

  // The halves at t = 1/2.
  void Halve(Cubic& first, Cubic& second) const {
    const auto mid = [](Point a, Point b) { return 0.5 * (a + b); };
    const Point m01 = mid(p[0], p[1]);
    const Point m12 = mid(p[1], p[2]);
    const Point m23 = mid(p[2], p[3]);
    const Point m012 = mid(m01, m12);
    const Point m123 = mid(m12, m23);
    const Point m0123 = mid(m012, m123);
    const Point end = p[3];
    first = {{p[0], m01, m012, m0123}};
    second = {{m0123, m123, m23, end}};
  }
};

// The ellipse through the middle of the pixels at the rectangle's sides, as four quarter curves
// clockwise from the rightmost point (clockwise on the screen, where y grows downwards).
std::vector<Cubic> EllipseCurves(double x, double y, double w, double h) {
  constexpr double kKappa = 0.5522847498;  // control-arm length of a quarter circle of radius 1
  const double w2 = w / 2;
  const double w2k = w2 * kKappa;
  const double h2 = h / 2;
  const double h2k = h2 * kKappa;
  const Point pt[13] = {{x + w, y + h2}, {x + w, y + h2 + h2k}, {x + w2 + w2k, y + h},
                        {x + w2, y + h}, {x + w2 - w2k, y + h}, {x, y + h2 + h2k},
                        {x, y + h2},     {x, y + h2 - h2k},     {x + w2 - w2k, y},
                        {x + w2, y},     {x + w2 + w2k, y},     {x + w, y + h2 - h2k},
                        {x + w, y + h2}};
  std::vector<Cubic> curves;
  for (int i = 0; i < 12; i += 3) {
    curves.push_back({{pt[i], pt[i + 1], pt[i + 2], pt[i + 3]}});
  }
  return curves;
}

enum class OffsetResult { Ok, Split };

// Whether the offset curve stays at the right distance from the curve at a few parameters.
OffsetResult CheckOffset(const Cubic& curve, const Cubic& shifted, double offset,
                         double threshold) {
  const double o2 = offset * offset;
  const double max_dist_line = threshold * offset * offset;
  const double max_dist_normal = threshold * offset;
  constexpr int kDivisions = 4;
  constexpr double kSpacing = 1.0 / kDivisions;
  double t = kSpacing;
  for (int i = 1; i < kDivisions; ++i, t += kSpacing) {
    const Point p1 = curve.At(t);
    const Point p2 = shifted.At(t);
    double d = (p1.x - p2.x) * (p1.x - p2.x) + (p1.y - p2.y) * (p1.y - p2.y);
    if (std::fabs(d - o2) > max_dist_line) {
      return OffsetResult::Split;
    }
    const Point n = curve.NormalAt(t);
    const double l = std::fabs(n.x) + std::fabs(n.y);
    if (l != 0) {
      d = std::fabs(n.x * (p1.y - p2.y) - n.y * (p1.x - p2.x)) / l;
      if (d > max_dist_normal) {
        return OffsetResult::Split;
      }
    }
  }
  return OffsetResult::Ok;
}

// One offset curve: the control polygon's legs moved out by the offset, corners where the moved
// legs meet. The legs of a quarter of an ellipse have lengths and turn by less than a quarter.
OffsetResult OffsetOnce(const Cubic& curve, Cubic& shifted, double offset, double threshold) {
  const Point* points = curve.p;
  Point prev_normal = UnitNormal(points[1] - points[0]);
  shifted.p[0] = points[0] + offset * prev_normal;
  for (int i = 1; i < 3; ++i) {
    const Point next_normal = UnitNormal(points[i + 1] - points[i]);
    const double r = 1.0 + prev_normal.x * next_normal.x + prev_normal.y * next_normal.y;
    shifted.p[i] = points[i] + (offset / r) * (prev_normal + next_normal);
    prev_normal = next_normal;
  }
  shifted.p[3] = points[3] + offset * prev_normal;
  return CheckOffset(curve, shifted, offset, threshold);
}

// The curve offset to its left by `offset`, as up to kMaxOffsetPieces curves: halves until each
// piece's offset is good enough; where the pieces run out, a piece is taken as it is.
constexpr int kMaxOffsetPieces = 15;

int OffsetCurve(const Cubic& curve, double offset, Cubic* out) {
  constexpr int kStack = 10;
  // A quarter of a pixel for thin pens, one pen width's worth for pens wider than four pixels,
  // kept in single precision as the measure has always been.
  const float threshold = static_cast<float>(std::clamp(1.0 / (2 * offset), 0.01, 0.25));
  Cubic stack[kStack + 1];
  stack[0] = curve;
  int top = 0;
  int count = 0;
  while (top >= 0) {
    const int depth = top + 1;
    const bool last = depth == kStack || count == kMaxOffsetPieces - depth;
    if (OffsetOnce(stack[top], out[count], offset, threshold) == OffsetResult::Ok || last) {
      ++count;
      --top;
    } else {
      Cubic first;
      Cubic second;
      stack[top].Halve(first, second);
      stack[top] = second;
      stack[top + 1] = first;
      ++top;
    }
  }
  return count;
}

// Closed polygons in 26.6 fixed point, from moves, lines and curves cut into straight pieces.
class Outline {
 public:
  struct Vertex {
    int64_t x;
    int64_t y;
  };

  void MoveTo(Point p) {
    Close();
    contour_.push_back(p);
  }
  void LineTo(Point p) { contour_.push_back(p); }
  void CurveTo(Point c1, Point c2, Point end) {
    // Halve until both control points are within a quarter of the chord's (Manhattan) length,
    // measured as cross products, and at most nine times deep.
    constexpr double kFlatness = 0.25;
    Cubic stack[10];
    int levels[10];
    stack[0] = {{contour_.back(), c1, c2, end}};
    levels[0] = 9;
    int top = 0;
    while (top >= 0) {
      const Cubic& b = stack[top];
      const double dy = b.p[3].y - b.p[0].y;
      const double dx = b.p[3].x - b.p[0].x;
      double l = std::fabs(dx) + std::fabs(dy);
      double d;
      if (l > 1.) {
        d = std::fabs(dx * (b.p[0].y - b.p[1].y) - dy * (b.p[0].x - b.p[1].x)) +
            std::fabs(dx * (b.p[0].y - b.p[2].y) - dy * (b.p[0].x - b.p[2].x));
      } else {
        d = std::fabs(b.p[0].x - b.p[1].x) + std::fabs(b.p[0].y - b.p[1].y) +
            std::fabs(b.p[0].x - b.p[2].x) + std::fabs(b.p[0].y - b.p[2].y);
        l = 1.;
      }
      if (d < kFlatness * l || levels[top] == 0) {
        contour_.push_back(b.p[3]);
        --top;
      } else {
        Cubic first;
        Cubic second;
        b.Halve(first, second);
        stack[top] = second;
        stack[top + 1] = first;
        levels[top + 1] = --levels[top];
        ++top;
      }
    }
  }
  void Close() {
    if (contour_.empty()) {
      return;
    }
    contour_.push_back(contour_.front());
    std::vector<Vertex> fixed;
    for (const Point& p : contour_) {
      fixed.push_back({Round64(p.x), Round64(p.y)});
    }
    contours_.push_back(std::move(fixed));
    contour_.clear();
  }
  const std::vector<std::vector<Vertex>>& Contours() {
    Close();
    return contours_;
  }

 private:
  // Rounds to 1/64 pixel half away from zero, as the raster painters whose pixels these are do
  // (std::llround differs from it only where adding the half itself rounds).
  static int64_t Round64(double v) {
    const double s = v * 64;
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return s >= 0 ? static_cast<int64_t>(s + 0.5) : static_cast<int64_t>(s - 0.5);
  }

  std::vector<Point> contour_;
  std::vector<std::vector<Vertex>> contours_;
};

// Fills an outline by non-zero winding: on every row, the pixels whose centres lie between an
// edge crossing and the next, where the edges' windings do not cancel. An edge crosses a row at
// its centre's height; its x there, in 16.16, is rounded down after adding half a pixel.
void FillOutline(Outline& outline, EllipseCover what, CoverGrid& grid) {
  struct Edge {
    int64_t x;
    int64_t slope;
    int64_t top;
    int64_t bottom;
    int winding;
  };
  std::vector<Edge> edges;
  for (const auto& contour : outline.Contours()) {
    for (size_t i = 0; i + 1 < contour.size(); ++i) {
      Outline::Vertex a = contour[i];
      Outline::Vertex b = contour[i + 1];
      int winding = 1;
      if (a.y > b.y) {
        std::swap(a, b);
        winding = -1;
      }
      const int64_t top = (a.y + 32) >> 6;
      const int64_t bottom = (b.y - 32) >> 6;
      if (top > bottom) {
        continue;
      }
      const int64_t ax = (int64_t{1} << 15) + a.x * 1024;
      if (a.x == b.x) {
        edges.push_back({ax, 0, top, bottom, winding});
        continue;
      }
      const double slope = static_cast<double>(b.x - a.x) / static_cast<double>(b.y - a.y);
      const auto slope_fixed = static_cast<int64_t>(slope * 65536.);
      const int64_t x = ax + ((slope_fixed * (top * 65536 + 32768 - a.y * 1024)) >> 16);
      edges.push_back({x, slope_fixed, top, bottom, winding});
    }
  }
  if (edges.empty()) {
    return;
  }
  int64_t first_row = edges[0].top;
  int64_t last_row = edges[0].bottom;
  for (const Edge& e : edges) {
    first_row = std::min(first_row, e.top);
    last_row = std::max(last_row, e.bottom);
  }
  std::vector<std::pair<int64_t, int>> crossings;
  for (int64_t y = first_row; y <= last_row; ++y) {
    crossings.clear();
    for (const Edge& e : edges) {
      if (e.top <= y && y <= e.bottom) {
        crossings.emplace_back((e.x + e.slope * (y - e.top)) >> 16, e.winding);
      }
    }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (size_t i = 0; i < crossings.size(); ++i) {
      if (winding != 0) {
        const int64_t from = crossings[i - 1].first;
        grid.Span(static_cast<int>(from), static_cast<int>(crossings[i].first - from),
                  static_cast<int>(y), what);
      }
      winding += crossings[i].second;
    }
  }
}

// One side of the pen's band: the curves offset to their left, one after the other (the offsets
// of two quarters meet where the quarters do).
void StrokeSide(const std::vector<Cubic>& curves, double offset, Outline& outline) {
  Cubic pieces[kMaxOffsetPieces];
  bool first = true;
  for (const Cubic& c : curves) {
    const int count = OffsetCurve(c, offset, pieces);
    if (first) {
      outline.MoveTo(pieces[0].p[0]);
      first = false;
    }
    for (int i = 0; i < count; ++i) {
      outline.CurveTo(pieces[i].p[1], pieces[i].p[2], pieces[i].p[3]);
    }
  }
}

void WideEllipse(int left, int top, int right, int bottom, int pen,
                 const std::function<void(int, int, EllipseCover)>& cover) {
  const std::vector<Cubic> curves = EllipseCurves(left, top, right - left - 1, bottom - top - 1);
  Outline fill;
  fill.MoveTo(curves[0].p[0]);
  for (const Cubic& c : curves) {
    fill.CurveTo(c.p[1], c.p[2], c.p[3]);
  }
  std::vector<Cubic> backwards;
  for (auto c = curves.rbegin(); c != curves.rend(); ++c) {
    backwards.push_back({{c->p[3], c->p[2], c->p[1], c->p[0]}});
  }
  Outline band;
  StrokeSide(curves, pen / 2.0, band);
  StrokeSide(backwards, pen / 2.0, band);
  // The area that the polygons can reach; the band's corners can stray in tiny boxes.
  int64_t min_x = left, min_y = top, max_x = right, max_y = bottom;
  for (Outline* outline : {&fill, &band}) {
    for (const auto& contour : outline->Contours()) {
      for (const Outline::Vertex& v : contour) {
        min_x = std::min(min_x, v.x >> 6);
        min_y = std::min(min_y, v.y >> 6);
        max_x = std::max(max_x, (v.x >> 6) + 1);
        max_y = std::max(max_y, (v.y >> 6) + 1);
      }
    }
  }
  CoverGrid grid(static_cast<int>(min_x), static_cast<int>(min_y), static_cast<int>(max_x),
                 static_cast<int>(max_y));
  FillOutline(fill, EllipseCover::Brush, grid);
  FillOutline(band, EllipseCover::Pen, grid);
  grid.Report(cover);
}

}  // namespace

void RasterEllipse(int left, int top, int right, int bottom, int penWidth,
                   const std::function<void(int x, int y, EllipseCover what)>& cover) {
  if (right - left < 2 || bottom - top < 2) {
    return;
  }
  if (penWidth <= 1) {
    // The midpoint ellipse, kept to the box: it fits the boxes of the marks at the scales that
    // draw them with one-pixel pens, from a quarter to a half.
    CoverGrid midpoint(left, top, right, bottom);
    ThinEllipse(left, top, right - left - 1, bottom - top - 1, midpoint).Draw();
    midpoint.Report(cover);
    return;
  }
  WideEllipse(left, top, right, bottom, penWidth, cover);
}

}  // namespace shell
