/*
 * Turns mouse events, given in field units, into changes of focus, highlights, view origin and
 * robot position. Press finds the robot under the pointer and sets the focus or starts panning;
 * Move then acts on that state, and Release ends both panning and holding. Click and DoubleClick
 * receive no point of their own, so they look up the robot at the pan anchor, which Move updates
 * while no button is held. The focused and held robots are kept in the World, the pan state in
 * FieldMouse.
 */
#include "control/field_mouse.h"

#include <algorithm>
#include <cmath>

#include "common/numeric.h"
#include "common/robot_table.h"
#include "world/vegetables.h"
#include "world/world_state.h"

namespace {

// The centre of a robot's box lies 60 units right of and below its x, y.
constexpr double kHalfBox = 60;

// A point from the window in whole field units; a NaN or infinity gives 0.
int32_t Whole(double v) { return num::ToLong(num::Finite(v)); }

}  // namespace

// A robot at (1000, 2000) has its centre at (1060, 2060); a point at (1090, 2100) is 30 and 40
// away, so its squared distance of 2500 beats the starting 10000 and it is picked. At 90 and 90
// the sum is 16200 and the robot is missed. A NaN coordinate fails the comparisons and gives 0.
int16_t RobAtPoint(const World& w, float px, float py) {
  double best = 10000;
  int16_t result = 0;
  const list& l = w.RobList;
  for (int32_t nd = l.firstrob(); nd != list::last; nd = l.nextnode(nd)) {
    const int n = l.robn(nd);
    if (!IsRobotSlot(n)) continue;
    const RobotRec& r = w.rob[n];
    const double dx = std::fabs(r.x + kHalfBox - px);
    const double dy = std::fabs(r.y + kHalfBox - py);
    if (dx < 120 && dy < 120) {
      const double d2 = dx * dx + dy * dy;
      if (d2 < best && r.inuse != 0) {
        result = static_cast<int16_t>(n);
        best = d2;
      }
    }
  }
  return result;
}

void ClearHighlights(World& w) {
  const int top = std::clamp<int>(w.TopSlot, 0, kMaxRobs);
  for (int t = 1; t <= top; ++t) w.rob[t].highlighted = 0;
}

void unfocus(World& w) {
  for (int t = 1; t <= kMaxRobs; ++t) w.rob[t].highlighted = 0;
}

int16_t CreaMuro(World& w, int32_t x, int32_t y) {
  const int16_t n = FreeRobSlot(w);
  if (n == 0) return 0;  // the table is full: no wall
  RobotRec& r = w.rob[n];
  r.specfile = "Wall";
  r.inuse = num::kTrue;
  r.wall = num::kTrue;
  r.fixed = num::kTrue;
  w.Index.Move(n, x, y);
  r.startx = x;
  r.starty = y;
  r.nrg = 1;
  r.robcol = 0xFFFFFF;
  r.condcount = 0;
  r.mem.fill(0);
  // Unit 0 is the number 0 and the ten units after it are end units.
  r.dna.assign(11, kEndUnit);
  r.dna[0] = DnaUnit{dk::number, 0};
  for (int i = 0; i <= 10; ++i) r.cmdcounts[i] = 0;
  for (int i = 0; i <= 12; ++i) r.Skin[i] = 0;
  // The list takes the wall in by its x, after the record and the index have been given the
  // position.
  w.RobList.addrobot(n, x);
  return n;
}

int16_t SpeciesSlotNamed(const World& w, const std::string& name) {
  const auto& sp = w.CurSett.Species;
  for (int s = 0; s < kSpeciesSlots; ++s) {
    // Testing for the empty entry first means that an empty name matches nothing, and that species
    // stored after a gap are not found.
    if (sp[s].dnafile.empty()) return -1;
    if (sp[s].dnafile == name) return static_cast<int16_t>(s);
  }
  return -1;
}

// Move a listed robot through here rather than by writing x and y in its record, or the orders
// sorted by x go stale. Slots outside the table are ignored.
void PlaceRobot(World& w, int n, int32_t x, int32_t y) {
  if (!IsRobotSlot(n)) return;
  w.Index.Move(n, x, y);
  w.Index.KeepOrder(n);
  w.RobList.stay(w.RobList.searchrob(static_cast<int16_t>(n)), x);
}

void FieldMouse::Press(World& w, FieldMouseUi& ui, const FieldMouseContext& ctx, unsigned button, double x,
                       double y) {
  const int16_t r = RobAtPoint(w, static_cast<float>(x), static_cast<float>(y));
  // A right press sets the focus even while tracing, and to 0 on empty ground. The menu returns
  // when it is closed, and the steps below go on with the same r.
  if (button == kRightButton) {
    w.FocusRob = r;
    ui.FocusChanged(r);
    if (r > 0) ui.OpenPopup(r);
  }
  if (!ctx.tracing && r > 0) {
    w.FocusRob = r;
    ui.FocusChanged(r);
    // Pressing a robot that is already highlighted keeps the whole highlighted group; pressing
    // another one drops it.
    if (w.rob[r].highlighted == 0) ClearHighlights(w);
  } else if (ctx.tracing) {
    ui.StorePoint(Whole(x), Whole(y));
  }
  if (button == kLeftButton && r == 0) {
    if (ctx.insrob) {
      int16_t s = SpeciesSlotNamed(w, ctx.species);
      // A choice that names no species inserts nothing. The user's insert reads the
      // species' file as it is now, which the user may have edited since the start.
      if (s >= 0)
        AddSpeciesRobot(w, s, static_cast<float>(x - kHalfBox), static_cast<float>(y - kHalfBox), true);
    } else {
      Panning = true;
    }
  }
  if (!ctx.tracing) ui.Redraw();
}

void FieldMouse::Move(World& w, FieldMouseUi& ui, const FieldMouseContext& ctx, FieldView& view,
                      unsigned buttons, double x, double y) {
  view.VisibleHeight = num::FloorLong(view.ScaleHeight);
  // With a button down the anchor stands still, so it marks where the press began.
  if (buttons == kNoButton) {
    PanAnchorX = Whole(x);
    PanAnchorY = Whole(y);
  }
  const bool left = (buttons & kLeftButton) != 0;
  if (left && !ctx.insrob && Panning) {
    // y already includes the view's origin. With anchor 500 and origin 200, a pointer at 480 gives
    // origin 220; the same spot on screen then reads 500, which gives 220 again, so the view stays
    // steady under a still pointer.
    int64_t top = Whole(PanAnchorY + view.ScaleTop - y);
    int64_t lft = Whole(PanAnchorX + view.ScaleLeft - x);
    if (top < 0) {
      // Resetting the anchor at the edge lets a reversed drag take effect at once. At origin 0 and
      // anchor 500, a pointer at 530 makes the anchor 530, and moving back to 520 scrolls by 10
      // straight away.
      PanAnchorY = Whole(y);
      top = 0;
    }
    if (lft < 0) {
      PanAnchorX = Whole(x);
      lft = 0;
    }
    // The far edge stops the view as well: a field 6000 high with 2000 visible lets the origin
    // reach 4000. The 64-bit type keeps the subtraction from overflowing.
    view.ScaleTop = static_cast<double>(std::min<int64_t>(int64_t{w.CurSett.FieldH} - view.VisibleHeight, top));
    view.ScaleLeft = static_cast<double>(std::min<int64_t>(int64_t{w.CurSett.FieldW} - view.VisibleWidth, lft));
    ui.ViewChanged();
    ui.Refresh();
    ui.Redraw();
    ui.Refresh();
    w.host.loop->YieldToUserInterface();
  }
  // The slot is checked again on each move, because the focused robot may have gone since the
  // press.
  if (left && w.FocusRob > 0 && w.FocusRob <= kMaxRobs && w.rob[w.FocusRob].inuse != 0) {
    // The robot keeps its velocity while it is held; motion leaves it in place.
    w.HeldRob = w.FocusRob;
    PlaceRobot(w, w.FocusRob, Whole(x - kHalfBox), Whole(y - kHalfBox));
    if (!w.Active) ui.Redraw();
    w.host.loop->YieldToUserInterface();
  }
}

void FieldMouse::Release(World& w, FieldMouseUi& /*ui*/, unsigned /*button*/) {
  Panning = false;
  w.HeldRob = 0;
}

void FieldMouse::Click(World& w, FieldMouseUi& ui, const FieldMouseContext& ctx) {
  ui.HideLog();
  const int16_t r = RobAtPoint(w, static_cast<float>(PanAnchorX), static_cast<float>(PanAnchorY));
  if (ctx.tracing || r > 0) return;
  ui.HideDetails();
  w.FocusRob = 0;
  ui.FocusChanged(0);
}

void FieldMouse::DoubleClick(World& w, FieldMouseUi& ui, const FieldMouseContext& ctx) {
  const int16_t r = RobAtPoint(w, static_cast<float>(PanAnchorX), static_cast<float>(PanAnchorY));
  // While tracing, a double click drops the focus even over a robot and stores the anchor as a
  // point of the wall.
  if (ctx.tracing || r <= 0) {
    ui.HideDetails();
    w.FocusRob = 0;
    ui.FocusChanged(0);
    if (ctx.tracing) ui.StorePoint(PanAnchorX, PanAnchorY);
    return;
  }
  w.FocusRob = r;
  ui.FocusChanged(r);
  if (w.rob[r].highlighted == 0) ClearHighlights(w);
  ui.ShowDetails(r);
}
