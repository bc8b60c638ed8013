/*
 * Drives single robots through the two halves of a cycle and checks the exact numbers that come
 * out. ApplyThrust turns the thrust, aim and countdown cells into acceleration, turn and energy
 * cost, then clears the request cells. ResetForces writes gravity and Brownian forces into ax and
 * ay, and MoveRobot adds them to the velocity, applies friction, speed cap and field edges, shifts
 * the robot and repairs its place in the x-index. MoveRobot takes a list node, not a slot, so the
 * tests go through Node(n). Most tests call Index() first, since the repair works on the ranks the
 * last rebuild gave.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <set>

#include "common/mem_cells.h"
#include "common/numeric.h"
#include "common/rng.h"
#include "world/motion.h"
#include "world/motion_fixture.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Adds nothing but the suite name. Every test gets a fresh world with friction, gravity and
// Brownian motion at 0 and a move cost of 1, so a test has to set the force it is about.
class Motion : public MotionWorld {};

// ---- mass, thrust and cost ----

TEST_F(Motion, MassAndSpeedLimitFollowBodyAndShell) {
  struct Case {
    float body, shell;
    float mass;
    int16_t maxvel;
  };
  // The cap is 30 / (mass / 2), which is 60 / mass: mass 1 gives 60, mass 3 gives 20 and mass 0.6
  // gives 100. A body that is not a number counts as body 0, so it yields mass 1 and not a NaN
  // that would spread into ax.
  const Case cases[] = {
      {0, 0, 1, 60},
      {10000, 200, 3, 20},
      {-20000, 0, 0.6f, 100},  // a body gone negative never makes the mass 0 or negative
      {kNaN, 0, 1, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const int n = Add(1000, 1000);
    R(n).body = c.body;
    R(n).shell = c.shell;
    ApplyThrust(w, n);
    EXPECT_FLOAT_EQ(R(n).mass, c.mass);
    EXPECT_EQ(Cell(n, cell::maxvel), c.maxvel);
    EXPECT_TRUE(std::isfinite(R(n).ax));
  }
}

// One robot lives through a row of bodies and shells (and of masses set from
// outside, as collisions and loads do): every thrust and every move must use the
// mass and speed cap of what it has now, never of what it had before.
TEST_F(Motion, MassAndSpeedCapFollowEveryChangeBitForBit) {
  struct Step {
    const char* what;
    float body, shell;
    bool massFromOutside;  // mass written straight after the thrust
    float mass;
  };
  // The order of the rows matters, because each one starts from what the row before left in the
  // robot. Repeated and returning values (1600 with 10 comes back several times) would show a mass
  // kept from an earlier body or shell, and NaN needs its own rows because it does not compare
  // equal even to itself.
  const Step steps[] = {
      {"body 0, shell 0 on a new robot", 0, 0, false, 0},
      {"body grows", 1600, 0, false, 0},
      {"only the shell changes", 1600, 10, false, 0},
      {"only the body changes", 3200, 10, false, 0},
      {"negative zero body", -0.0f, 10, false, 0},
      {"broken body", kNaN, 10, false, 0},
      {"broken body again", kNaN, 10, false, 0},
      {"endless shell", 3200, kInf, false, 0},
      {"back to an earlier body and shell", 1600, 10, false, 0},
      {"mass made divisible by a collision", 1600, 10, true, 0.01f},
      {"mass broken from outside", 1600, 10, true, kNaN},
      {"mass set as a load sets it", 1600, 10, true, 1.16f},
      {"the same body and shell after all that", 1600, 10, false, 0},
      {"heavy", 32000, 400, false, 0},
  };
  const int n = Add(1000, 1000);
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    RobotRec& r = R(n);
    r.body = st.body;
    r.shell = st.shell;
    // The robot starts from rest because the thrust cap counts the present velocity too. With vx
    // left over from the last step, the expected ax below would be wrong.
    r.vx = r.vy = r.ax = r.ay = 0;
    w.Index.Move(n, 1000, 1000);
    Cell(n, cell::up) = 30000;
    ApplyThrust(w, n);
    // The expected values come from the body and shell of this step alone, with nothing carried
    // over, so any stale mass or cap in the robot shows up as a difference.
    const float mass = RobotMass(st.body, st.shell);
    const double cap = 30.0 / (mass / 2.0);
    EXPECT_EQ(std::bit_cast<uint32_t>(r.mass), std::bit_cast<uint32_t>(mass));
    // Thrust far beyond the cap is cut to it.
    const float a = 30000.0f / mass;
    // The order of operations and the place of the casts are part of the expectation: the
    // comparison is exact, and a mathematically equal form such as plain cap could differ in the
    // last bit.
    EXPECT_EQ(r.ax, static_cast<float>(a / (std::sqrt(static_cast<double>(a) * a) / cap)));
    EXPECT_EQ(Cell(n, cell::maxvel), num::ToShort(cap));

    // Written between thrust and move, so MoveRobot has to take its cap from the mass now in the
    // robot and not from the one ApplyThrust worked out. UsableMass stands between the two because
    // this mass may be NaN.
    if (st.massFromOutside) r.mass = st.mass;
    const double moveCap = 30.0 / (UsableMass(r.mass) / 2.0);
    r.ax = r.ay = 0;
    r.vx = 1000;
    MoveRobot(w, Node(n));
    const double sp = 1000.0 + 0.001;
    // This is the friction step with friction 0. It subtracts nothing, but is written out to
    // follow the same roundings. The 0.001 added to the speed keeps the division defined for a
    // robot at rest.
    const double vx = static_cast<float>(1000.0 - 1000.0 / sp * 0.0);
    EXPECT_EQ(r.vx, static_cast<float>(static_cast<float>(vx / (vx / moveCap))));
  }
}

TEST_F(Motion, ThrustCellsBecomeForceDividedByMassAndCostEnergy) {
  struct Case {
    const char* what;
    float aim, body, vx;
    int16_t up, dn, sx, dx;
    float ax, ay, cost;
  };
  // Screen y grows downward, so a push to the right at aim 0 gives ay = +30 and a push forward at
  // aim 1.5705 gives ay = -40. The cost is charged on the thrust asked for, before the cap: up =
  // 1000 yields only ax = 60 but costs 1000. In the last row the cap looks at thrust minus
  // velocity, 50 - (-20) = 70, and scales the thrust by 60 / 70 to about 42.86.
  const Case cases[] = {
      {"forward", 0, 0, 0, 40, 0, 0, 0, 40, 0, 40},
      {"forward, mass 3", 0, 20000, 0, 40, 0, 0, 0, 40.0f / 3, 0, 40.0f / 3},
      {"backward", 0, 0, 0, 0, 25, 0, 0, -25, 0, 25},
      {"right of the aim is down on screen", 0, 0, 0, 0, 0, 0, 30, 0, 30, 30},
      {"left", 0, 0, 0, 0, 0, 30, 0, 0, -30, 30},
      {"facing up", 1.5705f, 0, 0, 40, 0, 0, 0, 0, -40, 40},
      {"speed limit", 0, 0, 0, 1000, 0, 0, 0, 60, 0, 1000},
      {"moving backward counts against the limit", 0, 0, -20, 50, 0, 0, 0, 50.0f * 60 / 70, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = Add(1000, 1000, c.body, c.aim);
    R(n).vx = c.vx;
    Cell(n, cell::up) = c.up;
    Cell(n, cell::dn) = c.dn;
    Cell(n, cell::sx) = c.sx;
    Cell(n, cell::dx) = c.dx;
    ApplyThrust(w, n);
    EXPECT_NEAR(R(n).ax, c.ax, 1e-4);
    EXPECT_NEAR(R(n).ay, c.ay, 1e-4);
    EXPECT_NEAR(R(n).nrg, 1000 - c.cost, 1e-3);
    // The loop relies on the four thrust cells lying side by side from up to dx. They are requests
    // for one cycle, so a value left behind would push again in the next one.
    for (int k = cell::up; k <= cell::dx; ++k) EXPECT_EQ(Cell(n, k), 0);
  }
}

TEST_F(Motion, KineticCostAndMultibotShare) {
  const int a = Add(1000, 1000);
  Cell(a, cell::up) = 40;
  w.CurSett.KineticCost = 1;
  ApplyThrust(w, a);
  // With kinetic cost on, the charge grows with the square of the thrust: 40 * 40 / 2 / 4 = 200,
  // leaving 800, where the plain cost would leave 960.
  EXPECT_NEAR(R(a).nrg, 1000 - 40.0 * 40 / 2 / 4, 1e-3);

  w.CurSett.KineticCost = 0;
  const int b = Add(3000, 1000);
  // A multibot member with one tie pays half: 40 / 2 = 20. The kinetic cost is set back to 0 above
  // so that only the sharing shows.
  R(b).multibot = -1;
  R(b).tiecount = 1;
  Cell(b, cell::up) = 40;
  ApplyThrust(w, b);
  EXPECT_NEAR(R(b).nrg, 1000 - 20, 1e-3);
}

TEST_F(Motion, TurningFromAimCellsStaysInsideTheCircle) {
  struct Case {
    const char* what;
    float aim;
    int16_t setaim, aimsx, aimdx;
    float expect;
  };
  // Aim cells hold 200 units per radian, and a full circle is 6.282. A setaim of 2600 is 13
  // radians, less two circles 0.436; -100 is -0.5, which comes round to 5.782. An aimsx of 5000 is
  // cut to 1256, or 6.28 radians. In rows with setaim at 32000 there is no absolute request, and
  // the turn is aimsx minus aimdx added to the present aim.
  const Case cases[] = {
      {"setaim above a turn", 0, 2600, 0, 0, 0.44f},
      {"setaim below 0", 0, -100, 0, 0, 5.78f},
      {"aimsx is capped at a whole turn", 0, 32000, 5000, 0, 6.28f},
      {"right turn through 0", 0, 32000, 0, 100, 6.282f - 0.5f},
      {"left turn", 3, 32000, 200, 0, 4},
      {"left turn through 6.282", 6, 32000, 200, 0, 7 - 6.282f},
      // 1256 - (-32768) saturates at 32767 instead of wrapping to -31512.
      {"huge right turn value", 0, 32000, 1256, -32768, static_cast<float>(std::fmod(32767 / 200.0, 6.282))},
      {"broken aim", kNaN, 32000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = Add(1000, 1000, 0, c.aim);
    Cell(n, cell::setaim) = c.setaim;
    Cell(n, cell::aimsx) = c.aimsx;
    Cell(n, cell::aimdx) = c.aimdx;
    R(n).eyetarget = 7;
    ApplyThrust(w, n);
    EXPECT_NEAR(R(n).aim, c.expect, 1e-3);
    EXPECT_GE(R(n).aim, 0.0f);
    EXPECT_LE(R(n).aim, 6.2821f);
    EXPECT_FLOAT_EQ(R(n).aimx, std::cos(R(n).aim));
    // 32000 is put back as the mark for no request; 0 would not do, being a valid aim.
    EXPECT_EQ(Cell(n, cell::setaim), 32000);
    EXPECT_EQ(Cell(n, cell::aimsx), 0);
    EXPECT_EQ(Cell(n, cell::aimdx), 0);
    EXPECT_EQ(R(n).eyetarget, 0);
  }
}

TEST_F(Motion, ParalysisAndPoisonCountDown) {
  const int n = Add(1000, 1000);
  R(n).paralyzed = -1;
  R(n).paraleft = 2;
  R(n).paraloc = 5;
  R(n).paraval = 9;
  R(n).poisoned = -1;
  R(n).poisleft = 1;
  R(n).poisonloc = 7;
  ApplyThrust(w, n);
  // The count is lowered first and tested afterwards: paralysis falls from 2 to 1 and still holds,
  // while poison falls from 1 to 0 and ends in the same call, which also clears its location.
  EXPECT_EQ(R(n).paralyzed, -1);
  EXPECT_EQ(Cell(n, cell::paraleft), 1);
  EXPECT_EQ(R(n).poisoned, 0);
  EXPECT_EQ(R(n).poisonloc, 0);
  EXPECT_EQ(R(n).poisleft, 0);
  EXPECT_EQ(Cell(n, cell::poisleft), 0);

  ApplyThrust(w, n);
  EXPECT_EQ(R(n).paralyzed, 0);
  EXPECT_EQ(R(n).paraloc, 0);
  EXPECT_EQ(R(n).paraval, 0);

  // A broken count ends instead of lasting for ever.
  R(n).paralyzed = -1;
  R(n).paraleft = kNaN;
  ApplyThrust(w, n);
  EXPECT_EQ(R(n).paralyzed, 0);
}

TEST(MotionComponents, ForwardAndSideParts) {
  // 100 * cos(0.5) is 87.76, so 88 shows that the result is rounded and not cut off. At aim 1.5705
  // a forward velocity or thrust of 40 along the first axis lies wholly to the left, hence -40.
  EXPECT_EQ(ForwardComponent(0.5f, 100, 0, 0, 0), 88);
  EXPECT_EQ(SideComponent(0, 0, 0, 10, 0), 10);
  EXPECT_EQ(SideComponent(1.5705f, 40, 0, 0, 0), -40);
  // Opposite extreme cells saturate instead of wrapping into a reversed push.
  EXPECT_EQ(ForwardComponent(0, 32000, -32000, 0, 0), 32767);
  EXPECT_EQ(SideComponent(0, 0, 0, 32000, -32000), 32767);
  EXPECT_EQ(ForwardComponent(kNaN, 10, 0, 0, 0), 0);
}

// ---- forces and the move ----

TEST_F(Motion, FrictionIsConstantAgainstTheMotion) {
  struct Case {
    const char* what;
    float friction;
    bool veg;
    float vx, expect;
  };
  // Friction takes a fixed amount off the speed, 0.1 for an animal and 0.3 for a vegetable at
  // friction 1, however fast the robot is. At 0.05 the loss is 0.05 / 0.051 * 0.1 = 0.098, more
  // than the speed itself, so the robot ends at about -0.048.
  const Case cases[] = {
      {"slow robot reverses", 1, false, 0.05f, 0.05f - 0.05f / 0.051f * 0.1f},
      {"animal", 1, false, 10, 10 - 10 / 10.001f * 0.1f},
      {"vegetable", 1, true, 10, 10 - 10 / 10.001f * 0.3f},
      {"no friction", 0, false, 10, 10},
  };
  int32_t x = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.CurSett.Friction = c.friction;
    const int n = Add(x, 1000);
    x += 1000;
    R(n).isveg = c.veg ? -1 : 0;
    R(n).vx = c.vx;
    Index();
    MoveRobot(w, Node(n));
    EXPECT_NEAR(R(n).vx, c.expect, 1e-4);
  }
}

// Without Brownian motion the force is still reset through the world's generator:
// it must stand where the two draws of the general case leave it, with the forces
// they give, bit for bit, whatever the gravity.
TEST_F(Motion, StillWaterDrawsAsTheGeneralCaseDoes) {
  const int a = Add(1000, 1000);
  for (const float brownian : {0.0f, -0.0f}) {
    for (const float gravity : {0.0f, -0.0f, 2.5f, -7.0f, kNaN, kInf}) {
      SCOPED_TRACE(testing::Message() << "brownian " << brownian << " gravity " << gravity);
      w.CurSett.Brownian = brownian;
      w.CurSett.Gravity = gravity;
      // A copy taken before the call, so the expected draws start from the same state and leave
      // the world's own generator alone.
      Rng expected = w.rng;
      const double b = brownian;
      const float ax = num::Finite(static_cast<float>(Random(expected, -b, b)), 0.0f);
      const float ay = num::Finite(static_cast<float>(gravity + Random(expected, -b, b)), 0.0f);
      // 99 is a marker: both components have to be overwritten, not added to.
      R(a).ax = R(a).ay = 99;
      ResetForce(w, R(a));
      EXPECT_EQ(std::bit_cast<uint32_t>(R(a).ax), std::bit_cast<uint32_t>(ax));
      EXPECT_EQ(std::bit_cast<uint32_t>(R(a).ay), std::bit_cast<uint32_t>(ay));
      // The forces alone would not reveal a skipped draw. The state would, and every later random
      // number in the world depends on it.
      EXPECT_EQ(w.rng.State(0), expected.State(0));
      EXPECT_EQ(w.rng.State(1), expected.State(1));
    }
  }
}

TEST_F(Motion, GravityBrownianAndBuoyancy) {
  w.CurSett.Gravity = 2;
  const int a = Add(1000, 1000);
  ResetForces(w);
  EXPECT_FLOAT_EQ(R(a).ax, 0);
  EXPECT_FLOAT_EQ(R(a).ay, 2);
  Index();
  MoveRobot(w, Node(a));
  EXPECT_FLOAT_EQ(R(a).vy, 2);
  EXPECT_EQ(R(a).y, 1002);
  // The move uses up the force. Without this, gravity would be added again on the next move even
  // if no reset came between.
  EXPECT_FLOAT_EQ(R(a).ay, 0);

  w.CurSett.Gravity = 0;
  w.CurSett.Brownian = 3;
  bool moved = false;
  for (int i = 0; i < 20; ++i) {
    ResetForces(w);
    EXPECT_GE(R(a).ax, -3);
    EXPECT_LE(R(a).ax, 3);
    // Brownian forces are whole numbers, drawn from both signs with the limits included.
    EXPECT_EQ(R(a).ax, std::floor(R(a).ax));
    moved = moved || R(a).ax != 0 || R(a).ay != 0;
  }
  EXPECT_TRUE(moved);

  // Clears the last random force and the speed gained from gravity, so that buoyancy alone sets
  // vy. It acts upward, which is negative y.
  w.CurSett.Brownian = 0;
  ResetForces(w);
  R(a).vy = 0;
  R(a).buoyancy = 1.5f;
  w.CurSett.Buoyancy = 1;
  MoveRobot(w, Node(a));
  EXPECT_FLOAT_EQ(R(a).vy, -1.5f);
}

TEST_F(Motion, SpeedLimitDependsOnMass) {
  const int light = Add(1000, 1000, 0);
  const int heavy = Add(5000, 1000, 20000);
  R(light).vx = 100;
  R(heavy).vx = 100;
  Index();
  MoveRobot(w, Node(light));
  MoveRobot(w, Node(heavy));
  EXPECT_NEAR(R(light).vx, 60, 1e-4);
  EXPECT_NEAR(R(heavy).vx, 20, 1e-4);
  // The position follows the capped velocity: 1000 + 60, not 1000 + 100.
  EXPECT_EQ(R(light).x, 1060);
}

TEST_F(Motion, VelocityCells) {
  const int n = Add(1000, 1000);
  R(n).vx = 3;
  R(n).vy = 4;
  Index();
  MoveRobot(w, Node(n));
  // At aim 0 forward is +x and right is +y, so velocity (3, 4) gives 3 forward, 4 to the right and
  // a speed of 5.
  EXPECT_EQ(Cell(n, cell::vel), 5);
  EXPECT_EQ(Cell(n, cell::ownfwdv), 3);
  EXPECT_EQ(Cell(n, cell::ownbackv), -3);
  EXPECT_EQ(Cell(n, cell::ownrightv), 4);
  EXPECT_EQ(Cell(n, cell::ownleftv), -4);

  // A speed that does not fit a cell leaves the cell as it was.
  const int f = Add(6000, 1000);
  // A fixed robot skips the speed cap. A free one of mass 1 would be cut to 60, and its speed
  // would fit the cell.
  R(f).fixed = -1;
  R(f).vx = 40000;
  Cell(f, cell::vel) = 7;
  Index();
  MoveRobot(w, Node(f));
  EXPECT_EQ(Cell(f, cell::vel), 7);

  // The backward and left cells are the negation of the forward and right ones,
  // also of a value a speed too large left there: -32768 has no negation in a cell.
  struct Case {
    float vx, vy;
    int16_t fwd, right;          // in the cells before the move
    int16_t wantBack, wantLeft;  // afterwards
  };
  // At 40000 either way the forward and right cells keep what they held, and the opposite cells
  // are derived from that. In the first row right keeps 5, so left becomes -5; forward keeps
  // -32768, whose negation 32768 does not fit, so back stays at the marker 99.
  const Case cases[] = {
      {-40000, 40000, -32768, 5, 99, -5},
      {40000, -40000, 32767, -32768, -32767, 99},
      {-40000, -40000, 0, -32767, 0, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vx << " " << c.vy << " " << c.fwd << " " << c.right);
    R(f).vx = c.vx;
    R(f).vy = c.vy;
    Cell(f, cell::ownfwdv) = c.fwd;
    Cell(f, cell::ownrightv) = c.right;
    Cell(f, cell::ownbackv) = Cell(f, cell::ownleftv) = 99;
    MoveRobot(w, Node(f));
    EXPECT_EQ(Cell(f, cell::ownbackv), c.wantBack);
    EXPECT_EQ(Cell(f, cell::ownleftv), c.wantLeft);
  }
}

TEST_F(Motion, FieldEdgesStopOrWrap) {
  // The field is 16000 x 12000, so a robot box fits up to 15880 x 11880.
  struct Case {
    const char* what;
    bool wrap;
    int32_t x, y;
    float vx, vy;
    int32_t ex, ey;
    float evx, evy;
    int16_t edge;
  };
  // A stopping edge puts the robot on the edge, halves its velocity and then moves it: 15890
  // becomes 15880, and 6 becomes 3, giving 15883. A wrapping edge puts it one unit inside the far
  // edge at full velocity: 15890 becomes 1, plus 6 is 7. One inside matters because standing on an
  // edge already counts as reaching it. The edge cell is set only when the robot is stopped.
  const Case cases[] = {
      {"left, stopped", false, -3, 500, -4, 0, -2, 500, -2, 0, 1},
      {"left, wrapped", true, -3, 500, -4, 0, 15879 - 4, 500, -4, 0, 0},
      {"right, stopped", false, 15890, 500, 6, 0, 15883, 500, 3, 0, 1},
      {"right, wrapped", true, 15890, 500, 6, 0, 7, 500, 6, 0, 0},
      {"top, stopped", false, 500, -5, 0, -2, 500, -1, 0, -1, 1},
      {"top, wrapped", true, 500, -5, 0, -2, 500, 11877, 0, -2, 0},
      {"bottom, stopped", false, 500, 11900, 0, 4, 500, 11882, 0, 2, 1},
      {"bottom, wrapped", true, 500, 11900, 0, 4, 500, 5, 0, 4, 0},
      {"inside", false, 500, 500, 1, 0, 501, 500, 1, 0, 0},
      // Standing exactly on an edge counts as reaching it.
      {"on the left edge", false, 0, 500, -4, 0, -2, 500, -2, 0, 1},
      {"on the right edge", false, 15880, 500, 6, 0, 15883, 500, 3, 0, 1},
      {"on the top edge", false, 500, 0, 0, -2, 500, -1, 0, -1, 1},
      {"on the bottom edge", false, 500, 11880, 0, 4, 500, 11882, 0, 2, 1},
      {"one inside the right and bottom edges", false, 15879, 11879, 0, 0, 15879, 11879, 0, 0, 0},
      {"one inside the left and top edges", false, 1, 1, 0, 0, 1, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.CurSett.WrapLeftRight = c.wrap ? -1 : 0;
    w.CurSett.WrapTopBottom = c.wrap ? -1 : 0;
    const int n = Add(c.x, c.y);
    R(n).vx = c.vx;
    R(n).vy = c.vy;
    Index();
    MoveRobot(w, Node(n));
    EXPECT_EQ(R(n).x, c.ex);
    EXPECT_EQ(R(n).y, c.ey);
    EXPECT_FLOAT_EQ(R(n).vx, c.evx);
    EXPECT_FLOAT_EQ(R(n).vy, c.evy);
    EXPECT_EQ(Cell(n, cell::edge), c.edge);
    // Out of the way of the next case.
    R(n).inuse = 0;
    w.RobList.delrobot(Node(n));
  }
}

TEST_F(Motion, FixedAndHeldRobotsKeepTheirVelocity) {
  w.CurSett.Friction = 1;
  const int f = Add(-10, 1000);
  R(f).fixed = -1;
  R(f).vx = 5;
  R(f).ax = 3;
  const int h = Add(3000, 1000);
  R(h).vx = 5;
  R(h).ax = 3;
  // HeldRob names a slot, like the return value of Add, and not a list node.
  w.HeldRob = static_cast<int16_t>(h);
  Index();
  MoveRobot(w, Node(f));
  MoveRobot(w, Node(h));
  // The fixed one still meets the edge but does not move by its velocity.
  EXPECT_EQ(R(f).x, 0);
  EXPECT_FLOAT_EQ(R(f).vx, 2.5f);
  // The force is neither applied nor used up for a fixed or held robot: ax is still 3, where a
  // free robot would have it back at 0.
  EXPECT_FLOAT_EQ(R(f).ax, 3);
  // The held one moves by the velocity it had.
  EXPECT_EQ(R(h).x, 3005);
  EXPECT_FLOAT_EQ(R(h).vx, 5);
  EXPECT_FLOAT_EQ(R(h).ax, 3);
}

TEST_F(Motion, StopMomentumStopsEveryRobot) {
  const int a = Add(1000, 1000);
  const int b = Add(3000, 1000);
  R(a).vx = 4;
  R(b).vy = -7;
  StopMomentum(w);
  EXPECT_EQ(R(a).vx, 0);
  EXPECT_EQ(R(b).vy, 0);
}

TEST_F(Motion, BrokenNumbersNeverReachPositionOrVelocity) {
  const int n = Add(1000, 1000);
  R(n).vx = kNaN;
  R(n).vy = kInf;
  R(n).ax = kInf;
  // Mass 0 would make the speed cap a division by zero, so the move must fall back to a usable
  // mass.
  R(n).mass = 0;
  Index();
  MoveRobot(w, Node(n));
  EXPECT_TRUE(std::isfinite(R(n).vx));
  EXPECT_TRUE(std::isfinite(R(n).vy));
  EXPECT_EQ(R(n).x, 1000);
  EXPECT_EQ(R(n).y, 1000);
}

TEST_F(Motion, SlotThatIsNotLiveIsNeverMoved) {
  const int n = Add(1000, 1000);
  R(n).vx = 10;
  Cell(n, cell::up) = 40;
  // Indexed while still live, so the slot keeps its node and rank. Only the inuse flag can then
  // stop the two calls.
  Index();
  R(n).inuse = 0;
  ApplyThrust(w, n);
  MoveRobot(w, Node(n));
  EXPECT_EQ(R(n).x, 1000);
  EXPECT_EQ(Cell(n, cell::up), 40);
}

// ---- the x-index repair ----

TEST_F(Motion, MoveKeepsTheIndexSorted) {
  const int a = Add(100, 0);
  const int b = Add(150, 2000);
  const int c = Add(200, 4000);
  Index();
  // 60 is the cap for mass 1, so a keeps this speed and covers 60 units in each move.
  R(a).vx = 60;
  MoveRobot(w, Node(a));  // a at 160: b, a, c
  EXPECT_EQ(w.Index.SlotAt(0), b);
  EXPECT_EQ(w.Index.SlotAt(1), a);
  EXPECT_EQ(w.Index.SlotAt(2), c);
  EXPECT_EQ(R(a).xrank, 1);
  EXPECT_EQ(R(b).xrank, 0);
  MoveRobot(w, Node(a));  // a at 220: b, c, a
  EXPECT_EQ(w.Index.SlotAt(2), a);
  EXPECT_EQ(R(c).xrank, 1);
  EXPECT_EQ(R(a).xrank, 2);

  R(a).vx = -60;
  w.Index.Move(a, 300, R(a).y);
  MoveRobot(w, Node(a));  // a at 240: still last
  EXPECT_EQ(R(a).xrank, 2);
  w.Index.Move(a, 120, R(a).y);
  // From 240 back to 60 a passes both others, so all three ranks change and not just those of two
  // neighbours.
  MoveRobot(w, Node(a));  // a at 60: a, b, c
  EXPECT_EQ(w.Index.SlotAt(0), a);
  EXPECT_EQ(R(a).xrank, 0);
  EXPECT_EQ(R(b).xrank, 1);
  EXPECT_EQ(R(c).xrank, 2);
}

TEST_F(Motion, RobotBornSinceTheRebuildLeavesTheIndexAlone) {
  const int a = Add(100, 0);
  const int b = Add(150, 2000);
  const int c = Add(200, 4000);
  Index();
  const int d = Add(50, 6000);  // not in the index; its rank says 0, where a is
  R(d).vx = 60;
  MoveRobot(w, Node(d));
  // At 110 the newcomer has passed a, which stands at 100. Trusting its rank 0 would make the
  // repair shift a's entry, so the rank counts only if the entry there names the robot itself.
  EXPECT_EQ(R(d).x, 110);
  EXPECT_EQ(w.Index.SlotAt(0), a);
  EXPECT_EQ(w.Index.SlotAt(1), b);
  EXPECT_EQ(w.Index.SlotAt(2), c);
  EXPECT_EQ(w.Index.SlotAt(3), -1);
  EXPECT_EQ(R(a).xrank, 0);
}

}  // namespace
