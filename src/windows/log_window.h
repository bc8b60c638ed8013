// The log window: a timestamped line for every organism-exchange event. The log
// text lives for the whole process, whether or not the window is open, so lines
// written before the window is first shown are not lost.
#pragma once
#include <QDateTime>
#include <QString>
#include <QWidget>

class QPlainTextEdit;

class LogWindow : public QWidget {
  Q_OBJECT
 public:
  explicit LogWindow(QWidget* parent = nullptr);

  // Appends one entry: CR LF, the date and time in the system's short formats,
  // ": " and the text; the open window, if any, shows it with the newest line in view.
  static void AddLog(const QString& text);
  // One entry as AddLog appends it, for the given moment.
  static QString LogEntry(const QString& text, const QDateTime& when);
  static const QString& LogText();

  // The one log window, made with the given parent on first use; Existing() does
  // not make it.
  static LogWindow* Instance(QWidget* parent);
  static LogWindow* Existing();
  // Shows the one log window (the main window's "Show logs"); it first opens in the
  // field's bottom-left corner.
  static void ShowFor(QWidget* parent, const QWidget* field = nullptr);
  static bool IsShown();

  QPlainTextEdit* TextBox() const { return textBox_; }

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Refill();

  QPlainTextEdit* textBox_ = nullptr;
};
