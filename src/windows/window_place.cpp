#include "windows/window_place.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

QRect FieldArea(const QWidget& field) { return QRect(field.mapToGlobal(QPoint(0, 0)), field.size()); }

namespace {
constexpr int kMargin = 8;  // between a window and the field's edge

// The frame the desktop adds is known only once a window has shown; before that a
// title bar's height is allowed for.
QSize FrameSize(const QWidget& window) {
  const QRect f = window.frameGeometry();
  if (f.size() != window.size()) return f.size();
  return window.size() + QSize(2, 26);
}
}  // namespace

void PlaceInField(QWidget& window, const QWidget& field, FieldCorner corner, int dx, int dy) {
  const QRect area = FieldArea(field);
  const QSize frame = FrameSize(window);
  const bool right = corner == FieldCorner::TopRight || corner == FieldCorner::BottomRight;
  const bool bottom = corner == FieldCorner::BottomLeft || corner == FieldCorner::BottomRight;
  int x = right ? area.right() + 1 - kMargin - dx - frame.width() : area.left() + kMargin + dx;
  int y = bottom ? area.bottom() + 1 - kMargin - dy - frame.height() : area.top() + kMargin + dy;
  // As far as it fits; a window larger than the field keeps its top-left corner in it.
  x = std::max(area.left(), std::min(x, area.right() + 1 - frame.width()));
  y = std::max(area.top(), std::min(y, area.bottom() + 1 - frame.height()));
  window.move(x, y);
  // Before its first showing a window's frame is not known, and some desktops then
  // put its inside where its frame was asked for, the title bar over the toolbar:
  // once it shows with its frame, it is placed again.
  if (!window.isVisible()) {
    QPointer<QWidget> later(&window);
    const QPointer<const QWidget> in(&field);
    for (int ms : {60, 400})
      QTimer::singleShot(ms, &window, [later, in, corner, dx, dy] {
        if (later && in && later->isVisible() && later->frameGeometry().size() != later->size())
          PlaceInField(*later, *in, corner, dx, dy);
      });
  }
}

void PlaceInFieldOnce(QWidget& window, const QWidget& field, FieldCorner corner, int dx, int dy) {
  if (window.property("placedInField").toBool()) return;
  window.setProperty("placedInField", true);
  PlaceInField(window, field, corner, dx, dy);
}

namespace {

constexpr const char* kAboveToolWindows = "aboveToolWindows";

bool StandsAbove(const QWidget& w) { return w.isModal() || w.property(kAboveToolWindows).toBool(); }

// The shown window that stands above the tool windows: the active modal one, else a
// marked one that shows.
QWidget* WindowAbove() {
  if (QWidget* m = QApplication::activeModalWidget()) return m;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->property(kAboveToolWindows).toBool()) return w;
  return nullptr;
}

// While a modal (or marked) window shows, the windows that keep themselves above the
// others leave that layer, so that window is above them all; they go back when it closes.
class ModalStacking : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && o->isWidgetType()) {
      auto* w = static_cast<QWidget*>(o);
      if (w->isWindow() && StandsAbove(*w)) QMetaObject::invokeMethod(this, [this] { Restack(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void Restack() {
    if (QWidget* above = WindowAbove()) {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (StandsAbove(*w) || !w->isVisible() || !(w->windowFlags() & Qt::WindowStaysOnTopHint)) continue;
        QWindow* h = w->windowHandle();
        if (!h || !(h->flags() & Qt::WindowStaysOnTopHint)) continue;
        h->setFlags(h->flags() & ~Qt::WindowStaysOnTopHint);
        lowered_.push_back(w);
      }
      above->raise();
      return;
    }
    for (const QPointer<QWidget>& w : lowered_)
      if (w && w->windowHandle()) w->windowHandle()->setFlags(w->windowHandle()->flags() | Qt::WindowStaysOnTopHint);
    lowered_.clear();
  }

  std::vector<QPointer<QWidget>> lowered_;
};

}  // namespace

void InstallModalStacking() {
  static ModalStacking* stacking = nullptr;
  if (stacking || !qApp) return;
  stacking = new ModalStacking(qApp);
  qApp->installEventFilter(stacking);
}

void StandAboveToolWindows(QWidget& window) { window.setProperty(kAboveToolWindows, true); }

bool KeptOnTop(const QWidget& window) {
  const QWindow* h = window.windowHandle();
  return h ? (h->flags() & Qt::WindowStaysOnTopHint) != 0 : (window.windowFlags() & Qt::WindowStaysOnTopHint) != 0;
}
