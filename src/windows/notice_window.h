// The notice pop-up: one short text for five seconds at the top-right corner of
// the main window, above every other window; it can be dragged or closed.
#pragma once
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

class NoticeWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kShowMs = 5000;

  // anchor: the main window whose top-right corner the notice sits in.
  explicit NoticeWindow(QWidget* anchor = nullptr);

  // Shows the text; the notice stays hidden while the settings dialog is open.
  void Appear(const QString& text);
  // Puts the notice above all other windows without moving or resizing it.
  void StayOnTop();

  // Answers whether the settings dialog is visible; unset means it is not.
  std::function<bool()> settingsVisible;

  QLabel* TextLabel() const { return text_; }
  QLabel* ShadowLabel() const { return shadow_; }
  QLabel* CloseLabel() const { return close_; }
  QTimer& HideTimer() { return hideTimer_; }
  QPoint GrabPoint() const { return grab_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void Dismiss();
  void Press(const QPoint& at);
  void Move(const QPoint& at, bool onLabel);

  QWidget* anchor_ = nullptr;
  QLabel* text_ = nullptr;
  QLabel* shadow_ = nullptr;
  QLabel* close_ = nullptr;
  QTimer hideTimer_;
  QPoint grab_{0, 0};
};
