/*
 * Tests a grid of 121 by 91 cells in 11 layers, each cell covering 100 by 100 field units. The
 * cases follow a layer from its random seeding through spreading passes to the squares drawn for
 * it, then check how field points map to cells and how a run drives all of this. Most tests make a
 * fresh world, set a few cells, call one grid function and compare exact values. Drawing tests
 * must also attach a recording host to the world before they draw, because the squares arrive
 * through it. Exact comparison of layer totals works because the seeded and spread values are
 * whole numbers.
 */
#include "world/env_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "control/session.h"
#include "control/sim_loop.h"
#include "control/sim_start.h"
#include "support/test_support.h"
#include "world/world_state.h"

namespace {

struct Square {
  int32_t x1, y1, x2, y2, color;
};

// Records the grid's squares; the field can be switched "on" for loop tests.
class GridHost : public testsupport::RecordingHost {
 public:
  // Kept in call order and never cleared here, so a cell's square is found by its position: column
  // times 90 plus row.
  std::vector<Square> squares;
  bool video = false;
  void FillFieldRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) override {
    squares.push_back({x1, y1, x2, y2, color});
  }
  bool VideoOn() override { return video; }
};

// Red sits in the low byte, then green, then blue: Rgb(200, 200, 0) is 200 + 51200 = 51400.
int32_t Rgb(int32_t r, int32_t g, int32_t b) { return r + 256 * g + 65536 * b; }

// Writes the whole layer, including column 120 and row 90, which drawing leaves out.
void FillLayer(World& w, int z, float v) {
  for (int x = 0; x < kGridCols; ++x)
    for (int y = 0; y < kGridRows; ++y) w.GridObj.at(x, y, z) = v;
}

// Adds in double, so whole cell values sum without rounding and two totals can be compared with
// EXPECT_EQ.
double LayerSum(const World& w, int z) {
  double s = 0;
  for (int x = 0; x < kGridCols; ++x)
    for (int y = 0; y < kGridRows; ++y) s += w.GridObj.at(x, y, z);
  return s;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// ---- seeding ----

TEST(EnvGridInit, SeedsEveryLayerInItsRangeAndLeavesLayersZeroAndTen) {
  auto w = testsupport::MakeWorld();
  // Layers 0 and 10 get a marker value that must survive InitGrid, while the 99 in layer 1 must be
  // wiped to 0.
  FillLayer(*w, 0, 7);
  FillLayer(*w, 10, 7);
  FillLayer(*w, 1, 99);  // a previous run's waste
  w->rng.Seed(42);
  InitGrid(*w);
  struct Range {
    int z;
    float lo, hi;
  };
  const Range ranges[] = {{0, 7, 7},     {1, 0, 0},     {2, 0, 0},   {3, 0, 0},   {4, 0, 0},  {5, 118, 137},
                          {6, 118, 137}, {7, 40, 59},   {8, 40, 59}, {9, 20, 20}, {10, 7, 7}};
  for (const Range& r : ranges) {
    // The start values are crossed on purpose, so the first cell read replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int x = 0; x < kGridCols; ++x)
      for (int y = 0; y < kGridRows; ++y) {
        const float v = w->GridObj.at(x, y, r.z);
        EXPECT_EQ(v, std::floor(v)) << "layer " << r.z;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    EXPECT_GE(lo, r.lo) << "layer " << r.z;
    EXPECT_LE(hi, r.hi) << "layer " << r.z;
    // A 20-value draw over 11011 cells reaches both ends.
    EXPECT_EQ(lo, r.lo) << "layer " << r.z;
    EXPECT_EQ(hi, r.hi) << "layer " << r.z;
  }
}

TEST(EnvGridInit, DrawsOncePerCellOfLayersFiveToEightInLoopOrder) {
  auto w = testsupport::MakeWorld();
  w->rng.Seed(2024);
  // The copy is taken after seeding and before InitGrid draws, so it yields the same numbers
  // again. Adding, dropping or reordering a draw in InitGrid makes the two diverge.
  Rng replay = w->rng;
  InitGrid(*w);
  for (int z = 5; z <= 8; ++z)
    for (int x = 0; x < kGridCols; ++x)
      for (int y = 0; y < kGridRows; ++y) {
        // Each value is the base plus a whole offset from -10 to 9. For base 128 a draw of 0 gives
        // 118, 0.5 gives 128 and just under 1 gives 137; for base 50 the ends are 40 and 59.
        const int base = z <= 6 ? 128 : 50;
        const float expect = static_cast<float>(base + static_cast<int>(std::floor(replay.Next() * 20.0)) - 10);
        ASSERT_EQ(w->GridObj.at(x, y, z), expect) << z << " " << x << " " << y;
      }
  // No other draws: the generator is exactly 4 x 121 x 91 draws on.
  EXPECT_EQ(w->rng.State(0), replay.State(0));
  EXPECT_EQ(w->rng.State(1), replay.State(1));
}

// ---- spreading ----

struct Cell {
  int x, y;
  float v;
};
// One pattern on a flat layer and the full result of a single pass; an empty list means that
// nothing differs from the background.
struct SpreadCase {
  const char* name;
  float background;
  std::vector<Cell> before;
  std::vector<Cell> after;  // every cell not listed holds the background
};

// A unit moves between side neighbours only when the gap is above 3, and a corner or edge cell
// simply has fewer neighbours to give to. The order of visits shows in the result: a 5 gives to
// the left (4 remains), then to the row above (3 remains), and the right and lower cells get
// nothing. The hole of 0 among 5s gains four units because all four sides are judged against its
// value of 0; judged against a running value, the third side would see 5 - 2 = 3 and keep its
// unit.
TEST(EnvGridRefresh, OnePassOverSmallPatterns) {
  // Worked by hand in the pass's order (x outer, y inner, in place).
  const SpreadCase cases[] = {
      {"peak of 10 in the open", 0, {{50, 40, 10}}, {{50, 40, 6}, {49, 40, 1}, {51, 40, 1}, {50, 39, 1}, {50, 41, 1}}},
      {"equal values stay", 7, {}, {}},
      {"3 above its neighbours moves nothing", 0, {{11, 10, 3}}, {{11, 10, 3}}},
      // The first neighbour in order takes a unit; the 3 left over is not above 3.
      {"4 above its neighbours gives one unit", 0, {{11, 10, 4}}, {{11, 10, 3}, {10, 10, 1}}},
      {"5 gives to the left, then to the row above", 0, {{11, 10, 5}}, {{11, 10, 3}, {10, 10, 1}, {11, 9, 1}}},
      {"a hole in a layer of 5 takes one from each side", 5, {{30, 30, 0}},
       {{30, 30, 4}, {29, 30, 4}, {31, 30, 4}, {30, 29, 4}, {30, 31, 4}}},
      {"top-left corner", 0, {{0, 0, 10}}, {{0, 0, 8}, {1, 0, 1}, {0, 1, 1}}},
      {"bottom-right corner (never drawn, still spreads)", 0, {{120, 90, 10}}, {{120, 90, 8}, {119, 90, 1}, {120, 89, 1}}},
      {"top edge", 0, {{60, 0, 10}}, {{60, 0, 7}, {59, 0, 1}, {61, 0, 1}, {60, 1, 1}}},
  };
  for (const SpreadCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = testsupport::MakeWorld();
    FillLayer(*w, 3, c.background);
    FillLayer(*w, 4, 50);  // a neighbouring layer with a peak
    // This peak is 40 above its surroundings, so it would drop if the pass on layer 3 also ran on
    // layer 4.
    w->GridObj.at(50, 40, 4) = 90;
    for (const Cell& k : c.before) w->GridObj.at(k.x, k.y, 3) = k.v;
    const double total = LayerSum(*w, 3);
    RefreshGrid(*w, 3);
    std::map<std::pair<int, int>, float> expect;
    for (const Cell& k : c.after) expect[{k.x, k.y}] = k.v;
    for (int x = 0; x < kGridCols; ++x)
      for (int y = 0; y < kGridRows; ++y) {
        auto it = expect.find({x, y});
        ASSERT_EQ(w->GridObj.at(x, y, 3), it == expect.end() ? c.background : it->second) << x << "," << y;
      }
    // Spreading only moves units, so the total must match exactly, also at the edges, where
    // nothing may leak out.
    EXPECT_EQ(LayerSum(*w, 3), total);
    EXPECT_EQ(w->GridObj.at(50, 40, 4), 90);  // other layers untouched
  }
}

TEST(EnvGridRefresh, KeepsTheTotalOfASeededLayer) {
  auto w = testsupport::MakeWorld();
  InitGrid(*w);
  for (int z : {5, 7}) {
    const double total = LayerSum(*w, z);
    for (int pass = 0; pass < 20; ++pass) RefreshGrid(*w, static_cast<int16_t>(z));
    EXPECT_EQ(LayerSum(*w, z), total) << "layer " << z;
  }
}

TEST(EnvGridRefresh, LayerOutsideTheGridChangesNothing) {
  auto w = testsupport::MakeWorld();
  InitGrid(*w);
  const std::vector<float> before = w->GridObj.cells;
  // Covers the first layer number past each end and both limits of int16_t.
  for (int16_t z : {int16_t{-1}, int16_t{11}, int16_t{32767}, int16_t{-32768}}) RefreshGrid(*w, z);
  EXPECT_EQ(w->GridObj.cells, before);
  // Layers 0 and 10 are part of the grid and spread like the others.
  w->GridObj.at(50, 40, 10) = 10;
  RefreshGrid(*w, 10);
  // Each of the four neighbours at 0 takes one unit from the 10.
  EXPECT_EQ(w->GridObj.at(50, 40, 10), 6);
}

// The field drawing refreshes the next layer on cycles that are multiples of 10.
TEST(EnvGridRefresh, RedrawTakesTheLayersInTurn) {
  auto w = testsupport::MakeWorld();
  for (int z = 1; z <= 9; ++z) w->GridObj.at(50, 40, z) = 10;
  struct Step {
    int32_t cycle;
    int16_t layer;  // GridLayer after the redraw
  };
  // Only the cycle number counts, not whether it grows: 31 does nothing and the 30 after it still
  // advances. After layer 9 the turn goes back to 1, so layers 0 and 10 are never reached this
  // way.
  const Step steps[] = {{-1, 0}, {0, 1},  {5, 1},  {10, 2}, {20, 3}, {31, 3}, {30, 4},
                        {40, 5}, {50, 6}, {60, 7}, {70, 8}, {80, 9}, {90, 1}, {100, 2}};
  for (const Step& s : steps) {
    w->CurSett.CycleCount = s.cycle;
    RefreshGridOnRedraw(*w);
    EXPECT_EQ(w->GridLayer, s.layer) << "cycle " << s.cycle;
  }
  // Layers 3..9 had one pass, layers 1 and 2 a second one.
  for (int z = 3; z <= 9; ++z) EXPECT_EQ(w->GridObj.at(50, 40, z), 6) << "layer " << z;
  // The first pass leaves a 6 beside 1s, a gap of 5, so the second pass must lower the peak again.
  for (int z = 1; z <= 2; ++z) EXPECT_LT(w->GridObj.at(50, 40, z), 6) << "layer " << z;
}

// ---- drawing ----

TEST(EnvGridDraw, SquaresCoverAllButTheLastColumnAndRow) {
  auto w = testsupport::MakeWorld();
  GridHost host;
  w->host = Host::Of(host);
  FillLayer(*w, 8, 0);
  // The cells that are never drawn are the only ones with a value, so a loop that ran one step too
  // far would show a lit square as well as a wrong count.
  for (int y = 0; y < kGridRows; ++y) w->GridObj.at(120, y, 8) = 200;
  for (int x = 0; x < kGridCols; ++x) w->GridObj.at(x, 90, 8) = 200;
  DrawGrid(*w, 8);
  ASSERT_EQ(host.squares.size(), 120u * 90u);
  const auto is = [](const Square& s, int32_t x1, int32_t y1) {
    return s.x1 == x1 && s.y1 == y1 && s.x2 == x1 + 100 && s.y2 == y1 + 100;
  };
  EXPECT_TRUE(is(host.squares[0], 0, 0));
  EXPECT_TRUE(is(host.squares[1], 0, 100));    // rows inner
  EXPECT_TRUE(is(host.squares[90], 100, 0));   // then the next column
  EXPECT_TRUE(is(host.squares.back(), 11900, 8900));
  for (const Square& s : host.squares) EXPECT_EQ(s.color, 0);  // column 120 and row 90 never show
}

// Layers 7 and 9 have fixed components, which is why their empty cells are not black: 125 in blue
// for layer 7, 100 in green and blue for layer 9.
TEST(EnvGridDraw, ColourOfEachLayer) {
  struct Case {
    int16_t z;
    int32_t lit;   // a cell of 200
    int32_t dark;  // a cell of 0
  };
  const Case cases[] = {
      {1, Rgb(200, 200, 0), 0},       {2, Rgb(200, 200, 200), 0}, {3, Rgb(0, 200, 200), 0},
      {4, Rgb(200, 0, 0), 0},         {5, Rgb(0, 0, 200), 0},     {6, Rgb(200, 0, 200), 0},
      {7, Rgb(200, 200, 125), Rgb(0, 0, 125)}, {8, Rgb(0, 200, 0), 0}, {9, Rgb(200, 100, 100), Rgb(0, 100, 100)},
  };
  for (const Case& c : cases) {
    auto w = testsupport::MakeWorld();
    GridHost host;
    w->host = Host::Of(host);
    w->GridObj.at(3, 4, c.z) = 200;
    DrawGrid(*w, c.z);
    ASSERT_EQ(host.squares.size(), 10800u);
    // Column 3, row 4 is square 3 * 90 + 4 = 274. It is the only lit cell, so square 0 gives the
    // dark colour.
    const Square& s = host.squares[3 * 90 + 4];
    EXPECT_EQ(s.x1, 300);
    EXPECT_EQ(s.y1, 400);
    EXPECT_EQ(s.color, c.lit) << "layer " << c.z;
    EXPECT_EQ(host.squares[0].color, c.dark) << "layer " << c.z;
  }
}

TEST(EnvGridDraw, CellValueBecomesAComponentInZeroTo255) {
  // Values are rounded to the nearest whole number with halves going to the even one (100.5 to
  // 100, 101.5 to 102), then held within 0 to 255. NaN has to be handled apart, as it fails every
  // ordered comparison.
  const std::pair<float, int32_t> cases[] = {
      {300, 255}, {255.4f, 255}, {100.5f, 100}, {101.5f, 102}, {-5, 0}, {kNaN, 0}, {kInf, 255}, {-kInf, 0},
  };
  for (const auto& [cell, v] : cases) {
    auto w = testsupport::MakeWorld();
    GridHost host;
    w->host = Host::Of(host);
    // Layer 2 shows the cell value in all three components, so one cell checks each of them.
    w->GridObj.at(0, 0, 2) = cell;
    DrawGrid(*w, 2);
    EXPECT_EQ(host.squares[0].color, Rgb(v, v, v)) << "cell " << cell;
  }
}

TEST(EnvGridDraw, UnknownLayerDrawsBlackSquares) {
  for (int16_t z : {int16_t{0}, int16_t{10}, int16_t{11}, int16_t{-1}, int16_t{32767}}) {
    auto w = testsupport::MakeWorld();
    GridHost host;
    w->host = Host::Of(host);
    // Layers 0 and 10 hold 200, so black here comes from the layer having no colour and not from
    // empty cells. The numbers outside the grid must still give the full set of squares.
    FillLayer(*w, 0, 200);
    FillLayer(*w, 10, 200);
    DrawGrid(*w, z);
    ASSERT_EQ(host.squares.size(), 10800u) << "layer " << z;
    for (const Square& s : host.squares) ASSERT_EQ(s.color, 0) << "layer " << z;
  }
}

// ---- field points to cells ----

TEST(EnvGridPoints, OnlyPointsInsideTheGridReachACell) {
  struct Case {
    double x, y;
    int gx, gy;  // -1: outside
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The upper bounds are exclusive: 12099.9 falls in column 120, but 12100 would be column 121.
  // -0.5 must be rejected although cutting off its fraction would give 0, and NaN, infinities and
  // 1e300 must be caught before conversion, since turning them into an int is undefined.
  const Case cases[] = {
      {150, 250, 1, 2},   {0, 0, 0, 0},         {99.99, 100, 0, 1}, {12099.9, 9099.9, 120, 90},
      {-0.5, 10, -1, -1}, {12100, 10, -1, -1},  {10, 9100, -1, -1}, {nan, 10, -1, -1},
      {10, nan, -1, -1},  {inf, 10, -1, -1},    {-inf, 10, -1, -1}, {1e300, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    auto w = testsupport::MakeWorld();
    InitGrid(*w);
    FillLayer(*w, 1, 0);
    ValueToGrid(*w, c.x, c.y, 1, 7);
    if (c.gx >= 0) {
      EXPECT_EQ(Gridx(c.x), c.gx);
      EXPECT_EQ(Gridy(c.y), c.gy);
      EXPECT_EQ(w->GridObj.at(c.gx, c.gy, 1), 7);
      EXPECT_EQ(Gridmat(*w, c.x, c.y, 1), 7);
    } else {
      EXPECT_EQ(Gridmat(*w, c.x, c.y, 1), 0);
    }
    // The layer sum also shows that a rejected point did not land in some other cell.
    EXPECT_EQ(LayerSum(*w, 1), c.gx >= 0 ? 7 : 0);
  }
  EXPECT_EQ(Gridx(-50), -1);
  EXPECT_EQ(Gridx(std::nan("")), -1);
}

TEST(EnvGridPoints, ValueToGridStopsAt255AndIgnoresBadInput) {
  auto w = testsupport::MakeWorld();
  w->GridObj.at(1, 2, 5) = 200;
  ValueToGrid(*w, 150, 250, 5, 100);
  EXPECT_EQ(w->GridObj.at(1, 2, 5), 255);
  // The amount is added to the capped value, 255 - 55 = 200; the 45 lost at the cap does not come
  // back.
  ValueToGrid(*w, 150, 250, 5, -55);
  EXPECT_EQ(w->GridObj.at(1, 2, 5), 200);
  const std::vector<float> before = w->GridObj.cells;
  ValueToGrid(*w, 150, 250, 5, kNaN);
  ValueToGrid(*w, 150, 250, 11, 1);
  ValueToGrid(*w, 150, 250, -1, 1);
  EXPECT_EQ(w->GridObj.cells, before);
  EXPECT_EQ(Gridmat(*w, 150, 250, 11), 0);
}

TEST(EnvGridMaterials, TableLookupsStayInBounds) {
  auto w = testsupport::MakeWorld();
  EXPECT_EQ(FindMat(*w, "*end*"), -1);
  EXPECT_EQ(FindMat(*w, "Oxygen"), -1);
  const float three[] = {9, 1, 2};
  // Copying starts at index 1, so the leading 9 is not stored, and indices past the end of the
  // input stay 0.
  SetMainMat(*w, three);  // shorter than 1..10: copies what there is
  EXPECT_EQ(w->GridObj.mats[0].props[1], 1);
  EXPECT_EQ(w->GridObj.mats[0].props[2], 2);
  EXPECT_EQ(w->GridObj.mats[0].props[3], 0);
  std::vector<float> many(20, 4.0f);
  SetMainMat(*w, many);
  // With 20 values only 1 to 10 are taken; index 0 is still untouched.
  EXPECT_EQ(w->GridObj.mats[0].props[0], 0);
  EXPECT_EQ(w->GridObj.mats[0].props[10], 4);
  EXPECT_EQ(GetMat(*w, 500, 500), 0);
}

// ---- the start and the loop ----

TEST(EnvGridRun, NewSimulationSeedsTheGridAndDrawsTheWasteLayer) {
  auto w = testsupport::MakeWorld();
  GridHost host;
  w->host = Host::Of(host);
  w->CurSett.SeedOn = -1;
  w->CurSett.SeedValue = 77;
  w->GridLayer = 4;  // the refresh order carries over from the last run
  FillLayer(*w, 1, 99);
  StartSimul(*w);
  // Exactly one layer's worth of squares, so the start draws a single layer once. Black squares
  // also mean that the old 99s were cleared before the drawing.
  ASSERT_EQ(host.squares.size(), 10800u);
  for (const Square& s : host.squares) ASSERT_EQ(s.color, 0);  // waste starts at 0: black
  EXPECT_EQ(LayerSum(*w, 1), 0);
  EXPECT_GE(w->GridObj.at(60, 45, gridlayer::Oxygen), 118);
  EXPECT_LE(w->GridObj.at(60, 45, gridlayer::Oxygen), 137);
  EXPECT_EQ(w->GridObj.at(60, 45, gridlayer::Temperature), 20);
  EXPECT_EQ(w->GridLayer, 4);

  // Same seed, same grid.
  const std::vector<float> first = w->GridObj.cells;
  // The second start runs over a used grid and must reseed the generator, or layers 5 to 8 would
  // get new draws.
  StartSimul(*w);
  EXPECT_EQ(w->GridObj.cells, first);
}

TEST(EnvGridRun, LoopRefreshesOnlyWhenTheFieldIsDrawn) {
  for (bool video : {false, true}) {
    SCOPED_TRACE(video ? "video on" : "video off");
    auto w = testsupport::MakeWorld();
    GridHost host;
    w->host = Host::Of(host);
    Session run(*w);
    StartSimul(*w);
    w->Active = true;  // an empty world pauses at its start; the loop is what is looked at here
    host.video = video;
    // Has to come after StartSimul, which resets the waste layer to 0.
    w->GridObj.at(50, 40, 1) = 10;
    SimLoopPass(run);  // cycle 0
    EXPECT_EQ(w->GridLayer, video ? 1 : 0);
    EXPECT_EQ(w->GridObj.at(50, 40, 1), video ? 6 : 10);
    for (int i = 0; i < 10; ++i) SimLoopPass(run);  // cycles 1..10
    // Of cycles 1 to 10 only cycle 10 is a multiple of 10, so the turn moves on by one layer; with
    // video off it never leaves 0.
    EXPECT_EQ(w->GridLayer, video ? 2 : 0);
  }
}

}  // namespace
