// The zoom buttons: while one is held the visible part of the field shrinks or grows
// by 2 % a step. The steps are plain functions over the world and the view; the
// hold is a repeating timer, so the event loop never nests.
#pragma once
#include <QObject>
#include <QTimer>

#include "common/field_view.h"

struct World;
class FieldWindow;

// One step in: the view shrinks by 1.02 around the selected robot (or the view's
// centre when none is selected). Only while more than ten robot boxes (1200 units)
// show across; false when the step changed nothing.
bool ZoomInStep(World& w, FieldView& v);
// One step out: the view grows by 1.02 around its centre, at most to the whole field,
// and is kept inside the field.
void ZoomOutStep(World& w, FieldView& v);

// Holding a zoom button: a step at the press, then one every kRepeatMs until the release.
class ZoomHold : public QObject {
  Q_OBJECT
 public:
  static constexpr int kRepeatMs = 20;

  ZoomHold(World& w, FieldWindow& field, QObject* parent = nullptr);

  void Press(bool zoomIn);
  void Release();
  bool Held() const { return held_; }
  // One step in the held direction, with the redraw.
  void Step();

 signals:
  void holdChanged(bool held);

 private:
  World& w_;
  FieldWindow& field_;
  QTimer repeat_;
  bool held_ = false;
  bool in_ = true;
};
