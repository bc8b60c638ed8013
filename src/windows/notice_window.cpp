/*
 * Shows a short message in a small frameless window at the top right corner of its anchor, until
 * the timer runs out or close is clicked. Appear sets the text and starts the timer, and both ways
 * of closing end in Dismiss. The window can be dragged by its labels or its bare surface; both
 * paths share grab_, where (0, 0) means no drag.
 */
#include "windows/notice_window.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {
// 2205 x 1095 twips at 15 twips a pixel.
constexpr int kWidth = 147;
constexpr int kHeight = 73;
constexpr int kShadowShift = 1;  // 15 twips
}  // namespace

NoticeWindow::NoticeWindow(QWidget* anchor)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), anchor_(anchor) {
  setObjectName(QStringLiteral("NoticeWindow"));
  setWindowTitle(QStringLiteral("Network event"));
  setFixedSize(kWidth, kHeight);
  // The 2-pixel frame around the pop-up.
  setStyleSheet(QStringLiteral("NoticeWindow { border: 2px solid black; background: #f0f0d8; }"));
  // Without this attribute a QWidget subclass does not paint the border and background of its
  // style sheet.
  setAttribute(Qt::WA_StyledBackground);

  shadow_ = new QLabel(QStringLiteral("Something happened!"), this);
  shadow_->setObjectName(QStringLiteral("ShadowLabel"));
  shadow_->setStyleSheet(QStringLiteral("color: gray;"));
  text_ = new QLabel(QStringLiteral("Something happened!"), this);
  text_->setObjectName(QStringLiteral("TextLabel"));
  text_->setStyleSheet(QStringLiteral("color: black;"));
  // The shadow lies one pixel up and left of the text, at (7, 11) against (8, 12), and was created
  // first, so the text is drawn over it.
  shadow_->setGeometry(8 - kShadowShift, 12 - kShadowShift, kWidth - 16, 36);
  text_->setGeometry(8, 12, kWidth - 16, 36);
  text_->setWordWrap(true);
  shadow_->setWordWrap(true);
  close_ = new QLabel(QStringLiteral("close"), this);
  close_->setObjectName(QStringLiteral("CloseLabel"));
  close_->setGeometry(kWidth - 40, kHeight - 20, 32, 16);
  for (QLabel* l : {text_, shadow_, close_}) l->installEventFilter(this);

  hideTimer_.setSingleShot(true);
  connect(&hideTimer_, &QTimer::timeout, this, &NoticeWindow::Dismiss);
  StayOnTop();
}

void NoticeWindow::StayOnTop() {
  // Set at construction; raising keeps it over windows opened since.
  raise();
}

void NoticeWindow::Appear(const QString& text) {
  // Lines up the right edges: an anchor at x 100 and 800 wide puts the window at 100 + 800 - 147 =
  // 753.
  if (anchor_) move(anchor_->x() + anchor_->width() - width(), anchor_->y());
  const bool changed = text_->text() != text;
  text_->setText(text);
  shadow_->setText(text);
  if (changed) StayOnTop();
  // The new text is already set, but the window is not shown and a running timer is not restarted.
  if (settingsVisible && settingsVisible()) return;
  // Starting a running timer restarts it, so a new message gets the full time.
  hideTimer_.start(kShowMs);
  show();
}

void NoticeWindow::Dismiss() {
  hideTimer_.stop();
  hide();
}

void NoticeWindow::Press(const QPoint& at) { grab_ = at; }

void NoticeWindow::Move(const QPoint& at, bool onLabel) {
  if (grab_.x() <= 0 && grab_.y() <= 0) return;
  // Both points are local to the pressed widget, so its offset cancels out. Grabbed at (20, 10)
  // and now at (25, 13), the window moves by (5, 3), which brings the pointer back over the grab
  // point; grab_ can stay as it is.
  QPoint to = pos() + (at - grab_);
  if (onLabel && to.y() < 0) to.setY(0);
  move(to);
}

bool NoticeWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == close_ && e->type() == QEvent::MouseButtonRelease) {
    Dismiss();
    return true;
  }
  if (watched == text_ || watched == shadow_) {
    // Only the mouse cases below may read me, since other event types pass through here too.
    auto* me = static_cast<QMouseEvent*>(e);
    switch (e->type()) {
      // Returning true keeps the event from also reaching the window's own mouse handlers.
      case QEvent::MouseButtonPress: Press(me->position().toPoint()); return true;
      case QEvent::MouseMove: Move(me->position().toPoint(), true); return true;
      case QEvent::MouseButtonRelease: grab_ = {0, 0}; return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void NoticeWindow::mousePressEvent(QMouseEvent* e) { Press(e->position().toPoint()); }
void NoticeWindow::mouseMoveEvent(QMouseEvent* e) { Move(e->position().toPoint(), false); }
void NoticeWindow::mouseReleaseEvent(QMouseEvent*) { grab_ = {0, 0}; }
