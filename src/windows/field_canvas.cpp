/*
 * Draws filled rectangles, discs, circles and thick lines straight into a buffer of 32-bit pixels.
 * A shape gets its rows from Rows, works out the stretch it covers in each and fills that; very
 * small discs and circles become one pixel. A pixel belongs to a stretch when its centre does, and
 * clipping to the image is done on the indices. A shape with a coordinate or size that is not
 * finite draws nothing.
 */
#include "windows/field_canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Far enough outside any image that clipping still works, small enough for an int.
constexpr double kFar = 1 << 28;

// Casting a double that does not fit an int is undefined, so far coordinates are pulled in before
// the index functions cast them.
double Near(double v) { return std::clamp(v, -kFar, kFar); }

// The pixels whose centres lie in [xl, xr], before clipping.
int FirstIndex(double xl) { return static_cast<int>(std::ceil(Near(xl) - 0.5)); }
// For the stretch from 2.2 to 5.7, FirstIndex gives 2 and this gives 5, the pixels with centres at
// 2.5 and 5.5. When no centre lies inside, the last index comes out below the first.
int LastIndex(double xr) { return static_cast<int>(std::floor(Near(xr) - 0.5)); }

bool Finite(double a) { return std::isfinite(a); }

}  // namespace

void PixelCanvas::Fill(uint32_t color) const {
  for (int y = 0; y < height; ++y) std::fill(row(y), row(y) + width, color);
}

bool PixelCanvas::Columns(double xl, double xr, int& i0, int& i1) const {
  // Written as a negation so that NaN is turned away as well.
  if (!(xl <= xr)) return false;
  i0 = std::max(FirstIndex(xl), 0);
  i1 = std::min(LastIndex(xr), width - 1);
  return i0 <= i1;
}

bool PixelCanvas::Rows(double yt, double yb, int& j0, int& j1) const {
  if (!(yt <= yb)) return false;
  j0 = std::max(FirstIndex(yt), 0);
  j1 = std::min(LastIndex(yb), height - 1);
  return j0 <= j1;
}

// Clips in x only; y must already be a row of the image, as the indices from Rows are.
void PixelCanvas::Span(int y, double xl, double xr, uint32_t color) const {
  int i0, i1;
  if (!Columns(xl, xr, i0, i1)) return;
  std::fill(row(y) + i0, row(y) + i1 + 1, color);
}

namespace {

void SpanIndex(const PixelCanvas& c, int y, int i0, int i1, uint32_t color) {
  i0 = std::max(i0, 0);
  i1 = std::min(i1, c.width - 1);
  if (i0 <= i1) std::fill(c.row(y) + i0, c.row(y) + i1 + 1, color);
}

void CentrePixel(const PixelCanvas& c, double x, double y, uint32_t color) {
  const double fx = std::floor(Near(x)), fy = std::floor(Near(y));
  if (fx < 0 || fy < 0 || fx >= c.width || fy >= c.height) return;
  c.row(static_cast<int>(fy))[static_cast<int>(fx)] = color;
}

// Below this radius a disc could fall between pixel centres: it is one pixel.
constexpr double kSmallest = 0.75;

}  // namespace

void PixelCanvas::FillRect(double x1, double y1, double x2, double y2, uint32_t color) const {
  if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // A rectangle narrower than a pixel still covers one.
  if (x2 - x1 < 1) {
    // A width from 3.1 to 3.3 becomes 2.7 to 3.7, which holds the centre of pixel 3.
    const double mid = (x1 + x2) / 2;
    x1 = mid - 0.5;
    x2 = mid + 0.5;
  }
  if (y2 - y1 < 1) {
    const double mid = (y1 + y2) / 2;
    y1 = mid - 0.5;
    y2 = mid + 0.5;
  }
  int j0, j1;
  if (!Rows(y1, y2, j0, j1)) return;
  for (int j = j0; j <= j1; ++j) Span(j, x1, x2, color);
}

void PixelCanvas::Disc(double cx, double cy, double r, uint32_t color) const {
  if (!Finite(cx) || !Finite(cy) || !Finite(r)) return;
  if (r < kSmallest) {
    CentrePixel(*this, cx, cy, color);
    return;
  }
  int j0, j1;
  if (!Rows(cy - r, cy + r, j0, j1)) return;
  const double r2 = r * r;
  for (int j = j0; j <= j1; ++j) {
    const double dy = j + 0.5 - cy;
    const double h2 = r2 - dy * dy;
    if (h2 < 0) continue;
    const double h = std::sqrt(h2);
    Span(j, cx - h, cx + h, color);
  }
}

void PixelCanvas::Circle(double cx, double cy, double r, double pen, uint32_t outline, bool filled,
                         uint32_t fill) const {
  if (!Finite(cx) || !Finite(cy) || !Finite(r) || !Finite(pen)) return;
  pen = std::max(pen, 1.0);
  r = std::fabs(r);
  const double ro = r + pen / 2, ri = r - pen / 2;
  if (ro < kSmallest) {
    CentrePixel(*this, cx, cy, outline);
    return;
  }
  int j0, j1;
  if (!Rows(cy - ro, cy + ro, j0, j1)) return;
  // When the pen reaches the centre there is no interior; -1 lies below any square, so the rows go
  // wholly to the outline.
  const double ro2 = ro * ro, ri2 = ri > 0 ? ri * ri : -1;
  for (int j = j0; j <= j1; ++j) {
    const double dy = j + 0.5 - cy;
    const double dy2 = dy * dy;
    if (dy2 > ro2) continue;
    const double ho = std::sqrt(ro2 - dy2);
    const int a0 = FirstIndex(cx - ho), a1 = LastIndex(cx + ho);
    if (dy2 > ri2) {
      SpanIndex(*this, j, a0, a1, outline);
      continue;
    }
    const double hi = std::sqrt(ri2 - dy2);
    // Whole indices keep outline and interior from overlapping. Where the interior holds no pixel
    // centre, b0 is b1 + 1 and the two outline runs meet without a gap.
    const int b0 = std::max(FirstIndex(cx - hi), a0), b1 = std::min(LastIndex(cx + hi), a1);
    SpanIndex(*this, j, a0, b0 - 1, outline);
    SpanIndex(*this, j, b1 + 1, a1, outline);
    if (filled) SpanIndex(*this, j, b0, b1, fill);
  }
}

void PixelCanvas::Line(double x1, double y1, double x2, double y2, double pen, uint32_t color) const {
  if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2) || !Finite(pen)) return;
  const double r = std::max(pen, 1.0) / 2;
  const double dx = x2 - x1, dy = y2 - y1;
  const double len = std::hypot(dx, dy);
  // Avoids dividing by a length of zero below; such a line is drawn as a dot.
  if (len < 1e-9) {
    Disc(x1, y1, r, color);
    return;
  }
  int j0, j1;
  if (!Rows(std::min(y1, y2) - r, std::max(y1, y2) + r, j0, j1)) return;
  // The body of the line is the quadrilateral a b c d; the ends are discs. Their union
  // is convex, so each row meets it in one run from the leftmost to the rightmost hit.
  const double nx = -dy / len * r, ny = dx / len * r;
  const double px[4] = {x1 + nx, x2 + nx, x2 - nx, x1 - nx};
  const double py[4] = {y1 + ny, y2 + ny, y2 - ny, y1 - ny};
  const double r2 = r * r;
  for (int j = j0; j <= j1; ++j) {
    const double yc = j + 0.5;
    // Starts inverted, so that a row without a hit fails the test before Span.
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    auto end = [&](double ex, double ey) {
      const double h2 = r2 - (yc - ey) * (yc - ey);
      if (h2 < 0) return;
      const double h = std::sqrt(h2);
      lo = std::min(lo, ex - h);
      hi = std::max(hi, ex + h);
    };
    end(x1, y1);
    end(x2, y2);
    for (int k = 0; k < 4; ++k) {
      // The mask wraps corner 3 back to corner 0 and closes the outline.
      const int m = (k + 1) & 3;
      const double ya = py[k], yb = py[m];
      if ((yc < ya && yc < yb) || (yc > ya && yc > yb)) continue;
      // A level edge would divide by zero below, so both its ends count instead.
      if (ya == yb) {
        lo = std::min({lo, px[k], px[m]});
        hi = std::max({hi, px[k], px[m]});
      } else {
        // An edge from (2, 0) to (6, 4) meets yc 2.5 at 2 + 2.5 * 4 / 4 = 4.5.
        const double x = px[k] + (yc - ya) * (px[m] - px[k]) / (yb - ya);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
    }
    if (lo <= hi) Span(j, lo, hi, color);
  }
}
