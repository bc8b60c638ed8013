/*
 * Shows a frameless start window with seven small drawings, each with a short explanation, until
 * the user clicks it or turns to another window. The table kExplanations drives it: the
 * constructor makes one label per entry, and paintEvent draws the picture above that label from
 * the same cell. showOver fills in the texts, centres the window and activates it. Clicks and the
 * loss of activation all end in dismiss, which hides the window, brings the main window forward
 * and emits dismissed. The flag wasActive_ ties showOver, changeEvent and dismiss together, so
 * that only a window that has been active can be dismissed by losing activation.
 */
#include "windows/start_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <array>
#include <cmath>

#include "windows/localize.h"

namespace {

// 9600 x 6000 twips at 15 twips a pixel.
constexpr int kWidth = 640;
constexpr int kHeight = 400;

constexpr const char* kTips =
    "Tips: click on a robot to drag it, double click to display its properties, right click for more "
    "options. Click and drag to move around zoomed screens.";

// The window is three columns by three rows of cells; each explanation sits
// under the drawing it explains. The last row holds the shortest text and the
// tips, so it is the lowest.
constexpr int kCellW = kWidth / 3;
// Tops and heights must agree: two rows of 138 end at 276, and the last row gets the remaining 124
// pixels.
constexpr std::array<int, 3> kRowTop{0, 138, 276};
constexpr std::array<int, 3> kRowH{138, 138, kHeight - 276};
constexpr int kMargin = 6;
constexpr int kDrawingH = 44;

enum class Drawing { Robots, Dna, Energy, Duplicating, Worm, Swimming, Sight };

// Ties a label to its string, its cell and its drawing, so text and picture cannot drift apart.
struct Explanation {
  const char* name;  // the label's object name
  int tag;           // its text in the string table
  int col, row;
  Drawing drawing;
};

// The order matters in one place: paintEvent draws no joining line for the first entry.
constexpr std::array<Explanation, 7> kExplanations{{
    {"Label1", 16001, 0, 0, Drawing::Robots},
    {"Label7", 16002, 1, 0, Drawing::Dna},
    {"Label2", 16003, 2, 0, Drawing::Energy},
    {"Label3", 16004, 0, 1, Drawing::Duplicating},
    {"Label4", 16005, 1, 1, Drawing::Worm},
    {"Label5", 16006, 2, 1, Drawing::Swimming},
    {"Label6", 16007, 0, 2, Drawing::Sight},
}};

// The upper part of a cell inside its margins. Column 1, row 0 gives x = 213 + 6 = 219, y = 6,
// width 201 and height 38.
QRect DrawingRect(const Explanation& e) {
  return {e.col * kCellW + kMargin, kRowTop[e.row] + kMargin, kCellW - 2 * kMargin, kDrawingH - kMargin};
}

// The part of the cell below the drawing. It starts 4 pixels further right than the drawing,
// leaving room for the joining line, and ends at the same right edge: for column 1, 223 + 197 =
// 420 = 219 + 201.
QRect TextRect(const Explanation& e) {
  return {e.col * kCellW + kMargin + 4, kRowTop[e.row] + kDrawingH, kCellW - 2 * kMargin - 4,
          kRowH[e.row] - kDrawingH - 2};
}

const QColor kBackground(16, 20, 30);
const QColor kTieColour(200, 200, 200);

// A robot: its round body and a short line showing where it aims.
void DrawRobot(QPainter& p, QPointF centre, double radius, const QColor& colour, double aim) {
  p.setPen(QPen(colour, 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, radius, radius);
  // The aim is in radians, counterclockwise from the right. The sine is subtracted because y grows
  // downwards, so 0 points right, 0.785 up to the right and 3.14 left.
  const QPointF tip(centre.x() + radius * std::cos(aim), centre.y() - radius * std::sin(aim));
  p.drawLine(centre, tip);
}

void DrawTie(QPainter& p, QPointF a, QPointF b, double width) {
  p.setPen(QPen(kTieColour, width, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(a, b);
}

void DrawRobots(QPainter& p, const QRectF& r) {
  const std::array<QColor, 5> colours{QColor(80, 160, 255), QColor(255, 90, 90), QColor(90, 220, 90),
                                      QColor(240, 200, 60), QColor(200, 110, 240)};
  for (int i = 0; i < 5; ++i) {
    // Spreads five centres evenly from 20 pixels inside one edge to 20 inside the other, hence
    // four gaps. Odd robots sit 6 pixels above the middle, even ones 6 below.
    const double x = r.left() + 20 + i * (r.width() - 40) / 4;
    const double y = r.center().y() + ((i % 2) ? -6 : 6);
    DrawRobot(p, {x, y}, 9 + (i % 3) * 2, colours[i], 0.6 + i * 1.1);
  }
}

void DrawDna(QPainter& p, const QRectF& r) {
  const QPointF body(r.left() + 22, r.center().y());
  DrawRobot(p, body, 14, QColor(80, 160, 255), 0.0);
  // A few lines of a program, as bars of different lengths.
  const std::array<int, 5> lengths{70, 110, 90, 60, 100};
  p.setPen(QPen(QColor(150, 230, 150), 3, Qt::SolidLine, Qt::RoundCap));
  for (size_t i = 0; i < lengths.size(); ++i) {
    const double y = r.top() + 5 + i * (r.height() - 10) / 4;
    // The first and last bars start at the left and the three between are indented by 10, like the
    // body of a program block.
    const double x = r.left() + 50 + ((i == 0 || i == 4) ? 0 : 10);
    p.drawLine(QPointF(x, y), QPointF(x + lengths[i] * 0.8, y));
  }
}

void DrawEnergy(QPainter& p, const QRectF& r) {
  const QPointF orange(r.left() + 24, r.center().y());
  const QPointF green(r.right() - 24, r.center().y());
  DrawRobot(p, orange, 13, QColor(255, 150, 40), 0.0);
  DrawRobot(p, green, 13, QColor(80, 220, 80), 3.14);
  // Set after the robots are drawn, because DrawRobot leaves its own pen and empty brush in the
  // painter. Each row of dots runs from one robot towards the other, at slightly different
  // heights.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 150, 40));
  for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(orange.x() + 24 + i * 14, orange.y() - 5), 2, 2);
  p.setBrush(Qt::white);
  for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(green.x() - 24 - i * 14, green.y() + 6), 2, 2);
}

void DrawDuplicating(QPainter& p, const QRectF& r) {
  const QPointF parent(r.left() + 50, r.center().y());
  const QPointF child(r.left() + 125, r.center().y());
  // The tie is drawn first, so the robots' outlines lie on top of it.
  DrawTie(p, parent, child, 6);
  DrawRobot(p, parent, 16, QColor(240, 200, 60), 0.0);
  DrawRobot(p, child, 11, QColor(240, 200, 60), 0.0);
}

void DrawWorm(QPainter& p, const QRectF& r) {
  const double y = r.center().y();
  const std::array<QPointF, 4> cells{QPointF(r.left() + 40, y + 8), QPointF(r.left() + 70, y - 6),
                                     QPointF(r.left() + 100, y + 8), QPointF(r.left() + 130, y - 6)};
  // Starts at 1 and looks back, so four cells get three ties.
  for (size_t i = 1; i < cells.size(); ++i) DrawTie(p, cells[i - 1], cells[i], 1);
  for (const QPointF& c : cells) DrawRobot(p, c, 9, QColor(200, 110, 240), 0.0);
}

void DrawSwimming(QPainter& p, const QRectF& r) {
  for (int worm = 0; worm < 2; ++worm) {
    std::array<QPointF, 5> cells;
    // The first worm lies 9 pixels below the top and the second 9 above the bottom; the second is
    // also shifted right and in phase, so the two waves differ.
    const double baseY = r.top() + 9 + worm * (r.height() - 18);
    for (int i = 0; i < 5; ++i)
      cells[i] = QPointF(r.left() + 20 + worm * 30 + i * 22, baseY + 6 * std::sin(i * 1.3 + worm));
    for (size_t i = 1; i < cells.size(); ++i) DrawTie(p, cells[i - 1], cells[i], 1);
    for (const QPointF& c : cells) DrawRobot(p, c, 6, QColor(80, 200, 230), 0.0);
  }
}

void DrawSight(QPainter& p, const QRectF& r) {
  const QPointF eye(r.left() + 24, r.center().y());
  DrawRobot(p, eye, 12, QColor(80, 160, 255), 0.0);
  // A 30 degree field split into nine sectors, and something in one of them.
  const double reach = 2 * r.height();
  const double half = 15.0 * 3.141 / 180.0;
  p.setPen(QPen(QColor(220, 220, 120), 1));
  // Nine sectors need ten rays, hence the inclusive end. Each sector is 30 / 9, about 3.3 degrees
  // wide.
  for (int i = 0; i <= 9; ++i) {
    const double a = -half + i * (2 * half / 9);
    p.drawLine(eye, QPointF(eye.x() + reach * std::cos(a), eye.y() - reach * std::sin(a)));
  }
  // With a height of 38 the reach is 76, so this centre lies 60.8 pixels right and 6 up, about 5.6
  // degrees. That is inside the seventh sector from the bottom, between 5 and 8.3 degrees.
  DrawRobot(p, QPointF(eye.x() + reach * 0.8, eye.y() - 6), 6, QColor(255, 90, 90), 3.14);
}

void Draw(QPainter& p, Drawing d, const QRectF& r) {
  // A new Drawing value needs a case here as well as an entry in kExplanations; without the case
  // its cell stays blank.
  switch (d) {
    case Drawing::Robots: DrawRobots(p, r); break;
    case Drawing::Dna: DrawDna(p, r); break;
    case Drawing::Energy: DrawEnergy(p, r); break;
    case Drawing::Duplicating: DrawDuplicating(p, r); break;
    case Drawing::Worm: DrawWorm(p, r); break;
    case Drawing::Swimming: DrawSwimming(p, r); break;
    case Drawing::Sight: DrawSight(p, r); break;
  }
}

// The small picture at the bottom right: one robot on its own.
QPixmap SmallRobotPicture() {
  QPixmap pix(36, 36);
  // A new pixmap has undefined contents, so it is cleared before the robot is drawn.
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  DrawRobot(p, QPointF(18, 18), 14, QColor(90, 220, 90), 0.785);
  return pix;
}

}  // namespace

StartWindow::StartWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("InfoForm"));
  // Tags tell LocalizeForm which text belongs to which widget. The explanation labels are created
  // empty and have no text until showOver calls it.
  SetTag(this, 16000);
  setFixedSize(kWidth, kHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kBackground);
  pal.setColor(QPalette::WindowText, QColor(235, 235, 235));
  setPalette(pal);
  QFont small = font();
  small.setPointSizeF(7.5);

  for (const Explanation& e : kExplanations) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(e.name));
    SetTag(label, e.tag);
    label->setFont(small);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(TextRect(e));
  }

  auto* tips = new QLabel(QString::fromLatin1(kTips), this);
  tips->setObjectName(QStringLiteral("Label8"));
  tips->setFont(small);
  tips->setWordWrap(true);
  tips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The tips take the two right-hand cells of the last row. Their width of 366 ends at x = 585,
  // short of the robot picture, which begins at 598.
  tips->setGeometry(kCellW + kMargin, kRowTop[2] + kDrawingH, 2 * kCellW - 60, kRowH[2] - kDrawingH - kMargin);

  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("Image1"));
  picture_->setPixmap(SmallRobotPicture());
  picture_->setGeometry(kWidth - 36 - kMargin, kHeight - 36 - kMargin, 36, 36);
  picture_->installEventFilter(this);

  clickCatcher_ = new QLabel(this);
  clickCatcher_->setObjectName(QStringLiteral("Label9"));
  clickCatcher_->setGeometry(rect());
  // This empty label covers the whole window and must stay on top to receive clicks anywhere on
  // it; any widget added later would lie above it unless it is raised again.
  clickCatcher_->raise();
  clickCatcher_->installEventFilter(this);
}

void StartWindow::showOver(QWidget* mainWindow) {
  main_ = mainWindow;
  // Cleared at each showing, so that an activation event arriving before the window is active does
  // not close it at once.
  wasActive_ = false;
  LocalizeForm(this);
  QRect area;
  // Centres over a visible main window, otherwise on the primary screen. With neither, the area
  // stays empty and the window is not moved.
  if (mainWindow && mainWindow->isVisible()) area = mainWindow->frameGeometry();
  else if (const QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  if (!area.isEmpty()) move(area.center() - QPoint(width() / 2, height() / 2));
  show();
  raise();
  activateWindow();
}

void StartWindow::dismiss() {
  // Makes repeated calls harmless: one showing emits dismissed at most once.
  if (!isVisible()) return;
  wasActive_ = false;  // hiding takes the focus away: that is no second dismissal
  hide();
  if (main_) {
    main_->show();
    main_->raise();
    main_->activateWindow();
  }
  emit dismissed();
}

void StartWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  for (const Explanation& e : kExplanations) {
    // Each drawing gets its own clip and changes pen and brush freely; restore undoes all that
    // before the next one. The clip keeps long strokes, such as the sight rays, out of the text.
    p.save();
    p.setClipRect(DrawingRect(e));
    Draw(p, e.drawing, DrawingRect(e));
    p.restore();
  }
  // Six thin lines join texts to their drawings: up the text's left edge, then
  // across to the drawing.
  p.setPen(QPen(QColor(110, 120, 140), 1));
  p.setBrush(Qt::NoBrush);
  // Starts at 1, so the first explanation has no line.
  for (size_t i = 1; i < kExplanations.size(); ++i) {
    const QRect text = TextRect(kExplanations[i]);
    const QRect drawing = DrawingRect(kExplanations[i]);
    // The corner of the line, level with the drawing's lower edge. For column 1, row 0 it runs
    // from (219, 56) up to (219, 44) and then right to (286, 44), a third of the way along the
    // drawing.
    const QPoint corner(text.left() - 4, drawing.bottom() + 1);
    p.drawLine(QPoint(text.left() - 4, text.top() + 12), corner);
    p.drawLine(corner, QPoint(drawing.left() + drawing.width() / 3, drawing.bottom() + 1));
  }
}

void StartWindow::mousePressEvent(QMouseEvent* event) {
  event->accept();
  dismiss();
}

void StartWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  // Gaining activation is only noted; losing it closes the window if it was noted before. dismiss
  // clears the flag before hiding, so the event caused by hiding ends here.
  if (isActiveWindow()) wasActive_ = true;
  else if (wasActive_) dismiss();
}

void StartWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (clickCatcher_) clickCatcher_->setGeometry(rect());
}

bool StartWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == clickCatcher_ || watched == picture_) && event->type() == QEvent::MouseButtonPress) {
    dismiss();
    // Consumes the press. Otherwise the label would pass it on to the window, and mousePressEvent
    // would handle the same click again.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
