/*
 * Tests single zoom steps of a FieldView over a world. A step in divides the visible size by 1.02
 * and a step out divides it by 0.98, in whole units. Zooming in centres on the selected robot if
 * there is one, otherwise on the old centre, and ZoomInStep returns false once it can go no
 * closer. Zooming out keeps the view inside the field.
 */
#include "windows/zoom.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "world/world_state.h"

namespace {

// The scale size starts equal to the visible size, and the steps keep the two equal.
struct ZoomRig {
  std::unique_ptr<World> w = testsupport::MakeWorld();  // a field of 16000 x 12000
  FieldView v;
  ZoomRig(int32_t vw, int32_t vh, double left, double top) {
    v = FieldView{left, top, static_cast<double>(vw), static_cast<double>(vh), vw, vh};
  }
};

}  // namespace

TEST(ZoomIn, ShrinksTheViewAroundItsCentre) {
  ZoomRig z(16000, 12000, 0, 0);
  ASSERT_TRUE(ZoomInStep(*z.w, z.v));
  // 16000 / 1.02 = 15686.27..., 12000 / 1.02 = 11764.7...
  EXPECT_EQ(z.v.VisibleWidth, 15686);
  EXPECT_EQ(z.v.VisibleHeight, 11765);
  EXPECT_DOUBLE_EQ(z.v.ScaleWidth, 15686);
  EXPECT_DOUBLE_EQ(z.v.ScaleHeight, 11765);
  EXPECT_DOUBLE_EQ(z.v.ScaleLeft, 8000 - 15686 / 2.0);
  EXPECT_DOUBLE_EQ(z.v.ScaleTop, 6000 - 11765 / 2.0);
}

TEST(ZoomIn, RoundsToTheNearestUnit) {
  // n / 1.02 is never a half for a whole n, so only the nearest unit matters.
  ZoomRig z(2000, 1275, 0, 0);  // 1960.78 and 1250 exactly
  ASSERT_TRUE(ZoomInStep(*z.w, z.v));
  EXPECT_EQ(z.v.VisibleWidth, 1961);
  EXPECT_EQ(z.v.VisibleHeight, 1250);
}

TEST(ZoomIn, StopsAtTenRobotBoxesAcross) {
  ZoomRig z(1224, 918, 100, 100);  // one step gives 1200: the last one
  ASSERT_TRUE(ZoomInStep(*z.w, z.v));
  EXPECT_EQ(z.v.VisibleWidth, 1200);
  const FieldView before = z.v;
  // 1200 is ten boxes of 120, so a further step is refused and must leave the view as it was.
  EXPECT_FALSE(ZoomInStep(*z.w, z.v));
  EXPECT_EQ(z.v.VisibleWidth, 1200);
  EXPECT_DOUBLE_EQ(z.v.ScaleLeft, before.ScaleLeft);
  EXPECT_DOUBLE_EQ(z.v.ScaleWidth, before.ScaleWidth);
}

TEST(ZoomIn, FollowsTheSelectedRobotEvenPastTheFieldEdge) {
  ZoomRig z(16000, 12000, 0, 0);
  const int r = 5;
  z.w->rob[r].inuse = 1;
  z.w->Index.Move(r, 15900, 50);
  z.w->FocusRob = r;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(ZoomInStep(*z.w, z.v));
    // The robot's position is the centre after each step. The first width is 15686, which puts the
    // right edge at 15900 + 7843 = 23743.
    EXPECT_DOUBLE_EQ(z.v.ScaleLeft + z.v.ScaleWidth / 2, 15900);
    EXPECT_DOUBLE_EQ(z.v.ScaleTop + z.v.ScaleHeight / 2, 50);
  }
  EXPECT_GT(z.v.ScaleLeft + z.v.ScaleWidth, 16000);  // not clamped
  EXPECT_LT(z.v.ScaleTop, 0);
}

TEST(ZoomOut, FromTheLowerRightCornerStaysInsideAndEndsAtTheWholeField) {
  ZoomRig z(4000, 3000, 12000, 9000);
  // Growing from 4000 to 16000 takes about 69 steps, so the 200 only ends the loop if the width
  // stops growing.
  for (int i = 0; i < 200 && z.v.VisibleWidth < 16000; ++i) {
    ZoomOutStep(*z.w, z.v);
    EXPECT_LE(z.v.ScaleLeft + z.v.VisibleWidth, 16000);
    EXPECT_LE(z.v.ScaleTop + z.v.VisibleHeight, 12000);
    EXPECT_GE(z.v.ScaleLeft, 0);
    EXPECT_GE(z.v.ScaleTop, 0);
    EXPECT_DOUBLE_EQ(z.v.ScaleWidth, z.v.VisibleWidth);
  }
  EXPECT_EQ(z.v.VisibleWidth, 16000);
  EXPECT_EQ(z.v.VisibleHeight, 12000);
  EXPECT_DOUBLE_EQ(z.v.ScaleLeft, 0);
  EXPECT_DOUBLE_EQ(z.v.ScaleTop, 0);
}

TEST(ZoomOut, EitherSideTooBigGivesTheWholeField) {
  // The width still fits after the step, the height does not.
  ZoomRig z(8000, 11900, 1000, 0);
  // 8000 / 0.98 is 8163, but 11900 / 0.98 is 12143, above 12000, so both sides jump to the full
  // field.
  ZoomOutStep(*z.w, z.v);
  EXPECT_EQ(z.v.VisibleWidth, 16000);
  EXPECT_EQ(z.v.VisibleHeight, 12000);
  // One step from a middle view grows it by 1/0.98 around its centre.
  ZoomRig m(4900, 2940, 5000, 4000);
  ZoomOutStep(*m.w, m.v);
  EXPECT_EQ(m.v.VisibleWidth, 5000);
  EXPECT_EQ(m.v.VisibleHeight, 3000);
  EXPECT_DOUBLE_EQ(m.v.ScaleLeft, 5000 + 2450 - 2500);
  EXPECT_DOUBLE_EQ(m.v.ScaleTop, 4000 + 1470 - 1500);
}
