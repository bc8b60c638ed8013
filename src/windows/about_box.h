// The about box: the program's name, version, credits and licence note, closed
// with its one button (or Enter or Escape).
#pragma once
#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(QWidget* parent = nullptr);

  // The lines the text box is filled with, top to bottom.
  static QStringList AboutLines();

 protected:
  // Every showing applies the window texts and refills the text box, so opening
  // the box again never repeats its text.
  void showEvent(QShowEvent* event) override;

 private:
  QPlainTextEdit* text_ = nullptr;
};
