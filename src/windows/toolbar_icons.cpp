/*
 * Paints each picture with QPainter into a new pixmap, so no image files are read. ToolbarIcon
 * hands its key to Draw, whose chain of comparisons picks shapes laid out on a fixed 24 by 24
 * grid. The day, night and contest pictures derive their measures from the requested side, and
 * ProgramIcon repeats one scene at three sizes. The helpers share only the painter, so the pen and
 * brush one leaves behind are what the next shape gets.
 */
#include "windows/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace {

// Draw's coordinates are written for this size and are not scaled, so another value here would
// crop the shapes or leave a margin.
constexpr int kSide = 24;

const QColor kInk(40, 44, 52);
const QColor kRobot(60, 150, 90);
const QColor kField(6, 18, 81);

// A robot as the field shows it: a ring and its aim dot.
void Robot(QPainter& p, QPointF c, double r, QColor col) {
  p.setPen(QPen(col, 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r, r);
  // The ring has no fill and the dot no outline. The painter is left with no pen and a white
  // brush, so a caller that draws lines afterwards must set a pen first.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(c.x() + r, c.y()), 1.6, 1.6);
}

// Points right, with its tip halfway down the height, in the painter's current pen and brush.
// Play's call gives the corners (6, 4), (19, 12) and (6, 20).
void Triangle(QPainter& p, double x, double y, double w, double h) {
  p.drawPolygon(QPolygonF({QPointF(x, y), QPointF(x + w, y + h / 2), QPointF(x, y + h)}));
}

void Page(QPainter& p) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(QColor(250, 250, 245));
  p.drawRect(QRectF(5, 2.5, 14, 19));
}

// Starts with an ink fill and no outline, and each branch overrides what it needs. Keys are
// compared case-sensitively; one that matches nothing draws nothing, so the pixmap stays
// transparent.
void Draw(QPainter& p, const QString& key) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(kInk);
  p.setPen(Qt::NoPen);
  if (key == QLatin1String("newsim")) {
    Page(p);
    Robot(p, {12, 12}, 4, kRobot);
  } else if (key == QLatin1String("loadsim")) {
    p.setBrush(QColor(220, 180, 80));
    p.setPen(QPen(kInk, 1.2));
    p.drawRect(QRectF(3, 8, 18, 12));
    p.drawRect(QRectF(3, 5, 7, 3));
    p.setPen(QPen(kInk, 2));
    // Y grows downwards, so this shaft rises from 17 to 10, and the next two strokes form the
    // arrowhead at its upper end.
    p.drawLine(QPointF(12, 17), QPointF(12, 10));
    p.drawLine(QPointF(12, 10), QPointF(9, 13));
    p.drawLine(QPointF(12, 10), QPointF(15, 13));
  } else if (key == QLatin1String("savesim")) {
    p.setBrush(QColor(70, 100, 170));
    p.setPen(QPen(kInk, 1.2));
    p.drawRect(QRectF(3.5, 3.5, 17, 17));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(7, 3.5, 10, 6));
    p.drawRect(QRectF(6.5, 13, 11, 7.5));
  } else if (key == QLatin1String("play")) {
    p.setBrush(QColor(40, 140, 60));
    Triangle(p, 6, 4, 13, 16);
  } else if (key == QLatin1String("cycle")) {
    Triangle(p, 4, 5, 10, 14);
    p.drawRect(QRectF(16, 5, 3, 14));
  } else if (key == QLatin1String("stop")) {
    p.setBrush(QColor(180, 50, 40));
    p.drawRect(QRectF(6, 5, 4.5, 14));
    p.drawRect(QRectF(13.5, 5, 4.5, 14));
  } else if (key == QLatin1String("fast")) {
    Triangle(p, 3, 5, 9, 14);
    Triangle(p, 12, 5, 9, 14);
  } else if (key == QLatin1String("Flickermode")) {
    p.setPen(QPen(QColor(200, 160, 0), 2));
    // The strokes start at x 5, 11 and 17 and end 2 units further left, which gives the slant.
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(5 + 6 * i, 4), QPointF(3 + 6 * i, 20));
  } else if (key == QLatin1String("noskin")) {
    Robot(p, {12, 12}, 6, kRobot);
    // Robot left the painter without a pen, so the lines need a new one.
    p.setPen(QPen(QColor(200, 90, 40), 1.5));
    p.drawLine(QPointF(12, 12), QPointF(21, 6));
    p.drawLine(QPointF(12, 12), QPointF(3, 7));
    p.drawLine(QPointF(12, 12), QPointF(12, 22));
  } else if (key == QLatin1String("nopoff")) {
    p.setPen(QPen(QColor(200, 70, 40), 1.5));
    for (int i = 0; i < 8; ++i) {
      // The rays are 45 degrees apart. For i = 2 the ray runs straight down, from about (12, 16)
      // to (12, 21).
      const double a = i * 3.14159 / 4;
      p.drawLine(QPointF(12 + 4 * std::cos(a), 12 + 4 * std::sin(a)),
                 QPointF(12 + 9 * std::cos(a), 12 + 9 * std::sin(a)));
    }
  } else if (key == QLatin1String("Novideo")) {
    p.setBrush(kField);
    p.setPen(QPen(kInk, 1.2));
    p.drawRect(QRectF(2.5, 4.5, 19, 13));
    p.drawLine(QPointF(8, 21), QPointF(16, 21));
    p.setPen(QPen(QColor(210, 40, 40), 2));
    p.drawLine(QPointF(4, 19), QPointF(20, 3));
  } else if (key == QLatin1String("insert")) {
    Robot(p, {10, 14}, 5, kRobot);
    p.setPen(QPen(kInk, 2));
    p.drawLine(QPointF(18, 2), QPointF(18, 10));
    p.drawLine(QPointF(14, 6), QPointF(22, 6));
  } else if (key == QLatin1String("wall")) {
    p.setBrush(QColor(230, 230, 230));
    p.setPen(QPen(kInk, 1));
    // Odd rows shift 3 units left to stagger the joints: row 0 starts its bricks at x 2, 9 and 16,
    // row 1 at -1, 6 and 13, where the pixmap's edge cuts the first one.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) p.drawRect(QRectF(2 + col * 7 - (row % 2) * 3, 4 + row * 6, 6, 5));
  } else if (key == QLatin1String("best")) {
    p.setBrush(QColor(230, 180, 30));
    QPolygonF star;
    // Ten corners 36 degrees apart alternate between radius 10 and radius 4, giving five points.
    // The angle starts at minus a quarter turn, so the first corner is the top one, at about (12,
    // 2.5).
    for (int i = 0; i < 10; ++i) {
      const double a = -3.14159 / 2 + i * 3.14159 / 5;
      const double r = i % 2 ? 4 : 10;
      star << QPointF(12 + r * std::cos(a), 12.5 + r * std::sin(a));
    }
    p.drawPolygon(star);
  } else if (key == QLatin1String("graph")) {
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(3, 3), QPointF(3, 21));
    p.drawLine(QPointF(3, 21), QPointF(21, 21));
    p.setPen(QPen(QColor(40, 120, 200), 2));
    // A polyline stays open and unfilled; a polygon would join the last point back to the first.
    p.drawPolyline(QPolygonF({QPointF(4, 18), QPointF(9, 12), QPointF(13, 15), QPointF(20, 5)}));
  } else if (key == QLatin1String("snapshot")) {
    p.setBrush(QColor(80, 80, 90));
    p.drawRoundedRect(QRectF(2, 7, 20, 13), 2, 2);
    p.drawRect(QRectF(8, 4, 8, 4));
    p.setBrush(QColor(200, 220, 250));
    p.drawEllipse(QPointF(12, 13.5), 4, 4);
  } else if (key == QLatin1String("smileymode")) {
    p.setPen(QPen(kRobot, 2));
    p.setBrush(Qt::NoBrush);
    QPolygonF pent;
    // Five corners 72 degrees apart, the first at the top, at about (12, 3.5).
    for (int i = 0; i < 5; ++i) {
      const double a = -3.14159 / 2 + i * 2 * 3.14159 / 5;
      pent << QPointF(12 + 9 * std::cos(a), 12.5 + 9 * std::sin(a));
    }
    p.drawPolygon(pent);
  } else if (key == QLatin1String("Stealth")) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath eye;
    eye.moveTo(2, 12);
    // A quadratic curve reaches only halfway to its control point here: with the control at y 2
    // the upper lid peaks at y 7, and the lower lid bottoms at 17.
    eye.quadTo(12, 2, 22, 12);
    eye.quadTo(12, 22, 2, 12);
    p.drawPath(eye);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(12, 12), 3, 3);
    p.drawLine(QPointF(4, 20), QPointF(20, 4));
  }
}

// A new pixmap's contents are undefined, so it must be filled before shapes that leave part of it
// uncovered are drawn.
QPixmap Blank(int side) {
  QPixmap pm(side, side);
  pm.fill(Qt::transparent);
  return pm;
}

}  // namespace

QIcon ToolbarIcon(const QString& key) {
  QPixmap pm = Blank(kSide);
  QPainter p(&pm);
  Draw(p, key);
  // Painting ends before the pixmap is shared with the icon.
  p.end();
  return QIcon(pm);
}

QPixmap DayPicture(int side) {
  QPixmap pm = Blank(side);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The rays run from 1.4 to 2.1 radii, leaving a gap around the disc. At side 100 the disc's
  // radius is 22 and the rays span about 31 to 46 from the centre.
  const double c = side / 2.0, r = side * 0.22;
  // The lower bound keeps the rays one pixel wide for sides under 12.
  p.setPen(QPen(QColor(240, 170, 0), std::max(1.0, side / 12.0)));
  for (int i = 0; i < 8; ++i) {
    const double a = i * 3.14159 / 4;
    p.drawLine(QPointF(c + r * 1.4 * std::cos(a), c + r * 1.4 * std::sin(a)),
               QPointF(c + r * 2.1 * std::cos(a), c + r * 2.1 * std::sin(a)));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 200, 20));
  p.drawEllipse(QPointF(c, c), r, r);
  return pm;
}

QPixmap NightPicture(int side) {
  QPixmap pm = Blank(side);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath moon;
  const double c = side / 2.0, r = side * 0.38;
  moon.addEllipse(QPointF(c, c), r, r);
  QPainterPath bite;
  // The circle cut out lies to the upper right, so the crescent remains at the lower left. At side
  // 100 the moon has radius 38 around (50, 50) and the cut radius 32.3 around (70.9, 40.5).
  bite.addEllipse(QPointF(c + r * 0.55, c - r * 0.25), r * 0.85, r * 0.85);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 205, 230));
  p.drawPath(moon.subtracted(bite));
  return pm;
}

QPixmap ContestPicture(int side) {
  QPixmap pm = Blank(side);
  QPainter p(&pm);
  // A chequered flag.
  const double cell = side / 4.0;
  // Neighbouring cells differ by one in i + j, so the colours alternate, starting with white at
  // the top left.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      p.fillRect(QRectF(i * cell, j * cell, cell, cell), (i + j) % 2 ? Qt::black : Qt::white);
  return pm;
}

QIcon ProgramIcon() {
  QIcon icon;
  // Several sizes let QIcon pick a close match instead of scaling one picture for every use.
  for (int side : {16, 32, 64}) {
    QPixmap pm(side, side);
    pm.fill(kField);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Positions are laid out on a 32-unit square: at side 16 the factor is 0.5, so the first ring
    // is centred at (5.5, 6) with radius 3. Robot's line width and dot size do not scale.
    const double s = side / 32.0;
    Robot(p, {11 * s, 12 * s}, 6 * s, QColor(90, 200, 110));
    Robot(p, {22 * s, 21 * s}, 6 * s, QColor(220, 120, 60));
    p.setPen(QPen(QColor(200, 200, 200), 1.5 * s));
    p.drawLine(QPointF(15 * s, 16 * s), QPointF(18 * s, 17 * s));
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}
