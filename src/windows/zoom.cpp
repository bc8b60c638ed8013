#include "windows/zoom.h"

#include "common/numeric.h"
#include "common/robot_rec.h"
#include "common/robot_table.h"
#include "windows/field_window.h"
#include "world/world_state.h"

bool ZoomInStep(World& w, FieldView& v) {
  if (!(static_cast<int64_t>(w.BoxSize) * 10 < w.visiblew)) return false;
  double cx, cy;
  if (w.FocusRob > 0 && w.FocusRob < kRobSlots) {
    cx = GetRobX(w, w.FocusRob);
    cy = GetRobY(w, w.FocusRob);
  } else {
    cx = v.ScaleLeft + w.visiblew / 2.0;
    cy = v.ScaleTop + w.visibleh / 2.0;
  }
  w.visiblew = num::ToLong(w.visiblew / 1.02);
  w.visibleh = num::ToLong(w.visibleh / 1.02);
  // The view may reach past the field's edge around a robot near it.
  v.ScaleHeight = w.visibleh;
  v.ScaleWidth = w.visiblew;
  v.ScaleTop = cy - v.ScaleHeight / 2;
  v.ScaleLeft = cx - v.ScaleWidth / 2;
  return true;
}

void ZoomOutStep(World& w, FieldView& v) {
  const int32_t fw = w.CurSett.FieldW, fh = w.CurSett.FieldH;
  const double cx = v.ScaleLeft + w.visiblew / 2.0;
  const double cy = v.ScaleTop + w.visibleh / 2.0;
  w.visiblew = num::ToLong(w.visiblew / 0.98);
  w.visibleh = num::ToLong(w.visibleh / 0.98);
  if (w.visiblew > fw || w.visibleh > fh) {
    w.visiblew = fw;
    w.visibleh = fh;
  }
  v.ScaleTop = cy - w.visibleh / 2.0;
  v.ScaleLeft = cx - w.visiblew / 2.0;
  if (v.ScaleLeft + w.visiblew > fw) v.ScaleLeft = fw - w.visiblew;
  if (v.ScaleTop + w.visibleh > fh) v.ScaleTop = fh - w.visibleh;
  if (v.ScaleLeft < 0) v.ScaleLeft = 0;
  if (v.ScaleTop < 0) v.ScaleTop = 0;
  v.ScaleHeight = w.visibleh;
  v.ScaleWidth = w.visiblew;
}

ZoomHold::ZoomHold(World& w, FieldWindow& field, QObject* parent) : QObject(parent), w_(w), field_(field) {
  repeat_.setInterval(kRepeatMs);
  connect(&repeat_, &QTimer::timeout, this, &ZoomHold::Step);
}

void ZoomHold::Press(bool zoomIn) {
  in_ = zoomIn;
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
    if (!ZoomInStep(w_, v)) return;
  } else {
    ZoomOutStep(w_, v);
  }
  field_.SetView(v);
  field_.RedrawAndSpreadGrid();
}
