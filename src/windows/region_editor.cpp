/*
 * Edits one species' start region by dragging corner handles on a small map. ShowSpecies turns the
 * stored region into handles; the mouse handlers move them, write them back through StoreRegion
 * and ask for a repaint. Geometry is kept in twips and converted to pixels for drawing and hit
 * tests, with the frame's origin below the caption.
 */
#include "windows/region_editor.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "common/settings_rec.h"
#include "windows/localize.h"

using regionmap::Corner;

namespace {

constexpr int kLabelHeight = 18;  // "Starting position" above the frame
constexpr int kCaptionText = 2014;

int Px(double twips) { return static_cast<int>(std::lround(twips / RegionEditor::kTwipsPerPixel)); }
double Twips(int px) { return px * RegionEditor::kTwipsPerPixel; }

Qt::CursorShape CursorFor(Corner c) {
  return c == Corner::TopLeft || c == Corner::BottomRight ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
}

}  // namespace

RegionEditor::RegionEditor(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt sends move events only while a button is down, and the cursor would not
  // change on hovering over a handle.
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
  setToolTip(QStringLiteral("Defines a starting region for this type"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The caption above the frame takes its text from the string table with the window's.
  auto* caption = new QLabel(QStringLiteral("Starting position"), this);
  caption->setObjectName(QStringLiteral("Label4"));
  SetTag(caption, kCaptionText);
  caption->setGeometry(0, 0, sizeHint().width(), kLabelHeight);
}

QSize RegionEditor::sizeHint() const {
  return {Px(regionmap::kFrameW) + 1, kLabelHeight + Px(regionmap::kFrameH) + 1};
}

QPoint RegionEditor::FrameOrigin() const { return {0, kLabelHeight}; }

// The far edge is rounded by itself and the width taken as a difference, so rectangles that share
// an edge in twips share it in pixels. With left 20 and width 20 the edges fall at 1 and 3, giving
// 2 pixels where rounding the width alone gives 1. The minimum of 1 keeps thin shapes visible.
QRect RegionEditor::TwipsRect(int32_t left, int32_t top, int32_t width, int32_t height) const {
  const QPoint o = FrameOrigin();
  const int x = o.x() + Px(left), y = o.y() + Px(top);
  return {x, y, std::max(1, o.x() + Px(left + width) - x), std::max(1, o.y() + Px(top + height) - y)};
}

QRect RegionEditor::HandleRect(Corner c) const {
  return TwipsRect(handles_.LeftOf(c), handles_.TopOf(c), regionmap::kHandle, regionmap::kHandle);
}

// The settings are kept by pointer, not owned, so they must outlive their use here. A null pointer
// or an index out of range becomes -1, which stops later writes. Storing here emits no
// RegionChanged.
void RegionEditor::ShowSpecies(SettRec* sett, int selSpec) {
  sett_ = sett;
  selSpec_ = sett && selSpec >= 0 && selSpec < kSpeciesSlots ? selSpec : -1;
  // A drag begun on the previous species must not carry over to the new one.
  dragging_.reset();
  if (selSpec_ >= 0) {
    handles_ = regionmap::PlaceHandles(sett_->Species[static_cast<size_t>(selSpec_)], sett_->FieldW, sett_->FieldH);
    // Selecting stores the region back as the handles give it.
    StoreRegion();
  }
  update();
}

void RegionEditor::StoreRegion() {
  if (!sett_ || selSpec_ < 0) return;
  regionmap::HandlesToRegion(handles_, *sett_, selSpec_);
}

// The search order is the reverse of the painting order; change both together.
std::optional<Corner> RegionEditor::HandleAt(QPoint p) const {
  // The bottom-right handle is drawn last, so it is the one on top.
  for (Corner c : {Corner::BottomRight, Corner::BottomLeft, Corner::TopRight, Corner::TopLeft})
    if (HandleRect(c).contains(p)) return c;
  return std::nullopt;
}

void RegionEditor::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragging_ = HandleAt(event->position().toPoint());
}

void RegionEditor::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (!dragging_) {
    const auto over = HandleAt(p);
    setCursor(over ? CursorFor(*over) : Qt::CrossCursor);
    return;
  }
  // The pointer relative to the handle's own top-left corner, in twips.
  const Corner c = *dragging_;
  const QPoint o = FrameOrigin();
  // Taken anew on each move, since the handle has moved meanwhile: a pointer 40 pixels right of
  // the frame's origin is at 600 twips, so a handle at 450 gives 150.
  const double x = Twips(p.x() - o.x()) - handles_.LeftOf(c);
  const double y = Twips(p.y() - o.y()) - handles_.TopOf(c);
  regionmap::DragHandle(handles_, c, static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)));
  StoreRegion();
  update();
  // Sent on each move of a drag, after the store, so receivers read the new region.
  if (sett_ && selSpec_ >= 0) emit RegionChanged(selSpec_);
}

void RegionEditor::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing another button leaves the drag going.
  if (event->button() == Qt::LeftButton) dragging_.reset();
  QWidget::mouseReleaseEvent(event);
}

void RegionEditor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  const QRect frame = TwipsRect(0, 0, regionmap::kFrameW, regionmap::kFrameH);
  p.fillRect(frame, pal.color(QPalette::Base));
  p.setPen(pal.color(QPalette::Mid));
  // A one-pixel outline covers one pixel more than the rectangle's size, hence the shrinking by 1.
  p.drawRect(frame.adjusted(0, 0, -1, -1));
  // The map area the field stands for.
  p.setPen(QPen(pal.color(QPalette::Midlight), 1, Qt::DotLine));
  p.drawRect(TwipsRect(regionmap::kMarginX, regionmap::kMarginTop, regionmap::kMapA, regionmap::kMapB)
                 .adjusted(0, 0, -1, -1));

  const regionmap::Rect& s = handles_.shape;
  p.setPen(QPen(isEnabled() ? Qt::black : Qt::gray, 1, Qt::SolidLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(TwipsRect(s.left, s.top, s.width, s.height).adjusted(0, 0, -1, -1));

  for (Corner c : {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft, Corner::BottomRight}) {
    const QRect r = HandleRect(c);
    p.fillRect(r, QColor(0xC0, 0xC0, 0xC0));
    p.setPen(Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(Qt::darkGray);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }
}
