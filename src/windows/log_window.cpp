/*
 * Keeps the log as one growing string for the whole process and mirrors it in at most one
 * registered window. AddLog extends the string first and then has the window, if there is one,
 * reload its text box from it. The window can thus be destroyed and made again without losing
 * lines. AddLog may touch widgets, so it belongs on the GUI thread.
 */
#include "windows/log_window.h"

#include <QEvent>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextCursor>

#include "windows/window_place.h"

namespace {

QString& Log() {
  static QString text;
  return text;
}

// The pointer clears itself when the window is destroyed, for instance along with its parent, and
// Instance then makes a new one.
QPointer<LogWindow>& TheForm() {
  static QPointer<LogWindow> form;
  return form;
}

// The window's margins around the text box, 240 and 520 twips at 15 twips a pixel.
constexpr int kSideMargin = 16;
constexpr int kTopBottomMargin = 35;

}  // namespace

LogWindow::LogWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("LogWindow"));
  setWindowTitle(QStringLiteral("Log window"));
  textBox_ = new QPlainTextEdit(this);
  textBox_->setObjectName(QStringLiteral("TextBox"));
  textBox_->setReadOnly(true);
  textBox_->move(0, 0);
  resize(480, 320);
  // Brings in the lines logged before this window existed.
  Refill();
}

QString LogWindow::LogEntry(const QString& text, const QDateTime& when) {
  const QLocale locale = QLocale::system();
  return QStringLiteral("\r\n") + locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         locale.toString(when.time(), QLocale::ShortFormat) + QStringLiteral(": ") + text;
}

void LogWindow::AddLog(const QString& text) {
  Log() += LogEntry(text, QDateTime::currentDateTime());
  if (LogWindow* form = TheForm()) form->Refill();
}

const QString& LogWindow::LogText() { return Log(); }

LogWindow* LogWindow::Instance(QWidget* parent) {
  // The parent counts only when the window is made; later calls ignore it. A LogWindow constructed
  // directly is not registered here, so AddLog does not refresh it.
  if (!TheForm()) TheForm() = new LogWindow(parent);
  return TheForm();
}

LogWindow* LogWindow::Existing() { return TheForm(); }

void LogWindow::ShowFor(QWidget* parent, const QWidget* field) {
  LogWindow* form = Instance(parent);
  if (field) PlaceInFieldOnce(*form, *field, FieldCorner::BottomLeft);
  form->show();
  form->raise();
  form->activateWindow();
}

bool LogWindow::IsShown() {
  const LogWindow* form = TheForm();
  return form && form->isVisible();
}

void LogWindow::Refill() {
  // The box shows lines, so the stored CR LF pairs become its line breaks.
  QString shown = Log();
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  textBox_->setPlainText(shown);
  // setPlainText puts the cursor back at the start, so it is moved to the end to bring the newest
  // line into view.
  textBox_->moveCursor(QTextCursor::End);
  textBox_->ensureCursorVisible();
}

bool LogWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Refill();
  return QWidget::event(e);
}

void LogWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const QSize size = e->size();
  QSize box = textBox_->size();
  // A window of 480 x 320 gives a box of 464 x 285. A side no larger than its margin leaves the
  // box's old measure, so it never becomes zero or negative here.
  if (size.width() > kSideMargin) box.setWidth(size.width() - kSideMargin);
  if (size.height() > kTopBottomMargin) box.setHeight(size.height() - kTopBottomMargin);
  textBox_->resize(box);
}
