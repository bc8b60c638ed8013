/*
 * Keeps an image of the field, which FieldRenderer draws from the world and the current view, and
 * copies it to the screen in paintEvent. The drawing methods call EnsureImage first, then change
 * the image and ask for a paint. PacedRedraw limits the frame rate by leaving frames out and
 * arming a timer that draws the latest state later. Mouse events are turned into field units and
 * handed to FieldMouse, which answers through Ui with redraws and signals.
 */
#include "windows/field_window.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "common/numeric.h"
#include "common/stored_paths.h"
#include "storage/organism_file.h"
#include "world/env_grid.h"
#include "world/world_state.h"

// The answers of the window to the mouse work: its own drawing and the signals the
// main window listens to.
class FieldWindow::Ui : public FieldMouseUi {
 public:
  explicit Ui(FieldWindow& f) : f_(f) {}
  void Redraw() override { f_.RedrawAndSpreadGrid(); }
  // Only schedules a paint of the image as it stands, whereas Redraw draws the world again and may
  // advance the grid.
  void Refresh() override { f_.update(); }
  // The position is the one stored by the latest press, move or double click, so those handlers
  // set it before they call the mouse work.
  void OpenPopup(int slot) override { emit f_.popupRequested(slot, f_.lastGlobal_); }
  void StorePoint(int32_t x, int32_t y) override { emit f_.wallPointAdded(x, y); }
  void HideLog() override { emit f_.logHideRequested(); }
  void HideDetails() override { emit f_.detailsHideRequested(); }
  void ShowDetails(int slot) override { emit f_.detailsRequested(slot); }
  void FocusChanged(int slot) override { emit f_.robotFocused(slot); }
  void ViewChanged() override { emit f_.viewChanged(); }

 private:
  FieldWindow& f_;
};

namespace {

// Accepts a set of buttons, so it serves both the single button of a press or release and all the
// buttons held during a move.
unsigned ButtonsOf(Qt::MouseButtons b) {
  unsigned r = kNoButton;
  if (b & Qt::LeftButton) r |= kLeftButton;
  if (b & Qt::RightButton) r |= kRightButton;
  if (b & Qt::MiddleButton) r |= kMiddleButton;
  return r;
}

}  // namespace

FieldWindow::FieldWindow(World& w, QWidget* parent) : QWidget(parent), w_(w), ui_(new Ui(*this)) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the image covers every pixel
  setMouseTracking(true);                 // moves with no button held keep the anchor
  setFocusPolicy(Qt::ClickFocus);
  latest_.setSingleShot(true);
  connect(&latest_, &QTimer::timeout, this, &FieldWindow::DrawLatest);
}

// Ui is a plain object without a Qt parent, so nothing else would delete it.
FieldWindow::~FieldWindow() { delete ui_; }

void FieldWindow::EnsureImage() {
  // At least one pixel each way keeps the image from being null when the window has no size.
  const QSize s = size().expandedTo(QSize(1, 1));
  if (image_.size() == s && image_.format() == QImage::Format_RGB32) return;
  image_ = QImage(s, QImage::Format_RGB32);
  // The new image's pixels are undefined, and single layers may be drawn over it before any full
  // redraw.
  renderer_.Clear(image_);
}

void FieldWindow::Show() {
  if (Flickermode) {
    repaint();
  } else {
    update();
  }
}

void FieldWindow::LoadPictureIfNew() {
  if (!PiccyMode || !Newpic) return;
  // Cleared before the load, so an unreadable file is tried and reported once and not at each
  // redraw.
  Newpic = false;
  // The name may be in its stored form (program-folder marker, backslashes).
  const QString file = QString::fromStdString(NativePath(w_.MainDir, BackPic.toStdString()));
  if (!renderer_.LoadBackground(file)) {
    PiccyMode = false;
    w_.host.dialogs->ShowMessage("The background picture " + BackPic.toStdString() + " cannot be read.",
                         "Background picture", MsgIcon::Warning);
  }
}

void FieldWindow::Redraw() {
  EnsureImage();
  LoadPictureIfNew();
  renderer_.Render(w_, view_, image_);
  Show();
  // This frame already shows the latest state, so a frame still waiting from PacedRedraw is no
  // longer needed.
  latest_.stop();
  lastFrame_.start();
}

int FieldWindow::FrameWaitMs() const {
  // With an interval of 33 and 10 ms gone the wait is 23; after 40 ms it is 1. The upper bound is
  // kept at 1 or more because std::clamp needs its bounds in order, even for an interval of 0.
  return static_cast<int>(std::clamp<qint64>(frameMs_ - lastFrame_.elapsed(), 1, frameMs_ > 1 ? frameMs_ : 1));
}

void FieldWindow::PacedRedraw() {
  // The timer is invalid until the first frame, so the first call draws at once.
  if (!lastFrame_.isValid() || lastFrame_.elapsed() >= frameMs_) {
    Redraw();
    return;
  }
  EnsureImage();
  renderer_.SpendTieFlashes(w_, view_, image_);
  // A timer already running is aimed at the end of the same interval and is left alone.
  if (!latest_.isActive()) latest_.start(FrameWaitMs());
}

void FieldWindow::SetFrameInterval(int ms) {
  frameMs_ = std::max(0, ms);
  if (latest_.isActive()) latest_.start(FrameWaitMs());
}

void FieldWindow::DrawLatest() {
  EnsureImage();
  LoadPictureIfNew();
  // Flashes set since the main loop's last redraw are shown but kept, so that this timer's timing
  // does not change the ties.
  renderer_.Render(w_, view_, image_, FieldRenderer::Flashes::Keep);
  Show();
  lastFrame_.start();
}

void FieldWindow::RedrawAndSpreadGrid() {
  RefreshGridOnRedraw(w_);
  Redraw();
}

void FieldWindow::DrawAllRobs() {
  EnsureImage();
  renderer_.DrawAllRobs(w_, view_, image_);
  Show();
}

void FieldWindow::DrawAllTies() {
  EnsureImage();
  // Spends the flashes in active mode, as a full redraw does.
  renderer_.DrawAllTies(w_, view_, image_);
  Show();
}

void FieldWindow::DrawShots() {
  EnsureImage();
  renderer_.DrawShots(w_, view_, image_);
  Show();
}

void FieldWindow::DrawLines(const std::vector<FamilyLine>& lines) {
  EnsureImage();
  if (!(view_.ScaleWidth > 0) || !(view_.ScaleHeight > 0)) return;
  const double sx = image_.width() / view_.ScaleWidth, sy = image_.height() / view_.ScaleHeight;
  QPainter p(&image_);
  for (const FamilyLine& l : lines) {
    const int32_t c = l.color;
    // Red is the lowest byte: 0x0000FF becomes QColor(255, 0, 0).
    p.setPen(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    p.drawLine(QPointF((l.x1 - view_.ScaleLeft) * sx, (l.y1 - view_.ScaleTop) * sy),
               QPointF((l.x2 - view_.ScaleLeft) * sx, (l.y2 - view_.ScaleTop) * sy));
  }
  // Show can paint at once in Flickermode, and the painter must have let go of the image before
  // paintEvent reads it.
  p.end();
  Show();
}

void FieldWindow::FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) {
  EnsureImage();
  renderer_.FillFieldRect(view_, image_, x1, y1, x2, y2, color);
  // Uses update even in Flickermode, so a run of grid squares is joined into one paint.
  update();
}

void FieldWindow::SetBackground(const QString& file) {
  BackPic = file;
  PiccyMode = !file.isEmpty();
  Newpic = PiccyMode;
  if (!PiccyMode) renderer_.ClearBackground();
}

float FieldWindow::GetTwipWidth() const {
  if (view_.VisibleWidth <= 0) return 0;
  return static_cast<float>(width()) / static_cast<float>(view_.VisibleWidth);
}

bool FieldWindow::InsertOrganism(const QString& path) {
  if (!PlaceOrganism(w_, path.toStdString(), view_)) return false;
  Redraw();
  return true;
}

void FieldWindow::SetFieldScale(double width, double height) {
  view_ = FieldView{0, 0, width, height, num::ToLong(width), num::ToLong(height)};
  emit viewChanged();
}

void FieldWindow::SetView(const FieldView& v) {
  view_ = v;
  emit viewChanged();
}

// The single setters leave VisibleWidth and VisibleHeight alone and emit no viewChanged, unlike
// SetFieldScale and SetView.
void FieldWindow::SetScaleWidth(double v) { view_.ScaleWidth = v; }
void FieldWindow::SetScaleHeight(double v) { view_.ScaleHeight = v; }

QPointF FieldWindow::ToField(const QPointF& p) const {
  const double wpx = std::max(1, width()), hpx = std::max(1, height());
  // In a window 500 pixels wide showing 10000 units from 2000 on, pixel 250 is 2000 + 250 * 10000
  // / 500 = 7000.
  return {view_.ScaleLeft + p.x() * view_.ScaleWidth / wpx, view_.ScaleTop + p.y() * view_.ScaleHeight / hpx};
}

void FieldWindow::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  if (image_.isNull()) {
    // The same dark blue as the renderer's kBackColor, shown until the first image exists.
    p.fillRect(e->rect(), QColor(6, 18, 81));
    return;
  }
  p.drawImage(e->rect().topLeft(), image_, e->rect());
}

void FieldWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  EnsureImage();
  // No Show is needed, since Qt paints the window after a resize. Like Redraw, this spends the tie
  // flashes.
  renderer_.Render(w_, view_, image_);
}

void FieldWindow::mousePressEvent(QMouseEvent* e) {
  lastGlobal_ = e->globalPosition().toPoint();
  afterDouble_ = false;
  const QPointF f = ToField(e->position());
  mouse_.Press(w_, *ui_, ctx_, ButtonsOf(e->button()), f.x(), f.y());
  // The pointer is saved only once per pan; a second button pressed meanwhile would otherwise save
  // the hand itself.
  if (mouse_.Panning && !beforePan_) {
    beforePan_ = cursor();
    setCursor(Qt::ClosedHandCursor);
  }
}

void FieldWindow::mouseMoveEvent(QMouseEvent* e) {
  lastGlobal_ = e->globalPosition().toPoint();
  const QPointF f = ToField(e->position());
  mouse_.Move(w_, *ui_, ctx_, view_, ButtonsOf(e->buttons()), f.x(), f.y());
}

void FieldWindow::mouseReleaseEvent(QMouseEvent* e) {
  mouse_.Release(w_, *ui_, ButtonsOf(e->button()));
  // Only the hand of a pan goes: the pointer of the mode (insertion's cross) stays.
  if (beforePan_) {
    setCursor(*beforePan_);
    beforePan_.reset();
  }
  // A release ends a click, except the release that follows a double click.
  if (e->button() == Qt::LeftButton && !afterDouble_) mouse_.Click(w_, *ui_, ctx_);
  afterDouble_ = false;
}

void FieldWindow::mouseDoubleClickEvent(QMouseEvent* e) {
  lastGlobal_ = e->globalPosition().toPoint();
  // Qt sends press, release, double click, release, so without this flag the last release would
  // count as another click.
  afterDouble_ = true;
  if (e->button() == Qt::LeftButton) mouse_.DoubleClick(w_, *ui_, ctx_);
}
