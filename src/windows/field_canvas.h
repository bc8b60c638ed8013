// Shapes put straight into a 32-bit pixel buffer, clipped to it: filled rectangles,
// discs, outlined and filled circles, thick lines with round ends, thick points.
// Coordinates are pixels as reals; a pixel is covered when its centre lies inside
// the shape. Nothing here allocates, so the field can be drawn every cycle.
#pragma once
#include <cstdint>

struct PixelCanvas {
  uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels per row

  uint32_t* row(int y) const { return bits + static_cast<int64_t>(y) * stride; }

  void Fill(uint32_t color) const;
  // Pixels whose centres lie in [x1, x2] x [y1, y2] (corners in any order); at least
  // one pixel across and down.
  void FillRect(double x1, double y1, double x2, double y2, uint32_t color) const;
  // A filled disc of radius r; at least the pixel under the centre.
  void Disc(double cx, double cy, double r, uint32_t color) const;
  // A circle of radius r whose outline (pen pixels wide, centred on the radius) is in
  // outline and whose inside is in fill; fill is skipped when filled is false.
  void Circle(double cx, double cy, double r, double pen, uint32_t outline, bool filled, uint32_t fill) const;
  // A line pen pixels wide with round ends.
  void Line(double x1, double y1, double x2, double y2, double pen, uint32_t color) const;
  // A point pen pixels across.
  void Point(double x, double y, double pen, uint32_t color) const { Disc(x, y, pen / 2, color); }

 private:
  // Pixels of row y whose centres lie in [xl, xr].
  void Span(int y, double xl, double xr, uint32_t color) const;
  // The first and last pixel index of a row whose centres lie in [xl, xr], clipped.
  bool Columns(double xl, double xr, int& i0, int& i1) const;
  bool Rows(double yt, double yb, int& j0, int& j1) const;
};
