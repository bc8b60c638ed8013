// The robot console: a small window on top of the others, attached to one robot, with
// an output pane, an input line with its history and a strip of buttons. Every
// console hands its lines through the one relay (ConsoleLineRelay) to the one interpreter
// (ConsoleInterpreter), which runs them between passes of the main loop.
#pragma once
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "control/console_commands.h"

class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class PassDriver;
class ConsoleWindow;
struct World;

// The console event relay: one for the whole run.
class ConsoleLineRelay : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  void Send(ConsoleWindow* from, int ind, const QString& text) { emit LineEntered(from, ind, text); }
 signals:
  void LineEntered(ConsoleWindow* from, int ind, const QString& text);
};

// The interpreter behind every console, and the owner of the cycle stepping.
class ConsoleInterpreter : public QObject {
  Q_OBJECT
 public:
  ConsoleInterpreter(World& w, PassDriver& driver, QWidget* consoleParent);
  ~ConsoleInterpreter() override;

  ConsoleLineRelay& Relay() { return relay_; }
  ConsoleStepper& Stepper() { return stepper_; }
  // "showdna": installed by the main window (the details window).
  std::function<void()> showDna;
  // Redraws the field (the DNA button).
  std::function<void()> redraw;

  // A console for the selected robot, unless it has one; sharing is switched off.
  // Returns the robot's console, or null when no robot is selected.
  ConsoleWindow* OpenConsole();
  // The robot in slot has no console any more (only when it is that console).
  void EndConsole(int slot, ConsoleWindow* console);
  // num cycles, between passes, with the window answering.
  void RunCycles(int num);

 private:
  void RunLine(ConsoleWindow* from, int ind, const QString& text);

  World& w_;
  PassDriver& driver_;
  QWidget* parent_;
  ConsoleLineRelay relay_;
  ConsoleStepper stepper_;
  int64_t jobs_ = 0;
};

class ConsoleWindow : public QWidget {
  Q_OBJECT
 public:
  ConsoleWindow(World& w, ConsoleInterpreter& interp, QWidget* parent = nullptr);
  ~ConsoleWindow() override;

  // Bound to robot ind and shown.
  void Attach(int16_t ind, const std::string& title, const std::string& welc);
  void SetTitle(const std::string& title);
  void Print(const std::string& txt);
  // Word ind of the last parsed line.
  const std::string& Word(int ind) const { return words_.text(ind); }
  const ConsoleWords& Words() const { return words_; }
  const ConsoleHistory& History() const { return history_; }
  const ConsoleRobot& Robot() const { return robot_; }
  int16_t RobotSlot() const { return robot_.slot; }
  // The pane as the program keeps it (CR LF between lines).
  const std::string& PaneText() const { return pane_; }

  // Whether p is a console window that still exists (robot records hold plain pointers).
  static bool IsLive(const void* p);
  // Says once that the robot is gone, when it is.
  void CheckRobot();

  QLineEdit* Input() const { return input_; }
  QPlainTextEdit* Output() const { return output_; }
  QToolButton* Button(const char* name) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  void Enter();
  void Fire(const std::string& line);
  void ButtonLine(std::initializer_list<const char*> ws, const char* line);
  void ShowDnaButton();
  void FlushPane();

  World& w_;
  ConsoleInterpreter& interp_;
  ConsoleRobot robot_;
  ConsoleWords words_;
  ConsoleHistory history_;
  std::string pane_;
  bool paneDirty_ = false;
  bool goneSaid_ = false;
  int checkTimer_ = 0;
  QPlainTextEdit* output_ = nullptr;
  QLineEdit* input_ = nullptr;
  QWidget* buttonStrip_ = nullptr;
};
