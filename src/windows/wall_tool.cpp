#include "windows/wall_tool.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "windows/localize.h"
#include "world/world_state.h"

WallTool::WallTool(World& w, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      w_(w) {
  setObjectName(QStringLiteral("WallTool"));
  SetTag(this, 8001);
  setWindowTitle(QStringLiteral("Walls"));
  auto* v = new QVBoxLayout(this);
  label1_ = new QLabel(QStringLiteral("Click on 'Draw path' to start drawing the wall's segments. Click on 'Make "
                                      "wall' to create a wall following the path"),
                       this);
  label1_->setObjectName(QStringLiteral("Label1"));
  SetTag(label1_, 8004);
  label1_->setWordWrap(true);
  label1_->setFrameShape(QFrame::Box);
  command1_ = new QPushButton(QStringLiteral("Draw path for wall"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  SetTag(command1_, 8002);
  auto* command2 = new QPushButton(QStringLiteral("Make wall"), this);
  command2->setObjectName(QStringLiteral("Command2"));
  SetTag(command2, 8003);
  v->addWidget(label1_);
  v->addWidget(command1_);
  v->addWidget(command2);
  connect(command1_, &QPushButton::clicked, this, &WallTool::Command1);
  connect(command2, &QPushButton::clicked, this, &WallTool::Command2);
  LocalizeForm(this);
  setFixedSize(260, sizeHint().height());
}

void WallTool::SetStat(int16_t s) {
  stat = s;
  if (setTracing) setTracing(s == 1);
}

void WallTool::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  SetStat(0);
  path.Clear();
  w_.Active = false;  // the world waits while walls are drawn
}

void WallTool::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  w_.Active = true;
  SetStat(0);
}

void WallTool::Command1() {
  if (stat == 0) {
    command1_->setText(QStringLiteral("End path"));
    SetStat(1);
    path.Clear();
    if (drawAllRobs) drawAllRobs();
  } else {
    SetStat(0);
    command1_->setText(QStringLiteral("Draw path for wall"));
  }
}

void WallTool::storepoints(float x, float Y) {
  const int prev = path.npoints - 1;
  if (!path.storepoints(x, Y)) return;  // full: the path keeps its 1000 points
  if (prev >= 1 && drawSegment) {
    const WallPath::Point& a = path.pathpts[static_cast<size_t>(prev)];
    const WallPath::Point& b = path.pathpts[static_cast<size_t>(prev + 1)];
    drawSegment(a.x, a.y, b.x, b.y);
  }
}

void WallTool::Command2() {
  auto make = [this] {
    lastMade_ = path.MakeWalls(w_);
    if (drawAllRobs) drawAllRobs();
  };
  if (betweenPasses)
    betweenPasses(make);
  else
    make();
}
