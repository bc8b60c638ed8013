/*
 * Builds the wall tool's window and gathers field clicks into a path that MakeWall turns into
 * walls. Showing the window empties the path and holds the world through w_.Active; hiding it lets
 * the world run again. The field is reached only through the class's function members, each tested
 * before its call.
 */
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
  hint_ = new QLabel(QStringLiteral("Click on 'Draw path' to start drawing the wall's segments. Click on 'Make "
                                      "wall' to create a wall following the path"),
                       this);
  hint_->setObjectName(QStringLiteral("Hint"));
  SetTag(hint_, 8004);
  hint_->setWordWrap(true);
  hint_->setFrameShape(QFrame::Box);
  drawButton_ = new QPushButton(QStringLiteral("Draw path for wall"), this);
  drawButton_->setObjectName(QStringLiteral("DrawButton"));
  SetTag(drawButton_, 8002);
  auto* makeButton = new QPushButton(QStringLiteral("Make wall"), this);
  makeButton->setObjectName(QStringLiteral("MakeButton"));
  SetTag(makeButton, 8003);
  v->addWidget(hint_);
  v->addWidget(drawButton_);
  v->addWidget(makeButton);
  connect(drawButton_, &QPushButton::clicked, this, &WallTool::ToggleTracing);
  connect(makeButton, &QPushButton::clicked, this, &WallTool::MakeWall);
  LocalizeForm(this);
  // Taken after LocalizeForm, so the fixed height fits the texts in place by then.
  setFixedSize(260, sizeHint().height());
}

// Flag and click routing change together here, so the class's methods call this instead of setting
// tracing themselves.
void WallTool::SetTracing(bool on) {
  tracing = on;
  if (routeFieldClicks) routeFieldClicks(on);
}

void WallTool::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  SetTracing(false);
  path.Clear();
  w_.Active = false;  // the world waits while walls are drawn
}

void WallTool::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  w_.Active = true;
  SetTracing(false);
}

void WallTool::ToggleTracing() {
  if (!tracing) {
    drawButton_->setText(QStringLiteral("End path"));
    SetTracing(true);
    path.Clear();
    if (redrawField) redrawField();
  } else {
    SetTracing(false);
    drawButton_->setText(QStringLiteral("Draw path for wall"));
  }
}

void WallTool::AddPoint(float x, float y) {
  // Read before storepoints can change npoints. With prev 1 the line runs from entry 1 to entry 2
  // of pathpts; with prev 0 or less none is drawn.
  const int prev = path.npoints - 1;
  if (!path.storepoints(x, y)) return;  // full: the path keeps its 1000 points
  if (prev >= 1 && drawSegment) {
    const WallPath::Point& a = path.pathpts[static_cast<size_t>(prev)];
    const WallPath::Point& b = path.pathpts[static_cast<size_t>(prev + 1)];
    drawSegment(a.x, a.y, b.x, b.y);
  }
}

void WallTool::MakeWall() {
  auto make = [this] {
    // lastMade_ changes only when this runs, so until betweenPasses calls it LastMade() gives the
    // earlier result. The redraw sits inside too, so that it follows the laying.
    lastMade_ = path.MakeWalls(w_);
    if (redrawField) redrawField();
  };
  if (betweenPasses)
    betweenPasses(make);
  else
    make();
}
