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

QPointer<LogForm>& TheForm() {
  static QPointer<LogForm> form;
  return form;
}

// The window's margins around the text box, 240 and 520 twips at 15 twips a pixel.
constexpr int kSideMargin = 16;
constexpr int kTopBottomMargin = 35;

}  // namespace

LogForm::LogForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("LogForm"));
  setWindowTitle(QStringLiteral("Log window"));
  textBox_ = new QPlainTextEdit(this);
  textBox_->setObjectName(QStringLiteral("TextBox"));
  textBox_->setReadOnly(true);
  textBox_->move(0, 0);
  resize(480, 320);
  Refill();
}

QString LogForm::LogEntry(const QString& text, const QDateTime& when) {
  const QLocale locale = QLocale::system();
  return QStringLiteral("\r\n") + locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         locale.toString(when.time(), QLocale::ShortFormat) + QStringLiteral(": ") + text;
}

void LogForm::AddLog(const QString& text) {
  Log() += LogEntry(text, QDateTime::currentDateTime());
  if (LogForm* form = TheForm()) form->Refill();
}

const QString& LogForm::LogText() { return Log(); }

LogForm* LogForm::Instance(QWidget* parent) {
  if (!TheForm()) TheForm() = new LogForm(parent);
  return TheForm();
}

LogForm* LogForm::Existing() { return TheForm(); }

void LogForm::ShowFor(QWidget* parent, const QWidget* field) {
  LogForm* form = Instance(parent);
  if (field) PlaceInFieldOnce(*form, *field, FieldCorner::BottomLeft);
  form->show();
  form->raise();
  form->activateWindow();
}

bool LogForm::IsShown() {
  const LogForm* form = TheForm();
  return form && form->isVisible();
}

void LogForm::Refill() {
  // The box shows lines, so the stored CR LF pairs become its line breaks.
  QString shown = Log();
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  textBox_->setPlainText(shown);
  textBox_->moveCursor(QTextCursor::End);
  textBox_->ensureCursorVisible();
}

bool LogForm::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Refill();
  return QWidget::event(e);
}

void LogForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const QSize size = e->size();
  QSize box = textBox_->size();
  if (size.width() > kSideMargin) box.setWidth(size.width() - kSideMargin);
  if (size.height() > kTopBottomMargin) box.setHeight(size.height() - kTopBottomMargin);
  textBox_->resize(box);
}
