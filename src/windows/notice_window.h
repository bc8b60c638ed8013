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
  void stayontop();

  // Answers whether the settings dialog is visible; unset means it is not.
  std::function<bool()> settingsVisible;

  QLabel* NetLab() const { return netLab_; }
  QLabel* Netlab2() const { return netlab2_; }
  QLabel* Label1() const { return label1_; }
  QTimer& Timer1() { return timer1_; }
  QPoint Grab() const { return grab_; }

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
  QLabel* netLab_ = nullptr;
  QLabel* netlab2_ = nullptr;
  QLabel* label1_ = nullptr;
  QTimer timer1_;
  QPoint grab_{0, 0};
};
