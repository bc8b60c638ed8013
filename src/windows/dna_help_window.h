// The DNA help window: the program's own short guide to the DNA language, told
// from a robot's point of view. One instance, shown modeless.
#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class DnaHelpWindow : public QDialog {
  Q_OBJECT
 public:
  static constexpr char kTitle[] = "Tolvekmara V2.32beta DNA Help";

  explicit DnaHelpWindow(QWidget* parent = nullptr);

  // The help text's lines, top to bottom, without their line ends.
  static QStringList HelpLines();
  // The whole text: every line ending with CR LF.
  static QString HelpText();
  // The words the help has an entry for, in order.
  static QStringList EntryWords();

  // Shows the one help window, made with the given parent on first use.
  static DnaHelpWindow* ShowFor(QWidget* parent);

  QPlainTextEdit* HelpBox() const { return helpBox_; }
  QLabel* TitleLabel() const { return title_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  QPlainTextEdit* helpBox_ = nullptr;
  QLabel* title_ = nullptr;
  QPushButton* ok_ = nullptr;
};
