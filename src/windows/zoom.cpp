/*
 * Shrinks or grows the visible part of the field step by step while a button is held. The step
 * functions work on the FieldView they are given. ZoomHold takes the view from the field window,
 * runs one step on it and sets it back with a redraw.
 */
#include "windows/zoom.h"

#include "common/numeric.h"
#include "common/robot_rec.h"
#include "common/robot_table.h"
#include "windows/field_window.h"
#include "world/world_state.h"

bool ZoomInStep(World& w, FieldView& v) {
  if (!(static_cast<int64_t>(kRobotBox) * 10 < v.VisibleWidth)) return false;
  double cx, cy;
  // Slot 0 or a number outside the table counts as no selection. The centre is fixed before the
  // sizes change.
  if (w.FocusRob > 0 && w.FocusRob < kRobSlots) {
    cx = GetRobX(w, w.FocusRob);
    cy = GetRobY(w, w.FocusRob);
  } else {
    cx = v.ScaleLeft + v.VisibleWidth / 2.0;
    cy = v.ScaleTop + v.VisibleHeight / 2.0;
  }
  v.VisibleWidth = num::ToLong(v.VisibleWidth / 1.02);
  v.VisibleHeight = num::ToLong(v.VisibleHeight / 1.02);
  // The view may reach past the field's edge around a robot near it.
  v.ScaleHeight = v.VisibleHeight;
  v.ScaleWidth = v.VisibleWidth;
  v.ScaleTop = cy - v.ScaleHeight / 2;
  v.ScaleLeft = cx - v.ScaleWidth / 2;
  return true;
}

void ZoomOutStep(World& w, FieldView& v) {
  const int32_t fw = w.CurSett.FieldW, fh = w.CurSett.FieldH;
  const double cx = v.ScaleLeft + v.VisibleWidth / 2.0;
  const double cy = v.ScaleTop + v.VisibleHeight / 2.0;
  v.VisibleWidth = num::ToLong(v.VisibleWidth / 0.98);
  v.VisibleHeight = num::ToLong(v.VisibleHeight / 0.98);
  if (v.VisibleWidth > fw || v.VisibleHeight > fh) {
    v.VisibleWidth = fw;
    v.VisibleHeight = fh;
  }
  v.ScaleTop = cy - v.VisibleHeight / 2.0;
  v.ScaleLeft = cx - v.VisibleWidth / 2.0;
  // A view 10000 wide centred at 11100 in a field 16000 wide would end at 16100, so its left edge
  // moves from 6100 to 6000.
  if (v.ScaleLeft + v.VisibleWidth > fw) v.ScaleLeft = fw - v.VisibleWidth;
  if (v.ScaleTop + v.VisibleHeight > fh) v.ScaleTop = fh - v.VisibleHeight;
  if (v.ScaleLeft < 0) v.ScaleLeft = 0;
  if (v.ScaleTop < 0) v.ScaleTop = 0;
  v.ScaleHeight = v.VisibleHeight;
  v.ScaleWidth = v.VisibleWidth;
}

ZoomHold::ZoomHold(World& w, FieldWindow& field, QObject* parent) : QObject(parent), w_(w), field_(field) {
  repeat_.setInterval(kRepeatMs);
  connect(&repeat_, &QTimer::timeout, this, &ZoomHold::Step);
}

void ZoomHold::Press(bool zoomIn) {
  in_ = zoomIn;
  // A second press without a release can turn the direction but emits no second signal.
  if (!held_) {
    held_ = true;
    emit holdChanged(true);
  }
  Step();
  repeat_.start();
}

void ZoomHold::Release() {
  repeat_.stop();
  if (!held_) return;
  held_ = false;
  emit holdChanged(false);
}

void ZoomHold::Step() {
  FieldView v = field_.View();
  if (in_) {
    // At the closest zoom nothing is redrawn, though the timer runs on until Release.
    if (!ZoomInStep(w_, v)) return;
  } else {
    ZoomOutStep(w_, v);
  }
  field_.SetView(v);
  field_.RedrawAndSpreadGrid();
}
