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

  int16_t stat = 0;  // 1 while a path is traced
  WallPath path;

  // What the tool asks of the field window.
  std::function<void(bool)> setTracing;                       // the field routes clicks here
  std::function<void(int32_t, int32_t, int32_t, int32_t)> drawSegment;  // a white line, field units
  std::function<void()> drawAllRobs;
  // Laying walls must see the world between cycles.
  std::function<void(std::function<void()>)> betweenPasses;

  void storepoints(float x, float Y);
  void Command1();  // draw path / end of path
  void Command2();  // make wall
  QPushButton* DrawButton() const { return command1_; }
  int LastMade() const { return lastMade_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void SetStat(int16_t s);

  World& w_;
  QPushButton* command1_ = nullptr;
  QLabel* label1_ = nullptr;
  int lastMade_ = 0;
};
