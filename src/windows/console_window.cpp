/*
 * Carries a typed line or button press from a console window to the simulation. The window first
 * stores the parsed words, then Fire sends a signal through the shared relay to RunLine, which
 * copies those words and queues the command between passes. Output comes back through WindowOut
 * into pane_, from which the widget is refreshed later. Windows delete themselves on closing while
 * robot records and queued jobs still hold plain pointers to them, so the set of live consoles is
 * consulted before such a pointer is used.
 */
#include "windows/console_window.h"

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "common/leading_number.h"
#include "common/numeric.h"
#include "windows/localize.h"
#include "windows/pass_driver.h"
#include "world/world_state.h"

namespace {

// Holds the address of each console from its constructor to its destructor. Looking up an address
// here never dereferences it, so a stale pointer can be tested.
std::set<const void*>& LiveConsoles() {
  static std::set<const void*> s;
  return s;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A pane line as the widget shows it: without the CR of the program's line ends.
QString Shown(const std::string& pane) {
  QString t = Q(pane);
  t.remove(QLatin1Char('\r'));
  return t;
}

}  // namespace

// ---------------------------------------------------------------- interpreter

ConsoleInterpreter::ConsoleInterpreter(World& w, PassDriver& driver, QWidget* consoleParent)
    : w_(w), driver_(driver), parent_(consoleParent) {
  connect(&relay_, &ConsoleLineRelay::LineEntered, this, &ConsoleInterpreter::RunLine);
}

ConsoleInterpreter::~ConsoleInterpreter() = default;

// An existing console is returned as it is, without a new Attach, so its text and history survive.
// The focus slot must lie in 1 to kMaxRobs and be in use, otherwise the result is null.
ConsoleWindow* ConsoleInterpreter::OpenConsole() {
  const int s = w_.FocusRob;
  if (s < 1 || s > kMaxRobs || !w_.rob[s].inuse) return nullptr;
  RobotRec& r = w_.rob[s];
  // The pointer is looked up before the cast, because the record may still name a window that has
  // been destroyed.
  if (r.console && ConsoleWindow::IsLive(r.console)) return static_cast<ConsoleWindow*>(r.console);
  auto* c = new ConsoleWindow(w_, *this, parent_);
  r.console = c;
  c->Attach(static_cast<int16_t>(s), ConsoleTitle(w_, static_cast<int16_t>(s)),
                ConsoleWelcome(w_, static_cast<int16_t>(s)));
  c->Print("Type 'help' for commands");
  w_.IntActive = 0;
  return c;
}

// The comparison keeps a late call from an old window from detaching a newer console that now
// belongs to the same slot.
void ConsoleInterpreter::EndConsole(int slot, ConsoleWindow* console) {
  if (slot < 1 || slot > kMaxRobs) return;
  if (w_.rob[slot].console == console) w_.rob[slot].console = nullptr;
}

// Called while a run is in progress, this steps at once through the same stepper instead of
// queueing. Otherwise the whole run becomes one job between passes.
void ConsoleInterpreter::RunCycles(int num) {
  // A cycle command typed during one of the yields of a run of cycles joins that run.
  if (stepper_.running) {
    stepper_.cycle(w_, num);
    return;
  }
  // Each cycle yields; the passes of the main loop wait until the run ends, and so does
  // any work that must see the world between cycles. Commands that come during a pass
  // wait for its end, each under its own key, so none is lost.
  driver_.RunBetweenPasses("console cycle " + std::to_string(++jobs_), [this, num](World& w) {
    driver_.RunAsPass([this, &w, num] { stepper_.cycle(w, num); });
  });
}

namespace {
// Passes a command's output to the console that sent it. The window can be closed while the
// command waits or runs, so it is checked again for each line; output for a closed one is dropped.
class WindowOut : public ConsoleUi {
 public:
  WindowOut(ConsoleWindow* c, ConsoleInterpreter& i) : c_(c), i_(i) {}
  void TextOut(const std::string& line) override {
    if (ConsoleWindow::IsLive(c_)) c_->Print(line);
  }
  void ShowDna() override {
    if (i_.showDna) i_.showDna();
  }

 private:
  ConsoleWindow* c_;
  ConsoleInterpreter& i_;
};
}  // namespace

// The slot and text in the signal are not used: the words and the robot binding are read from the
// sending window.
void ConsoleInterpreter::RunLine(ConsoleWindow* from, int /*ind*/, const QString& /*text*/) {
  if (!ConsoleWindow::IsLive(from)) return;
  // The words as that console parsed them, taken now: it may parse another line before
  // the command runs.
  const ConsoleWords words = from->Words();
  const ConsoleRobot robot = from->Robot();
  // Words count from 1, so "cycle 5" has "cycle" as word 1 and "5" as word 2. It is handled apart
  // from the other commands because RunCycles can join a run already under way.
  if (words.text(1) == "cycle") {
    RunCycles(num::ToShort(LeadingNumber(words.text(2))));
    return;
  }
  // Commands change robots and cells: never in the middle of a cycle.
  driver_.RunBetweenPasses("console " + std::to_string(++jobs_), [this, from, words, robot](World& w) {
    WindowOut out(from, *this);
    ConsoleCommand(w, robot, words, out, stepper_);
  });
}

// ---------------------------------------------------------------- window

ConsoleWindow::ConsoleWindow(World& w, ConsoleInterpreter& interp, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      w_(w),
      interp_(interp) {
  LiveConsoles().insert(this);
  setObjectName(QStringLiteral("ConsoleWindow"));
  // Closing destroys the window instead of hiding it, which is why IsLive is needed wherever its
  // pointer is kept.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(4, 4, 4, 4);
  v->setSpacing(3);

  buttonStrip_ = new QWidget(this);
  buttonStrip_->setObjectName(QStringLiteral("ButtonStrip"));
  auto* strip = new QHBoxLayout(buttonStrip_);
  strip->setContentsMargins(0, 0, 0, 0);
  strip->setSpacing(2);
  struct B {
    const char* name;
    const char* text;
    const char* tip;
    std::function<void()> run;
  } buttons[] = {
      {"PlayButton", "\u25B6", "Play", [this] { ButtonLine({"play"}, "play"); }},
      {"PauseButton", "\u275A\u275A", "Pause", [this] { ButtonLine({"pause"}, "pause"); }},
      {"CycleButton", "1", "Single cycle", [this] { ButtonLine({"cycle", "1"}, "cycle"); }},
      {"EyeButton", "Eye", "Print the eye cells", [this] { ButtonLine({"printeye"}, "printeye"); }},
      {"TasteButton", "Taste", "Print the taste cells", [this] { ButtonLine({"printtaste"}, "printtaste"); }},
      {"TouchButton", "Touch", "Print the touch cells", [this] { ButtonLine({"printtouch"}, "printtouch"); }},
      {"ClearButton", "Clear", "Clear the console", [this] {
         // Both copies are cleared: FlushPane rewrites the widget from pane_, so clearing the
         // widget alone would bring the old text back at the next print.
         pane_.clear();
         output_->clear();
       }},
      {"DnaButton", "DNA", "Show the robot's DNA", [this] { ShowDnaButton(); }},
  };
  for (const B& b : buttons) {
    auto* t = new QToolButton(buttonStrip_);
    t->setObjectName(QString::fromLatin1(b.name));
    t->setText(QString::fromUtf8(b.text));
    t->setToolTip(QString::fromUtf8(b.tip));
    t->setAutoRaise(true);
    connect(t, &QToolButton::clicked, this, b.run);
    strip->addWidget(t);
  }
  strip->addStretch(1);
  v->addWidget(buttonStrip_);

  output_ = new QPlainTextEdit(this);
  output_->setObjectName(QStringLiteral("Output"));
  output_->setReadOnly(true);
  output_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  v->addWidget(output_, 1);

  input_ = new QLineEdit(this);
  input_->setObjectName(QStringLiteral("Input"));
  QFont small = input_->font();
  small.setPointSizeF(7.5);
  input_->setFont(small);
  // The filter sees Return, Up and Down before the line edit does.
  input_->installEventFilter(this);
  v->addWidget(input_);

  resize(360, 300);
  LocalizeForm(this);
  checkTimer_ = startTimer(1000);
}

ConsoleWindow::~ConsoleWindow() {
  LiveConsoles().erase(this);
  // No robot record may keep pointing here.
  const int top = std::clamp<int>(w_.TopSlot, 0, kMaxRobs);
  for (int i = 1; i <= top; ++i)
    if (w_.rob[i].console == this) w_.rob[i].console = nullptr;
}

bool ConsoleWindow::IsLive(const void* p) { return p && LiveConsoles().count(p) > 0; }

QToolButton* ConsoleWindow::Button(const char* name) const {
  return buttonStrip_->findChild<QToolButton*>(QString::fromLatin1(name));
}

// Starts afresh: history, the gone notice and the pane text are all replaced. The pane is flushed
// directly so the welcome text is there when the window appears.
void ConsoleWindow::Attach(int16_t ind, const std::string& title, const std::string& welc) {
  history_ = ConsoleHistory{};
  robot_ = ConsoleRobotOf(w_, ind);
  goneSaid_ = false;
  SetTitle(title);
  pane_ = welc;
  FlushPane();
  show();
  raise();
  activateWindow();
  input_->setFocus();  // ready to type into
}

void ConsoleWindow::SetTitle(const std::string& title) { setWindowTitle(Q(title)); }

void ConsoleWindow::Print(const std::string& txt) {
  ConsoleAppend(pane_, txt);
  // Genes print many lines a cycle: the widget takes the text once the loop gets a turn.
  if (paneDirty_) return;
  paneDirty_ = true;
  // A zero timer fires when control returns to the event loop, so 50 prints in one cycle cost one
  // refresh. With this as its context, it is dropped if the window is destroyed first.
  QTimer::singleShot(0, this, &ConsoleWindow::FlushPane);
}

// The flag is cleared so that the next Print schedules a new refresh. Replacing the whole text
// resets the view, hence the scroll back to the end.
void ConsoleWindow::FlushPane() {
  paneDirty_ = false;
  output_->setPlainText(Shown(pane_));
  output_->moveCursor(QTextCursor::End);
  output_->verticalScrollBar()->setValue(output_->verticalScrollBar()->maximum());
}

// Run by the one-second timer. goneSaid_ makes the notice and title change happen once for each
// Attach.
void ConsoleWindow::CheckRobot() {
  if (goneSaid_ || ConsoleRobotLive(w_, robot_)) return;
  goneSaid_ = true;
  Print(ConsoleGoneText(robot_));
  SetTitle("Robot " + ShownNumber(robot_.serial) + " console (gone)");
}

void ConsoleWindow::timerEvent(QTimerEvent* e) {
  if (e->timerId() == checkTimer_) CheckRobot();
}

void ConsoleWindow::Fire(const std::string& line) { interp_.Relay().Send(this, robot_.slot, Q(line)); }

void ConsoleWindow::Enter() {
  const std::string line = input_->text().toStdString();
  if (line.empty()) return;
  Print(line);
  // Parsing must come before Fire: the signal reaches RunLine directly, and that reads words_
  // rather than the line.
  words_.parse(line);
  Fire(line);
  history_.Add(line);
  input_->clear();
}

// Sets the words without parsing. Unlike Enter, it neither echoes the line nor adds it to the
// history.
void ConsoleWindow::ButtonLine(std::initializer_list<const char*> ws, const char* line) {
  words_.set(ws);
  Fire(line);
}

void ConsoleWindow::ShowDnaButton() {
  // The focus moves to this console's robot only while that robot is live, as the slot could
  // otherwise hold another one.
  if (ConsoleRobotLive(w_, robot_)) w_.FocusRob = robot_.slot;
  Print("showdna");
  input_->setText(QStringLiteral("showdna"));
  words_.parse("showdna");
  Fire("showdna");
  history_.Add("showdna");
  if (interp_.redraw) interp_.redraw();
}

// Returning true consumes the key, so the line edit never acts on it; all other keys go on to
// normal handling.
bool ConsoleWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == input_ && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        Enter();
        return true;
      case Qt::Key_Up:
        input_->setText(Q(history_.Up()));
        return true;
      case Qt::Key_Down:
        input_->setText(Q(history_.Down()));
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void ConsoleWindow::closeEvent(QCloseEvent* e) {
  // Deletion follows after the close event, so the window still counts as live for a moment.
  // Detaching it now makes OpenConsole create a new console instead of returning this closing one.
  interp_.EndConsole(robot_.slot, this);
  QWidget::closeEvent(e);
}
