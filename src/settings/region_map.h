// The start-region mini-map: a frame standing for the field, with four square
// handles at the corners of a species' start region. Positions are in twips
// relative to the frame's top-left corner; the window scales them to pixels.
//
// The handles are kept in pairs (the two left handles share their left, the two
// top handles their top, and so on), so four numbers hold them all. Every rule
// here keeps the region they give inside the field and never inverted: a handle
// may not be dragged past the outer edge of the opposite one.
#pragma once
#include <cstdint>

struct SpeciesRec;
struct SettRec;

namespace regionmap {

inline constexpr int32_t kFrameW = 2715;
inline constexpr int32_t kFrameH = 1725;
inline constexpr int32_t kMarginX = 10;     // left, right and bottom margin
inline constexpr int32_t kMarginTop = 110;  // room for the frame's caption
inline constexpr int32_t kHandle = 135;     // side of a handle
inline constexpr int32_t kMapA = kFrameW - 2 * kMarginX;             // 2695
inline constexpr int32_t kMapB = kFrameH - kMarginTop - kMarginX;    // 1605
// The farthest the right handles' left and the bottom handles' top may go.
inline constexpr int32_t kMaxRightLeft = kFrameW - kHandle - kMarginX;  // 2570
inline constexpr int32_t kMaxBottomTop = kFrameH - kHandle - kMarginX;  // 1580

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

struct Rect {
  int32_t left = 0, top = 0, width = 0, height = 0;
};

struct Handles {
  int32_t left = kMarginX;         // left of TL and BL
  int32_t top = kMarginTop;        // top of TL and TR
  int32_t right = kMaxRightLeft;   // left of TR and BR
  int32_t bottom = kMaxBottomTop;  // top of BL and BR
  Rect shape{kMarginX, kMarginTop, kMaxRightLeft - kMarginX + kHandle, kMaxBottomTop - kMarginTop + kHandle};

  // The top-left corner of one handle.
  int32_t LeftOf(Corner c) const { return c == Corner::TopLeft || c == Corner::BottomLeft ? left : right; }
  int32_t TopOf(Corner c) const { return c == Corner::TopLeft || c == Corner::TopRight ? top : bottom; }
};

// The handles for a species' region on a field of fieldW by fieldH, then clamped
// (a region read from a file may lie anywhere).
Handles PlaceHandles(const SpeciesRec& sp, int32_t fieldW, int32_t fieldH);

// Pulls every handle inside the map and un-crosses crossed pairs.
void ClampHandles(Handles& h);

// The region the handles give, written into sp: from the outer top-left corner of
// TL to the outer bottom-right corner of BR, rounded halves to even.
void HandlesToRegion(const Handles& h, int32_t fieldW, int32_t fieldH, SpeciesRec& sp);
// The same into species selSpec of s; nothing when selSpec is not a species slot.
void HandlesToRegion(const Handles& h, SettRec& s, int selSpec);

// A mouse move while handle c is held: x and y are the pointer relative to the
// handle's own top-left corner. The handle is centred on the pointer, held by its
// limits, and its partners follow.
void DragHandle(Handles& h, Corner c, int32_t x, int32_t y);

}  // namespace regionmap
