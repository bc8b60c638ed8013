// The incoming portal: its push away from the centre after the force reset, and the
// zone where fixed parents give no births.
#include "world/portals.h"

#include "world/motion_fixture.h"

namespace {

class Portals : public MotionWorld {
 protected:
  void SetUp() override {
    MotionWorld::SetUp();
    w.PortSize = 480;
    w.InPortX = 5000;
    w.InPortY = 3000;  // centre (5240, 3240)
    w.IntActive = -1;
  }
};

TEST_F(Portals, PushGrowsTowardTheCentreAndEndsAtOneSide) {
  const int centre = Add(5240, 3240);
  const int at240 = Add(5000, 3240);   // 240 left of the centre
  const int diag = Add(5320, 3480);    // down and right
  const int beyond = Add(5400, 3240);  // its box ends past the square: the walk stops before it
  const int edge = Add(5240, 3720);    // exactly one side below: no push
  const int far = Add(9000, 3240);
  ResetForces(w);
  EXPECT_EQ(R(centre).ax, 0);
  EXPECT_EQ(R(centre).ay, 0);
  const float k = -200.0f * 240 / (480.0f * 480.0f);
  EXPECT_FLOAT_EQ(R(at240).ax, k * 240);  // pushed left
  EXPECT_FLOAT_EQ(R(at240).ay, 0);
  const float d = std::sqrt(80.0f * 80 + 240.0f * 240);
  const float kd = -200.0f * (480 - d) / (480.0f * 480.0f);
  EXPECT_FLOAT_EQ(R(diag).ax, kd * -80);
  EXPECT_FLOAT_EQ(R(diag).ay, kd * -240);
  EXPECT_GT(R(diag).ax, 0);
  EXPECT_EQ(R(beyond).ax, 0);
  EXPECT_EQ(R(edge).ay, 0);
  EXPECT_EQ(R(far).ax, 0);

  // With sharing off the portal does nothing.
  w.IntActive = 0;
  ResetForces(w);
  EXPECT_EQ(R(at240).ax, 0);
}

TEST_F(Portals, DownloadZoneIsOneSideAroundTheCentre) {
  EXPECT_TRUE(InDownloadZone(w, 5240, 3240));
  EXPECT_TRUE(InDownloadZone(w, 5240 + 479, 3240));
  EXPECT_FALSE(InDownloadZone(w, 5240 + 480, 3240));
  EXPECT_FALSE(InDownloadZone(w, 5240 + 340, 3240 + 340));  // 480.8 away
}

}  // namespace
