#include "control/field_mouse.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "common/robot_table.h"
#include "dna/sysvar_table.h"
#include "support/test_support.h"
#include "world/world_state.h"

namespace {

// Records what the mouse work asked of the windows, in order.
class RecordingUi : public FieldMouseUi {
 public:
  std::vector<std::string> calls;
  std::vector<std::pair<int32_t, int32_t>> points;
  void Redraw() override { calls.push_back("Redraw"); }
  void Refresh() override { calls.push_back("Refresh"); }
  void OpenPopup(int slot) override { calls.push_back("Popup " + std::to_string(slot)); }
  void StorePoint(int32_t x, int32_t y) override {
    calls.push_back("StorePoint");
    points.emplace_back(x, y);
  }
  void HideLog() override { calls.push_back("HideLog"); }
  void HideDetails() override { calls.push_back("HideDetails"); }
  void ShowDetails(int slot) override { calls.push_back("ShowDetails " + std::to_string(slot)); }
  bool Saw(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
};

class FieldMouseTest : public ::testing::Test {
 protected:
  std::unique_ptr<World> wp = testsupport::MakeWorld();
  World& w = *wp;
  testsupport::RecordingHost host;
  RecordingUi ui;
  FieldMouse mouse;
  FieldMouseContext ctx;
  FieldView view{0, 0, 16000, 12000, 16000, 12000};

  void SetUp() override { w.host = Host::Of(host); }

  // A live robot with its box's top-left at (x, y).
  int Add(int32_t x, int32_t y, float body = 1000) {
    const int n = FreeRobSlot(w);
    RobotRec& r = w.rob[n];
    r.inuse = -1;
    w.Index.Move(n, x, y);
    r.body = body;
    w.RobList.addrobot(static_cast<int16_t>(n), x);
    return n;
  }

  // The slots of the list's x chain, in order.
  std::vector<int> XOrder() const {
    std::vector<int> v;
    for (int32_t nd = w.RobList.firstorder(); nd != list::last; nd = w.RobList.nextorder(nd))
      v.push_back(w.RobList.robn(nd));
    return v;
  }
};

// ---- picking ----

TEST_F(FieldMouseTest, RobAtPointTakesTheNearestCentreCloserThanAHundredUnits) {
  const int a = Add(1000, 1000);  // centre 1060, 1060
  const int b = Add(1100, 1000);  // centre 1160, 1060
  const int big = Add(5000, 5000, 30000);  // drawn far larger than its pick area
  struct Case {
    float x, y;
    int want;
  } cases[] = {
      {1060, 1060, a},
      {1100, 1060, a},   // 40 from a, 60 from b
      {1120, 1060, b},   // 60 from a, 40 from b
      {1110, 1060, a},   // equal distance: the first in the list
      {1060, 1159, a},   // 99 below the centre
      {1060, 1160, 0},   // 100 below: best starts at 10000, not below it
      {990, 990, a},     // 70 and 70: 9800
      {5060, 5160, 0},   // inside the big robot's circle, 100 from its centre
      {5060, 5060, big},
      {-500, -500, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RobAtPoint(w, c.x, c.y), c.want) << c.x << "," << c.y;

  // A slot that is not in use is never picked, even when listed.
  w.rob[a].inuse = 0;
  EXPECT_EQ(RobAtPoint(w, 1110, 1060), b);
}

TEST_F(FieldMouseTest, RightPressFocusesAndOpensTheMenuOnlyOnARobot) {
  const int a = Add(1000, 1000);
  mouse.Press(w, ui, ctx, kRightButton, 1060, 1060);
  EXPECT_EQ(w.FocusRob, a);
  EXPECT_TRUE(ui.Saw("Popup " + std::to_string(a)));
  EXPECT_EQ(ui.calls.back(), "Redraw");

  ui.calls.clear();
  mouse.Press(w, ui, ctx, kRightButton, 8000, 8000);
  EXPECT_EQ(w.FocusRob, 0);
  for (const auto& c : ui.calls) EXPECT_EQ(c.rfind("Popup", 0), std::string::npos);
  EXPECT_FALSE(mouse.Panning);  // only a left press pans
}

TEST_F(FieldMouseTest, PressOnARobotKeepsHighlightsOnlyWhenItIsHighlighted) {
  const int a = Add(1000, 1000);
  const int b = Add(3000, 1000);
  w.rob[b].highlighted = -1;
  mouse.Press(w, ui, ctx, kLeftButton, 3060, 1060);
  EXPECT_EQ(w.FocusRob, b);
  EXPECT_NE(w.rob[b].highlighted, 0);

  mouse.Press(w, ui, ctx, kLeftButton, 1060, 1060);
  EXPECT_EQ(w.FocusRob, a);
  EXPECT_EQ(w.rob[b].highlighted, 0);
  EXPECT_FALSE(mouse.Panning);
}

TEST_F(FieldMouseTest, WhileTracingAWallPressesFeedThePathAndDoNotRedraw) {
  const int a = Add(1000, 1000);
  ctx.tracing = true;
  mouse.Press(w, ui, ctx, kLeftButton, 1060.4, 1060.6);
  EXPECT_EQ(w.FocusRob, 0);  // the robot under the point is not focused
  ASSERT_EQ(ui.points.size(), 1u);
  EXPECT_EQ(ui.points[0], std::make_pair(1060, 1061));
  EXPECT_FALSE(ui.Saw("Redraw"));
  (void)a;
}

// ---- inserting ----

TEST_F(FieldMouseTest, LeftPressOnEmptyGroundInsertsTheChosenSpecies) {
  ASSERT_TRUE(ReadSysvarFile(w));
  for (int i : {0, 1}) {
    SpeciesRec& sp = w.CurSett.Species[i];
    sp.dnadir = testsupport::TestData("vegetables");
    sp.dnafile = i == 0 ? "Other.txt" : "Sprout.txt";
    sp.SpecColor = 0x00AA00 + i;
  }
  ctx.insrob = true;
  ctx.species = "Sprout.txt";
  EXPECT_EQ(SpeciesSlotNamed(w, "Sprout.txt"), 1);

  mouse.Press(w, ui, ctx, kLeftButton, 2060, 3060);
  ASSERT_EQ(w.RobList.count(), 1);
  const int n = w.RobList.robn(w.RobList.firstrob());
  EXPECT_EQ(w.rob[n].x, 2000);  // the centre under the pointer
  EXPECT_EQ(w.rob[n].y, 3000);
  EXPECT_EQ(w.rob[n].robcol, 0x00AA01);
  EXPECT_FALSE(mouse.Panning);

  // A press on the new robot picks it instead of inserting another.
  mouse.Press(w, ui, ctx, kLeftButton, 2060, 3060);
  EXPECT_EQ(w.RobList.count(), 1);
  EXPECT_EQ(w.FocusRob, n);
}

TEST_F(FieldMouseTest, AChoiceThatNamesNoSpeciesInsertsNothing) {
  // A full list whose last slot does not match either: the search ends there.
  for (int i = 0; i < kSpeciesSlots; ++i) {
    w.CurSett.Species[i].dnadir = testsupport::TestData("vegetables");
    w.CurSett.Species[i].dnafile = "Sprout.txt";
  }
  ctx.insrob = true;
  for (const std::string name : {"Missing.txt", ""}) {
    ctx.species = name;
    EXPECT_EQ(SpeciesSlotNamed(w, name), -1);
    mouse.Press(w, ui, ctx, kLeftButton, 2060, 3060);
    EXPECT_EQ(w.RobList.count(), 0) << name;
  }
  // The list ends at the first empty slot.
  w.CurSett.Species[3].dnafile.clear();
  EXPECT_EQ(SpeciesSlotNamed(w, ""), -1);
  w.CurSett.Species[4].dnafile = "Late.txt";
  EXPECT_EQ(SpeciesSlotNamed(w, "Late.txt"), -1);
}

// ---- dragging ----

TEST_F(FieldMouseTest, DraggingMovesTheFocusedRobotAndKeepsItsPositionsTrue) {
  const int a = Add(1000, 1000);
  const int b = Add(3000, 1000);
  w.rob[a].vx = 7;
  mouse.Press(w, ui, ctx, kLeftButton, 1060, 1060);
  ASSERT_EQ(w.FocusRob, a);
  ui.calls.clear();

  mouse.Move(w, ui, ctx, view, kLeftButton, 5000.4, 2000.6);
  EXPECT_EQ(w.rob[a].x, 4940);
  EXPECT_EQ(w.rob[a].y, 1941);
  EXPECT_EQ(w.Index.Pos(a).x, 4940);
  EXPECT_EQ(w.Index.Pos(a).y, 1941);
  EXPECT_EQ(XOrder(), (std::vector<int>{b, a}));
  EXPECT_EQ(w.HeldRob, a);
  EXPECT_FLOAT_EQ(w.rob[a].vx, 7);  // the robot keeps its velocity
  EXPECT_FALSE(ui.Saw("Redraw"));   // a running world redraws on its own
  EXPECT_EQ(host.yields, 1);

  w.Active = false;
  mouse.Move(w, ui, ctx, view, kLeftButton, 200, 200);
  EXPECT_EQ(w.rob[a].x, 140);
  EXPECT_EQ(XOrder(), (std::vector<int>{a, b}));
  EXPECT_TRUE(ui.Saw("Redraw"));

  mouse.Release(w, ui, kLeftButton);
  EXPECT_EQ(w.HeldRob, 0);
  // With no button held the robot stays and the anchor follows the pointer.
  mouse.Move(w, ui, ctx, view, kNoButton, 900.5, 901.5);
  EXPECT_EQ(w.rob[a].x, 140);
  EXPECT_EQ(mouse.PanAnchorX, 900);
  EXPECT_EQ(mouse.PanAnchorY, 902);
}

TEST_F(FieldMouseTest, AFocusedRobotThatIsGoneIsNotDragged) {
  const int a = Add(1000, 1000);
  w.FocusRob = static_cast<int16_t>(a);
  w.rob[a].inuse = 0;
  mouse.Move(w, ui, ctx, view, kLeftButton, 5000, 5000);
  EXPECT_EQ(w.rob[a].x, 1000);
  EXPECT_EQ(w.HeldRob, 0);
}

// ---- panning ----

TEST_F(FieldMouseTest, PanningKeepsTheGrabbedPointUnderThePointerWithinTheField) {
  view = {2000, 2000, 4000, 3000, 4000, 3000};
  struct Case {
    double fromX, fromY, toX, toY;  // pointer in field units before and after the move
    double left, top;               // the view's origin after it
  } cases[] = {
      {3000, 3000, 2500, 2800, 2500, 2200},   // drag left and up: the view moves right and down
      {3000, 3000, 3500, 3100, 1500, 1900},
      {3000, 3000, 6000, 6000, 0, 0},          // stops at the left and top edges
      {3000, 3000, -20000, -20000, 12000, 9000},  // and where the view meets the far edges
  };
  for (const Case& c : cases) {
    view.ScaleLeft = 2000;
    view.ScaleTop = 2000;
    mouse.Move(w, ui, ctx, view, kNoButton, c.fromX, c.fromY);
    mouse.Press(w, ui, ctx, kLeftButton, c.fromX, c.fromY);
    ASSERT_TRUE(mouse.Panning);
    mouse.Move(w, ui, ctx, view, kLeftButton, c.toX, c.toY);
    EXPECT_DOUBLE_EQ(view.ScaleLeft, c.left) << c.toX;
    EXPECT_DOUBLE_EQ(view.ScaleTop, c.top) << c.toY;
    mouse.Release(w, ui, kLeftButton);
    EXPECT_FALSE(mouse.Panning);
  }
  EXPECT_EQ(view.VisibleHeight, 3000);
}

TEST_F(FieldMouseTest, PanningPastTheEdgeMovesTheGrip) {
  view = {0, 0, 4000, 3000, 4000, 3000};
  mouse.Move(w, ui, ctx, view, kNoButton, 1000, 1000);
  mouse.Press(w, ui, ctx, kLeftButton, 1000, 1000);
  mouse.Move(w, ui, ctx, view, kLeftButton, 1500, 1200);  // beyond the top-left: the grip follows
  EXPECT_EQ(mouse.PanAnchorX, 1500);
  EXPECT_EQ(mouse.PanAnchorY, 1200);
  mouse.Move(w, ui, ctx, view, kLeftButton, 1000, 1000);  // back: the view moves at once
  EXPECT_DOUBLE_EQ(view.ScaleLeft, 500);
  EXPECT_DOUBLE_EQ(view.ScaleTop, 200);
  // Refresh, redraw and refresh again for each step of the pan.
  EXPECT_GE(std::count(ui.calls.begin(), ui.calls.end(), "Refresh"), 4);
}

TEST_F(FieldMouseTest, InsertionModeDoesNotPan) {
  ctx.insrob = true;
  ctx.species = "Nothing.txt";
  mouse.Press(w, ui, ctx, kLeftButton, 1000, 1000);
  EXPECT_FALSE(mouse.Panning);
}

TEST_F(FieldMouseTest, ALeftDragOnEmptyGroundPansAndDragsTheFocusedRobotThenClearsTheFocus) {
  const int a = Add(1000, 1000);
  w.FocusRob = static_cast<int16_t>(a);
  view = {2000, 2000, 4000, 3000, 4000, 3000};
  mouse.Move(w, ui, ctx, view, kNoButton, 4000, 4000);
  mouse.Press(w, ui, ctx, kLeftButton, 4000, 4000);
  EXPECT_TRUE(mouse.Panning);
  EXPECT_EQ(w.FocusRob, a);
  mouse.Move(w, ui, ctx, view, kLeftButton, 3000, 3000);
  EXPECT_DOUBLE_EQ(view.ScaleLeft, 3000);
  EXPECT_EQ(w.rob[a].x, 2940);
  mouse.Release(w, ui, kLeftButton);
  mouse.Click(w, ui, ctx);  // at the anchor, where the press was: empty ground
  EXPECT_EQ(w.FocusRob, 0);
}

// ---- clicks ----

TEST_F(FieldMouseTest, ClicksAndDoubleClicksActAtTheAnchor) {
  const int a = Add(1000, 1000);
  struct Case {
    const char* name;
    bool dbl, tracing;
    double x, y;  // the anchor
    int focus;    // FocusRob after
    std::vector<std::string> calls;
  } cases[] = {
      {"click on a robot", false, false, 1060, 1060, a, {"HideLog"}},
      {"click on empty ground", false, false, 5000, 5000, 0, {"HideLog", "HideDetails"}},
      {"click while tracing", false, true, 5000, 5000, a, {"HideLog"}},
      {"double click on a robot", true, false, 1060, 1060, a, {"ShowDetails " + std::to_string(a)}},
      {"double click on empty ground", true, false, 5000, 5000, 0, {"HideDetails"}},
      {"double click while tracing", true, true, 1060, 1060, 0, {"HideDetails", "StorePoint"}},
  };
  for (const Case& c : cases) {
    w.FocusRob = static_cast<int16_t>(a);
    ui.calls.clear();
    ui.points.clear();
    ctx.tracing = c.tracing;
    mouse.Move(w, ui, ctx, view, kNoButton, c.x, c.y);
    if (c.dbl) {
      mouse.DoubleClick(w, ui, ctx);
    } else {
      mouse.Click(w, ui, ctx);
    }
    EXPECT_EQ(w.FocusRob, c.focus) << c.name;
    EXPECT_EQ(ui.calls, c.calls) << c.name;
    if (c.tracing && c.dbl) {
      ASSERT_EQ(ui.points.size(), 1u);
      EXPECT_EQ(ui.points[0], std::make_pair(1060, 1060));
    }
  }
}

TEST_F(FieldMouseTest, DoubleClickOnAnUnhighlightedRobotClearsHighlights) {
  const int a = Add(1000, 1000);
  const int b = Add(3000, 1000);
  w.rob[b].highlighted = -1;
  mouse.Move(w, ui, ctx, view, kNoButton, 1060, 1060);
  mouse.DoubleClick(w, ui, ctx);
  EXPECT_EQ(w.FocusRob, a);
  EXPECT_EQ(w.rob[b].highlighted, 0);
}

TEST_F(FieldMouseTest, HighlightsAreClearedUpToTopSlotOrEverywhere) {
  Add(1000, 1000);
  w.rob[1].highlighted = -1;
  w.rob[kMaxRobs].highlighted = -1;
  ClearHighlights(w);
  EXPECT_EQ(w.rob[1].highlighted, 0);
  EXPECT_NE(w.rob[kMaxRobs].highlighted, 0);
  unfocus(w);
  EXPECT_EQ(w.rob[kMaxRobs].highlighted, 0);
}

// ---- walls ----

TEST_F(FieldMouseTest, CreaMuroMakesAFixedWhiteBlockWithAnEmptyDna) {
  const int n = CreaMuro(w, 700, 900);
  ASSERT_GT(n, 0);
  const RobotRec& r = w.rob[n];
  EXPECT_EQ(r.specfile, "Wall");
  EXPECT_NE(r.inuse, 0);
  EXPECT_NE(r.wall, 0);
  EXPECT_NE(r.fixed, 0);
  EXPECT_EQ(r.x, 700);
  EXPECT_EQ(r.y, 900);
  EXPECT_EQ(r.startx, 700);
  EXPECT_EQ(r.starty, 900);
  EXPECT_FLOAT_EQ(r.nrg, 1);
  EXPECT_EQ(r.robcol, 0xFFFFFF);
  EXPECT_EQ(r.shape, 0);
  ASSERT_EQ(r.dna.size(), 11u);
  EXPECT_EQ(r.dna[0], (DnaUnit{dk::number, 0}));
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(r.dna[i], kEndUnit);
  EXPECT_EQ(w.Index.Pos(n).x, 700);
  EXPECT_EQ(w.RobList.searchrob(static_cast<int16_t>(n)), n);
  EXPECT_EQ(RobAtPoint(w, 760, 960), n);

  // Twice at the same point: two walls on top of each other.
  const int m = CreaMuro(w, 700, 900);
  EXPECT_NE(m, n);
  EXPECT_EQ(w.RobList.count(), 2);
}

TEST_F(FieldMouseTest, CreaMuroOnAFullTableMakesNothing) {
  for (int i = 1; i <= kMaxRobs; ++i) w.rob[i].inuse = -1;
  w.TopSlot = kMaxRobs;
  EXPECT_EQ(CreaMuro(w, 0, 0), 0);
  EXPECT_EQ(w.RobList.count(), 0);
}

}  // namespace
