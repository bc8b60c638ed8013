// Drawing of a graph window and its feeding by the population statistics.
#include "windows/graph_window.h"

#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "world/world_state.h"

namespace {

// Colours go by slot: series i gets entry i, and the colour passed to AddSeries is not used.
constexpr QRgb kLegendColors[GraphWindow::kSeries] = {
    qRgb(0, 128, 0),     qRgb(255, 255, 0),   qRgb(255, 0, 0),     qRgb(0, 0, 255),     qRgb(255, 0, 255),
    qRgb(224, 224, 224), qRgb(0, 128, 128),   qRgb(255, 192, 192), qRgb(128, 128, 255), qRgb(128, 255, 128)};

constexpr int kFrameLeft = 40;   // room for the half-scale value at the left
constexpr int kLegendDot = 8;    // legend circle diameter
constexpr int kLegendStep = 12;  // legend rows apart

int Px(int twips) { return twips / GraphWindow::kTwips; }

// A height on screen that stays drawable for any value (huge or not a number).
double ScreenY(double bottom, float v, double ys) {
  const double y = bottom - static_cast<double>(v) * ys;
  // std::clamp would hand a NaN back unchanged, so it has to be caught before.
  if (std::isnan(y)) return bottom;
  return std::clamp(y, -1e6, 1e6);
}

int NextPoint(int p) { return p >= GraphWindow::kPoints - 1 ? 0 : p + 1; }

}  // namespace

GraphWindow::GraphWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
  setPalette(pal);
  setAutoFillBackground(true);
  // Readable at once: 600 x 240 pixels, where a window of 5900 x 1700 twips left the
  // plot 113 pixels high.
  if (SavedHeight == 0) SavedHeight = 3600;
  if (SavedWidth == 0) SavedWidth = 9000;
  // The frame is 120 pixels narrower than the window, 40 at the left for the scale value and 80 at
  // the right for the legend: 600 x 240 gives a plot of 480 x 214.
  frame_ = QRect(kFrameLeft, 1, Px(SavedWidth) - Px(1800), Px(SavedHeight) - Px(400));
  resize(Px(SavedWidth), Px(SavedHeight));
  move(Px(SavedLeft), Px(SavedTop));
}

void GraphWindow::SetYLabel(const std::string& a) { setWindowTitle(QString::fromStdString(a + " / Cycles graph")); }

void GraphWindow::ResetGraph() {
  for (auto& series : SeriesData_) series.fill(0.0f);
  for (auto& n : SeriesName_) n.clear();
  SeriesColor_.fill(0);
  // MaxY_ and canvas_ are not touched here; the next RedrawGraph renews both.
  CurPoint_ = 0;
  SeriesCount_ = 0;
  update();
}

int GraphWindow::AddSeries(const std::string& n, QRgb /*c*/) {
  // Ten series at most: an eleventh has nowhere to go and is not drawn.
  if (SeriesCount_ >= kSeries) return -1;
  const int i = SeriesCount_;
  SeriesName_[i] = n;
  SeriesColor_[i] = kLegendColors[i];
  ++SeriesCount_;
  return i;
}

// Writes into the point being filled, so a second call for the same name before NewPoints replaces
// the first value. An unknown name takes the next free slot, with zeros for its earlier points;
// once ten slots are taken, its value is dropped.
void GraphWindow::SetValues(const std::string& n, float v) {
  int i = 0;
  while (i < SeriesCount_ && SeriesName_[i] != n) ++i;
  if (i == SeriesCount_) i = AddSeries(n, 0);
  if (i < 0) return;
  SeriesData_[i][CurPoint_] = v;
}

// Closes the current point and opens the next one, going from position 300 back to 0. The new
// point is cleared because it may still hold the value from a full round ago; a series that is
// then given no value counts as 0.
void GraphWindow::NewPoints() {
  CurPoint_ = static_cast<int16_t>(NextPoint(CurPoint_));
  for (auto& series : SeriesData_) series[CurPoint_] = 0;
  RedrawGraph();
  RememberGeometry();
}

// The scale comes from the highest value the previous call found, and the highest value of this
// call is kept for the next. A series that jumps from 50 to 100 under a scale of 50 is therefore
// drawn at twice the frame's height once and fits from the following redraw on.
void GraphWindow::RedrawGraph() {
  // Keeps the division below away from zero, and from the -1000 left in MaxY_ by a redraw without
  // series.
  if (MaxY_ < 1) MaxY_ = 1;
  const double xs = frame_.width() / 301.0;
  const double ys = frame_.height() / static_cast<double>(MaxY_);
  const double left = frame_.left();
  const double bottom = frame_.top() + frame_.height();

  canvas_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  canvas_.fill(palette().color(QPalette::Window));
  QPainter g(&canvas_);
  g.setRenderHint(QPainter::Antialiasing, false);

  // The half-scale line and its value.
  const double mid = frame_.top() + frame_.height() / 2.0;
  g.setPen(Qt::black);
  g.drawLine(QPointF(left, mid), QPointF(left + frame_.width(), mid));
  QFont small = font();
  small.setPointSizeF(6.75);
  g.setFont(small);
  const QString half = QLocale::c().toString(MaxY_ / 2, 'g', QLocale::FloatingPointShortest);
  g.drawText(QRectF(0, mid - 8, left - 2, 16), Qt::AlignRight | Qt::AlignVCenter, half);

  // The curves, oldest point to newest; the point being filled is not drawn.
  int p = NextPoint(CurPoint_);
  std::array<QPointF, kSeries> pen;
  for (int i = 0; i < SeriesCount_; ++i) {
    pen[i] = QPointF(left, ScreenY(bottom, SeriesData_[i][p], ys));
    g.setPen(Qt::black);
    g.drawPoint(QPointF(left + xs, pen[i].y()));
  }
  float m = -1000;
  // The 300 closed points take steps 2 to 301, and step 301 is the frame's right edge. The first
  // segment is level, since the pen starts at the left edge at the oldest point's own height.
  int k = 2;
  while (p != CurPoint_) {
    for (int i = 0; i < SeriesCount_; ++i) {
      const QPointF to(left + k * xs, ScreenY(bottom, SeriesData_[i][p], ys));
      g.setPen(QColor(SeriesColor_[i]));
      g.drawLine(pen[i], to);
      pen[i] = to;
      // A NaN compares false here and leaves m as it is, so it cannot spoil the next scale.
      m = std::max(m, SeriesData_[i][p]);
    }
    p = NextPoint(p);
    ++k;
  }
  MaxY_ = m;

  // The legend and the axis label.
  const int dotLeft = frame_.left() + frame_.width() + Px(50);
  for (int i = 0; i < SeriesCount_; ++i) {
    if (SeriesName_[i].empty()) continue;
    const int top = frame_.top() + i * kLegendStep;
    g.setPen(Qt::black);
    g.setBrush(QColor(SeriesColor_[i]));
    g.drawEllipse(QRect(dotLeft, top, kLegendDot, kLegendDot));
    g.drawText(QRect(dotLeft + kLegendDot + Px(30), top - 2, width(), kLegendStep), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(SeriesName_[i]));
  }
  g.setPen(Qt::black);
  g.drawText(QRect(frame_.left(), height() - 3 * 10, frame_.width(), 10), Qt::AlignCenter,
             QStringLiteral("Cycles"));
  g.end();
  update();
}

void GraphWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!canvas_.isNull()) p.drawImage(0, 0, canvas_);
}

void GraphWindow::resizeEvent(QResizeEvent*) {
  // From 121 x 54 pixels up the frame keeps a positive size; in a smaller window the old frame and
  // picture stay.
  if (height() * kTwips > 800 && width() * kTwips > 1800) {
    frame_ = QRect(kFrameLeft, Px(20), width() - Px(1800), height() - Px(400));
    RedrawGraph();
    RememberGeometry();
  }
}

void GraphWindow::showEvent(QShowEvent*) {
  setProperty("shownOnce", true);
  resize(Px(SavedWidth), Px(SavedHeight));
  move(Px(SavedLeft), Px(SavedTop));
}

void GraphWindow::StartAt(const QRect& r) {
  if (property("shownOnce").toBool()) return;
  // showEvent resizes and moves the window to the saved values, so they must be set here too, or
  // the window would leave this place as soon as it opens.
  SavedLeft = r.x() * kTwips;
  SavedTop = r.y() * kTwips;
  SavedWidth = r.width() * kTwips;
  SavedHeight = r.height() * kTwips;
  resize(r.size());
  move(r.topLeft());
}

void GraphWindow::RememberGeometry() {
  SavedTop = y() * kTwips;
  SavedLeft = x() * kTwips;
  SavedHeight = height() * kTwips;
  SavedWidth = width() * kTwips;
}

// g_ becomes null by itself when the window is destroyed, so the forwarding calls test it first.
void GraphWindowTarget::ResetGraph() {
  if (g_) g_->ResetGraph();
}
void GraphWindowTarget::SetYLabel(const std::string& a) {
  if (g_) g_->SetYLabel(a);
}
void GraphWindowTarget::SetValues(const std::string& n, float v) {
  if (g_) g_->SetValues(n, v);
}
void GraphWindowTarget::NewPoints() {
  if (g_) g_->NewPoints();
}
void GraphWindowTarget::RedrawGraph() {
  if (g_) g_->RedrawGraph();
}
bool GraphWindowTarget::GraphVisible() const { return g_ && g_->isVisible(); }
void GraphWindowTarget::ShowGraph() {
  if (!g_) return;
  g_->show();
  g_->raise();
}

