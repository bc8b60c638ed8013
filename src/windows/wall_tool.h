// The wall tool ("Walls"): while it is open the world is paused; the user traces a
// path of clicks on the field and lays walls along it.
#pragma once
#include <QWidget>
#include <functional>

#include "control/wall_path.h"

class QLabel;
class QPushButton;
struct World;

class WallTool : public QWidget {
  Q_OBJECT
 public:
  explicit WallTool(World& w, QWidget* parent = nullptr);

  bool tracing = false;  // a path is being traced
  WallPath path;

  // What the tool asks of the field window.
  std::function<void(bool)> routeFieldClicks;  // the field routes its clicks here
  std::function<void(int32_t, int32_t, int32_t, int32_t)> drawSegment;  // a white line, field units
  std::function<void()> redrawField;  // every robot drawn again
  // Laying walls must see the world between cycles.
  std::function<void(std::function<void()>)> betweenPasses;

  // A click on the field while tracing: the next point of the path.
  void AddPoint(float x, float y);
  // "Draw path for wall" starts a path, "End path" ends it.
  void ToggleTracing();
  // Lays walls along the path ("Make wall").
  void MakeWall();
  QPushButton* DrawButton() const { return drawButton_; }
  int LastMade() const { return lastMade_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void SetTracing(bool on);

  World& w_;
  QPushButton* drawButton_ = nullptr;
  QLabel* hint_ = nullptr;
  int lastMade_ = 0;
};
