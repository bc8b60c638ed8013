/*
 * Checks the conversion between a species' region in field units and four corner handles on a
 * small map. PlaceHandles turns a region into handle positions, DragHandle moves one corner
 * together with the partners that share its edges, and HandlesToRegion turns the positions back
 * into a region. The map is coarser than the field, so a round trip may shift an edge slightly.
 * What must hold after any of these steps is that the region lies inside the field and is not
 * inverted.
 */
#include "settings/region_map.h"

#include <gtest/gtest.h>

#include "common/settings_rec.h"

namespace {

using namespace regionmap;

SpeciesRec Region(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  SpeciesRec sp;
  sp.RegLeft = left;
  sp.RegTop = top;
  sp.RegRight = right;
  sp.RegBottom = bottom;
  return sp;
}

// Drags handle c so that its centre lands on the frame point (px, py).
void DragTo(Handles& h, Corner c, int32_t px, int32_t py) {
  // The pointer position is passed relative to where the handle stands now, so the offset has to
  // be worked out again for each drag.
  DragHandle(h, c, px - h.LeftOf(c) + kHandle / 2, py - h.TopOf(c) + kHandle / 2);
}

void ExpectSound(const SpeciesRec& sp, int32_t fw, int32_t fh) {
  EXPECT_GE(sp.RegLeft, 0);
  EXPECT_GE(sp.RegTop, 0);
  EXPECT_LE(sp.RegRight, fw);
  EXPECT_LE(sp.RegBottom, fh);
  // Equal edges are allowed: a region may shrink to no width or height, but its edges may not
  // change places.
  EXPECT_LE(sp.RegLeft, sp.RegRight);
  EXPECT_LE(sp.RegTop, sp.RegBottom);
}

TEST(RegionMap, WholeFieldMapsToTheMapCornersAndBack) {
  const Handles h = PlaceHandles(Region(0, 0, 16000, 12000), 16000, 12000);
  EXPECT_EQ(h.LeftOf(Corner::TopLeft), 10);
  EXPECT_EQ(h.TopOf(Corner::TopLeft), 110);
  EXPECT_EQ(h.LeftOf(Corner::BottomRight), 2570);
  EXPECT_EQ(h.TopOf(Corner::BottomRight), 1580);
  // The region's right edge belongs to the far side of the right handle. That side lies at 10 +
  // 2695 = 2705 and stands for field width 16000, while the handle itself starts at 2570.
  EXPECT_EQ(h.shape.width, 2695);
  EXPECT_EQ(h.shape.height, 1605);
  SpeciesRec back;
  HandlesToRegion(h, 16000, 12000, back);
  EXPECT_EQ(back.RegLeft, 0);
  EXPECT_EQ(back.RegTop, 0);
  EXPECT_EQ(back.RegRight, 16000);
  EXPECT_EQ(back.RegBottom, 12000);
}

TEST(RegionMap, RegionOffTheMapGridMovesToTheNearestStep) {
  const Handles h = PlaceHandles(Region(100, 0, 16000, 12000), 16000, 12000);
  // 100 * 2695 / 16000 = 16.8 is rounded to 17 map units, and with the map's margin of 10 that
  // gives 27. On the way back 17 * 16000 / 2695 = 100.9, which becomes 101.
  EXPECT_EQ(h.left, 27);
  SpeciesRec back;
  HandlesToRegion(h, 16000, 12000, back);
  EXPECT_EQ(back.RegLeft, 101);
}

TEST(RegionMap, RegionsBeyondTheFieldArePulledInsideWhenPlaced) {
  struct Case {
    SpeciesRec sp;
    int32_t fw, fh;
  };
  // The row with the extreme numbers spans more than 32 bits can hold, so a plain subtraction of
  // its edges would overflow. On the field of 0 by 0 the only region that passes ExpectSound has
  // all four edges at 0.
  const Case cases[] = {
      {Region(0, 0, 20000, 15000), 16000, 12000},      // a new species' region on a smaller field
      {Region(-500, -9, 100, 100), 16000, 12000},       // negative edges
      {Region(9000, 8000, 1000, 2000), 16000, 12000},  // inverted in its file
      {Region(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), 1, 1},
      {Region(0, 0, 5000, 5000), 0, 0},  // no field at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sp.RegLeft << "," << c.sp.RegTop << " " << c.fw);
    SpeciesRec back = c.sp;
    HandlesToRegion(PlaceHandles(c.sp, c.fw, c.fh), c.fw, c.fh, back);
    ExpectSound(back, c.fw, c.fh);
  }
  SpeciesRec wide = Region(0, 0, 20000, 15000);
  // The same record is both source and target here. That works because the handles are complete
  // before the region is written.
  HandlesToRegion(PlaceHandles(wide, 16000, 12000), 16000, 12000, wide);
  EXPECT_EQ(wide.RegRight, 16000);
  EXPECT_EQ(wide.RegBottom, 12000);
}

TEST(RegionMap, DragsStopAtTheMapAndPartnersFollow) {
  Handles h = PlaceHandles(Region(4000, 3000, 8000, 6000), 16000, 12000);
  // A corner owns two edges and shares each with a neighbour. Moving the bottom-right one
  // therefore also moves the right edge of the top-right handle and the bottom edge of the
  // bottom-left one.
  DragTo(h, Corner::BottomRight, 99999, 99999);
  EXPECT_EQ(h.LeftOf(Corner::BottomRight), 2570);
  EXPECT_EQ(h.TopOf(Corner::BottomRight), 1580);
  EXPECT_EQ(h.LeftOf(Corner::TopRight), 2570);
  EXPECT_EQ(h.TopOf(Corner::BottomLeft), 1580);
  DragTo(h, Corner::TopLeft, -99999, -99999);
  EXPECT_EQ(h.LeftOf(Corner::TopLeft), 10);
  EXPECT_EQ(h.TopOf(Corner::TopLeft), 110);
  EXPECT_EQ(h.LeftOf(Corner::BottomLeft), 10);
  EXPECT_EQ(h.TopOf(Corner::TopRight), 110);
  EXPECT_EQ(h.shape.width, 2695);

  // A pointer at the far end of the number range is only far away.
  DragHandle(h, Corner::TopRight, INT32_MAX, INT32_MIN);
  // Adding INT32_MAX to the handle's position would overflow 32 bits. The handle must stop at the
  // same limits as in the milder drags above.
  EXPECT_EQ(h.right, 2570);
  EXPECT_EQ(h.top, 110);

  // The bottom-left handle may not leave the field either.
  DragTo(h, Corner::BottomLeft, -99999, 99999);
  SpeciesRec sp;
  HandlesToRegion(h, 16000, 12000, sp);
  EXPECT_EQ(sp.RegLeft, 0);
  EXPECT_EQ(sp.RegBottom, 12000);
}

TEST(RegionMap, HandlesCannotBeDraggedPastTheOppositeOnes) {
  struct Case {
    Corner c;
    int32_t px, py;
  };
  const Case cases[] = {
      {Corner::TopLeft, 2700, 500},     // to the right of the right handles
      {Corner::TopLeft, 500, 1700},     // below the bottom handles
      {Corner::TopRight, 0, 500},       // left past the left handles
      {Corner::TopRight, 1500, 1700},   // below the bottom handles
      {Corner::BottomRight, 0, 0},      // above and left of everything
      {Corner::BottomLeft, 2700, 0},    // up and right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    // Each case starts again from the same region in the middle, so one drag cannot influence the
    // next.
    Handles h = PlaceHandles(Region(6000, 4000, 10000, 8000), 16000, 12000);
    DragTo(h, c.c, c.px, c.py);
    SpeciesRec sp;
    HandlesToRegion(h, 16000, 12000, sp);
    ExpectSound(sp, 16000, 12000);
    // The shape has to keep a positive size here, although ExpectSound would accept a region that
    // has shrunk to nothing.
    EXPECT_GT(h.shape.width, 0);
    EXPECT_GT(h.shape.height, 0);
  }
  // Dragging BL above TL stops its bottom edge on TL's top edge: no height left.
  Handles h = PlaceHandles(Region(6000, 4000, 10000, 8000), 16000, 12000);
  DragTo(h, Corner::BottomLeft, 800, 0);
  EXPECT_EQ(h.bottom + kHandle, h.top);
  SpeciesRec sp;
  HandlesToRegion(h, 16000, 12000, sp);
  EXPECT_EQ(sp.RegBottom, sp.RegTop);
}

TEST(RegionMap, EveryDragGivesARegionInsideTheField) {
  const Corner corners[] = {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft, Corner::BottomRight};
  // The handles are never reset in the loops, so each drag starts from the state the previous one
  // left. An inner pass makes 21 drags, one more than a multiple of four, so the next pass begins
  // with the next corner.
  Handles h = PlaceHandles(Region(0, 0, 16000, 12000), 16000, 12000);
  int step = 0;
  for (int32_t px = -400; px <= 3200; px += 170) {
    for (int32_t py = -400; py <= 2200; py += 130) {
      const Corner c = corners[step++ % 4];
      DragTo(h, c, px, py);
      SCOPED_TRACE(testing::Message() << "corner " << static_cast<int>(c) << " to " << px << "," << py);
      SpeciesRec sp;
      HandlesToRegion(h, 16000, 12000, sp);
      ExpectSound(sp, 16000, 12000);
      // Later drags would start from the broken state and only repeat the failure.
      if (HasFailure()) return;
    }
  }
}

TEST(RegionMap, NoSelectedSpeciesWritesNothing) {
  SettRec s;
  s.FieldW = 16000;
  s.FieldH = 12000;
  s.Species[0] = Region(1, 2, 3, 4);
  // Handles that were never placed stand for the whole field, as the write to slot 0 below shows
  // with its right edge of 16000.
  const Handles h;
  HandlesToRegion(h, s, -1);
  HandlesToRegion(h, s, kSpeciesSlots);
  EXPECT_EQ(s.Species[0].RegLeft, 1);
  EXPECT_EQ(s.Species[0].RegBottom, 4);
  // The same handles do change a valid slot, which shows that the two calls above were stopped by
  // their index.
  HandlesToRegion(h, s, 0);
  EXPECT_EQ(s.Species[0].RegRight, 16000);
}

}  // namespace
