// What the mouse does on the field: picking the robot under the pointer, focus and
// highlights, dragging a robot, panning a zoomed view, inserting a robot of the chosen
// species, feeding points to the wall tool, and the wall blocks themselves. No window
// code: the field window translates its events into these calls, and whatever the
// windows must do in answer goes through FieldMouseUi.
#pragma once
#include <cstdint>
#include <string>

#include "common/field_view.h"

struct World;

// The robot slot whose centre is nearest to (px, py) and closer than 120 units on
// each axis (so within 100 in practice: the best distance starts at 10000); 0 when
// none. Among equal distances the first in the robot list's main order wins.
int16_t RobAtPoint(const World& w, float px, float py);
// highlighted := false for slots 1..TopSlot.
void ClearHighlights(World& w);
// highlighted := false for every slot (the toolbar's unfocus).
void unfocus(World& w);
// One wall block with its top-left at (x, y): a fixed white robot with an empty DNA.
// Returns its slot, 0 when the robot table is full.
int16_t CreaMuro(World& w, int32_t x, int32_t y);
// The species slot named by the main window's species choice: the first slot from 0
// whose dnafile equals it; -1 when the list ends (an empty dnafile or slot 50) first.
int16_t SpeciesSlotNamed(const World& w, const std::string& name);

// Mouse buttons, as a bit set.
enum MouseButtons : unsigned { kNoButton = 0, kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

// What the windows around the field must do in answer to the mouse.
class FieldMouseUi {
 public:
  virtual ~FieldMouseUi() = default;
  virtual void Redraw() {}                     // repaint the whole field
  virtual void Refresh() {}                    // show the field image as it stands
  virtual void OpenPopup(int /*slot*/) {}      // the robot menu, at the pointer; returns when closed
  virtual void StorePoint(int32_t /*x*/, int32_t /*y*/) {}  // the wall tool's storepoints
  virtual void HideLog() {}                    // the log window
  // The robot details window goes and the gene activity window is blanked (no focus).
  virtual void HideDetails() {}
  // The robot details window shows robot slot (made visible, DNA refreshed, in front, filled).
  virtual void ShowDetails(int /*slot*/) {}
  virtual void FocusChanged(int /*slot*/) {}   // FocusRob has a new value
  virtual void ViewChanged() {}                // the view's origin moved
};

// The main window's and the wall tool's state that the mouse reads.
struct FieldMouseContext {
  bool insrob = false;         // insertion mode
  std::string species;         // the text of the species choice
  bool tracing = false;        // the wall tool is tracing a path (its stat is 1)
};

// The field window's own mouse state.
struct FieldMouse {
  int32_t PanAnchorX = 0;  // field point under the pointer at the last move with no button held
  int32_t PanAnchorY = 0;
  bool Panning = false;    // a left press on empty ground started panning

  // Events, with the point in field units (the view's origin already added).
  void Press(World& w, FieldMouseUi& ui, const FieldMouseContext& ctx, unsigned button, double x, double y);
  void Move(World& w, FieldMouseUi& ui, const FieldMouseContext& ctx, FieldView& view, unsigned buttons,
            double x, double y);
  void Release(World& w, FieldMouseUi& ui, unsigned button);
  void Click(World& w, FieldMouseUi& ui, const FieldMouseContext& ctx);
  void DoubleClick(World& w, FieldMouseUi& ui, const FieldMouseContext& ctx);
};

// Moves robot n so that its top-left is at (x, y), keeping the neighbour index's
// copies, the x-index's order and the robot list's x order true. Its velocity is
// left as it was.
void PlaceRobot(World& w, int n, int32_t x, int32_t y);
