#include "settings/region_map.h"

#include <algorithm>
#include <cmath>

#include "common/numeric.h"
#include "common/settings_rec.h"

namespace regionmap {

namespace {

int32_t Twips(double v) { return static_cast<int32_t>(num::RoundClamp(v, INT32_MIN / 2, INT32_MAX / 2)); }

// A region edge as a fraction of the field; an empty field has no extent.
double Fraction(int32_t edge, int32_t field) { return field > 0 ? static_cast<double>(edge) / field : 0.0; }

int32_t FieldUnits(double twips, double span, int32_t field) {
  return num::ToLong(twips / span * std::max(field, 0));
}

// The rectangle follows the handles while it has a positive size, else keeps its
// last one.
void UpdateShape(Handles& h) {
  h.shape.left = h.left;
  h.shape.top = h.top;
  const int32_t width = h.right - h.left + kHandle;
  const int32_t height = h.bottom - h.top + kHandle;
  if (width > 0) h.shape.width = width;
  if (height > 0) h.shape.height = height;
}

// Keeps the pairs inside the map and not crossed; when they cross, the side that
// moved gives way. A handle may reach the outer edge of the opposite one, which
// gives a region of no width, never a negative one.
void KeepSound(Handles& h, bool leftMoved, bool topMoved) {
  if (h.left > h.right + kHandle) (leftMoved ? h.left = h.right + kHandle : h.right = h.left - kHandle);
  if (h.top > h.bottom + kHandle) (topMoved ? h.top = h.bottom + kHandle : h.bottom = h.top - kHandle);
  h.left = std::clamp(h.left, kMarginX, kMaxRightLeft);
  h.right = std::clamp(h.right, kMarginX, kMaxRightLeft);
  h.top = std::clamp(h.top, kMarginTop, kMaxBottomTop);
  h.bottom = std::clamp(h.bottom, kMarginTop, kMaxBottomTop);
}

}  // namespace

Handles PlaceHandles(const SpeciesRec& sp, int32_t fieldW, int32_t fieldH) {
  Handles h;
  h.right = Twips(Fraction(sp.RegRight, fieldW) * kMapA - kHandle + kMarginX);
  h.bottom = Twips(Fraction(sp.RegBottom, fieldH) * kMapB - kHandle + kMarginTop);
  h.left = Twips(kMapA * Fraction(sp.RegLeft, fieldW) + kMarginX);
  h.top = Twips(kMarginTop + kMapB * Fraction(sp.RegTop, fieldH));
  // The rectangle follows once the handles are inside the map.
  ClampHandles(h);
  return h;
}

void ClampHandles(Handles& h) {
  // A region inverted in its file keeps its right and bottom edges.
  KeepSound(h, true, true);
  UpdateShape(h);
}

void HandlesToRegion(const Handles& h, int32_t fieldW, int32_t fieldH, SpeciesRec& sp) {
  sp.RegRight = FieldUnits(h.right + kHandle - kMarginX, kMapA, fieldW);
  sp.RegBottom = FieldUnits(h.bottom + kHandle - kMarginTop, kMapB, fieldH);
  sp.RegLeft = FieldUnits(h.left - kMarginX, kMapA, fieldW);
  sp.RegTop = FieldUnits(h.top - kMarginTop, kMapB, fieldH);
}

void HandlesToRegion(const Handles& h, SettRec& s, int selSpec) {
  if (selSpec < 0 || selSpec >= kSpeciesSlots) return;
  HandlesToRegion(h, s.FieldW, s.FieldH, s.Species[static_cast<size_t>(selSpec)]);
}

void DragHandle(Handles& h, Corner c, int32_t x, int32_t y) {
  // Centred on the pointer; the half handle is 67.5, and the sum is rounded down.
  constexpr int64_t kFar = INT32_MAX / 2;  // far beyond the frame, and room to add a handle
  auto centred = [&](int32_t at, int32_t pointer) {
    return static_cast<int32_t>(num::FloorClamp(at + static_cast<double>(pointer) - kHandle / 2.0, -kFar, kFar));
  };
  int32_t left = centred(h.LeftOf(c), x);
  int32_t top = centred(h.TopOf(c), y);
  switch (c) {
    case Corner::BottomLeft:
      left = std::max(left, kMarginX);
      if (left + kHandle > h.right) left = h.right - kHandle;
      top = std::min(top, kMaxBottomTop);
      if (top + kHandle < h.top) top = h.top - kHandle;
      break;
    case Corner::TopLeft:
      top = std::max(top, kMarginTop);
      left = std::max(left, kMarginX);
      break;
    case Corner::TopRight:
      left = std::min(left, kMaxRightLeft);
      top = std::max(top, kMarginTop);
      break;
    case Corner::BottomRight:
      left = std::min(left, kMaxRightLeft);
      top = std::min(top, kMaxBottomTop);
      break;
  }
  const bool leftSide = c == Corner::TopLeft || c == Corner::BottomLeft;
  const bool topRow = c == Corner::TopLeft || c == Corner::TopRight;
  (leftSide ? h.left : h.right) = left;
  (topRow ? h.top : h.bottom) = top;
  KeepSound(h, leftSide, topRow);
  UpdateShape(h);
}

}  // namespace regionmap
