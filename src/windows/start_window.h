// The start window: a borderless picture of the simulation with short
// explanations, shown over the main window at start-up. Any click on it, or
// moving the focus away, hides it and brings the main window forward.
#pragma once
#include <QPointer>
#include <QWidget>

class QLabel;

class StartWindow : public QWidget {
  Q_OBJECT
 public:
  explicit StartWindow(QWidget* parent = nullptr);

  // Applies the window texts, centres the window on mainWindow (on the screen
  // when there is none), keeps it above all other windows and shows it.
  void showOver(QWidget* mainWindow);

  // Hides the window and shows the main window; nothing when already hidden.
  void dismiss();

 signals:
  void dismissed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> main_;
  QLabel* picture_ = nullptr;
  QLabel* clickCatcher_ = nullptr;  // transparent, over everything: a click anywhere lands here
  // Only a window that had the focus can lose it: a deactivation before the first
  // activation (the main window still coming up) must not hide it unseen.
  bool wasActive_ = false;
};
