#include "windows/qt_host.h"
#include "windows/settings_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QTreeView>
#include <QMessageBox>
#include <QStringList>
#include <algorithm>

#include "common/stored_paths.h"
#include "world/world_state.h"
#include "control/sim_loop.h"
#include "control/autosave_timer.h"
#include "control/session.h"
#include "windows/graph_window.h"
#include "windows/field_window.h"
#include "windows/log_window.h"
#include "windows/main_window.h"
#include "windows/pass_driver.h"
#include "windows/robot_windows.h"
#include "windows/console_window.h"
#include "windows/gene_activity_window.h"
#include "windows/league_window.h"
#include "windows/window_place.h"


namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// None, or a value outside the enum, falls out of the switch and gives a box without an icon.
QMessageBox::Icon BoxIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Info:
      return QMessageBox::Information;
    case MsgIcon::Warning:
      return QMessageBox::Warning;
    case MsgIcon::Critical:
      return QMessageBox::Critical;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// A box without a title carries the program's name, as message boxes do.
QString BoxTitle(const std::string& title) { return title.empty() ? QStringLiteral("Tolvekmara") : Q(title); }

}  // namespace

// Walks the bar-separated parts two at a time and writes one Qt entry for each pair, joined by
// ";;". "Robots|*.txt;*.org" becomes "Robots (*.txt *.org)", while "Simulation(*.sim)|*.sim" keeps
// its single pair of parentheses.
QString QtFileFilter(const std::string& filter) {
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList out;
  // A last part without a partner is dropped, since i + 1 must still be a valid index.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString desc = parts[i].trimmed();
    const QString pattern = parts[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt reads the patterns from the last parentheses of an entry, and only
    // space-separated: "*.txt;*.org" there would match no file at all.
    const qsizetype open = desc.lastIndexOf(QLatin1Char('('));
    // When the description already ends in its own pattern, that pattern is rewritten with spaces
    // instead of being added twice: "Text(*.txt;*.org)" becomes "Text(*.txt *.org)".
    if (desc.endsWith(QLatin1Char(')')) && open >= 0 &&
        desc.mid(open + 1).chopped(1).replace(QLatin1Char(';'), QLatin1Char(' ')) == pattern)
      out << desc.left(open + 1) + pattern + QLatin1Char(')');
    else
      out << desc + QStringLiteral(" (") + pattern + QLatin1Char(')');
  }
  // Text without a bar makes no pair, so it is handed to Qt as it stands.
  if (out.isEmpty() && !filter.empty()) out << Q(filter);
  return out.join(QStringLiteral(";;"));
}

// Only sets the intervals and connects the ticks; nothing fires until StartTimers or SetSecTick
// starts a timer.
QtHost::QtHost(Session& s, MainWindow& main, FieldWindow& field, PassDriver& driver)
    : RunHost(s), w_(s.w), main_(main), field_(field), driver_(driver) {
  secTimer_.setInterval(kSecTickMs);
  autosaveTimer_.setInterval(kAutosaveMs);
  // Both ticks may come during a yield in the middle of a cycle; what they do waits
  // for the end of the pass.
  QObject::connect(&secTimer_, &QTimer::timeout, [this] {
    // Ticks that arrive during one long pass share this key, so they are queued once and do not
    // pile up.
    driver_.RunBetweenPasses("SecTimerTick", [this](World&) { SecTimerTick(session()); });
  });
  QObject::connect(&autosaveTimer_, &QTimer::timeout, [this] { AutosaveTick(); });
}

QtHost::~QtHost() = default;

namespace {
// Messages quote names from files and from other users (robots, leagues, senders):
// shown as plain text, never read as markup. The box is as wide as its title needs,
// which the desktop would otherwise cut ("About to ...imulation").
void PlainBox(QMessageBox& box) {
  box.setTextFormat(Qt::PlainText);
  if (auto* g = qobject_cast<QGridLayout*>(box.layout())) {
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 140;
    g->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), g->rowCount(), 0, 1,
               g->columnCount());
  }
}
}  // namespace

// A box stands over the modal window that asks, else over the main window; a league
// window that shows is brought forward first, since the league's questions are its own.
QWidget* QtHost::AskingWindow() {
  if (QWidget* m = QApplication::activeModalWidget()) return m;
  if (auto* league = dynamic_cast<QWidget*>(league_.get()); league && league->isVisible()) league->raise();
  return &main_;
}

void QtHost::ShowMessage(const std::string& text, const std::string& title, MsgIcon icon) {
  PassHold hold(&driver_);
  QMessageBox box(BoxIcon(icon), BoxTitle(title), Q(text), QMessageBox::Ok, AskingWindow());
  PlainBox(box);
  box.exec();
}

bool QtHost::AskYesNo(const std::string& text, const std::string& title) {
  return Ask(text, title, MsgIcon::Question);
}

bool QtHost::Ask(const std::string& text, const std::string& title, MsgIcon icon) {
  PassHold hold(&driver_);
  QMessageBox box(BoxIcon(icon), BoxTitle(title), Q(text), QMessageBox::Yes | QMessageBox::No, AskingWindow());
  PlainBox(box);
  return box.exec() == QMessageBox::Yes;
}

bool QtHost::AskOkCancel(const std::string& text, const std::string& title) {
  PassHold hold(&driver_);
  QMessageBox box(QMessageBox::NoIcon, BoxTitle(title), Q(text), QMessageBox::Ok | QMessageBox::Cancel,
                  AskingWindow());
  PlainBox(box);
  return box.exec() == QMessageBox::Ok;
}

namespace {

// The first pattern's extension ("sim" of "*.sim"), added to a name typed without one.
QString DefaultSuffix(const std::string& filter) {
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  // Without a description and a pattern there is no extension to take, and an empty suffix adds
  // nothing to the name.
  if (parts.size() < 2) return {};
  const QString first = parts[1].split(QLatin1Char(';')).first().trimmed();
  // Only a plain "*.ext" will do: "*.txt;*.org" gives "txt", but "*.*" has two stars and gives no
  // suffix.
  if (!first.startsWith(QStringLiteral("*.")) || first.count(QLatin1Char('*')) != 1) return {};
  return first.mid(2);
}

}  // namespace

std::string QtHost::RunFileDialog(bool save, const std::string& title, const std::string& initialDir,
                                  const std::string& filter) {
  PassHold hold(&driver_);
  QFileDialog d(&main_, Q(title), Q(initialDir.empty() ? w_.MainDir : NativePath(w_.MainDir, initialDir)),
                QtFileFilter(filter));
  d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (save) d.setDefaultSuffix(DefaultSuffix(filter));
  // Wide enough for the size, type and date columns, each as wide as what it holds.
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.resize(900, 520);
  if (auto* view = d.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* h = view->header();
    h->setStretchLastSection(false);
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < h->count(); ++c) h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  }
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().first().toStdString();
}

std::string QtHost::ChooseOpenFile(const std::string& title, const std::string& initialDir,
                                   const std::string& filter) {
  return RunFileDialog(false, title, initialDir, filter);
}

std::string QtHost::ChooseSaveFile(const std::string& title, const std::string& initialDir,
                                   const std::string& filter) {
  return RunFileDialog(true, title, initialDir, filter);
}

bool QtHost::YieldWillRun() {
  // The ticker is asked once and the answer kept until the yield itself, so repeated questions
  // agree with each other and with what the yield then does.
  if (yieldDecided_ == 0) yieldDecided_ = yieldTicker_.Due() ? 1 : -1;
  return yieldDecided_ > 0;
}

void QtHost::YieldToUserInterface() {
  // Uses the answer already given by YieldWillRun, or asks the ticker now if nobody asked first.
  const bool due = yieldDecided_ != 0 ? yieldDecided_ > 0 : yieldTicker_.Due();
  // Cleared before events run, because a handler may itself yield and must get a fresh decision,
  // not this one.
  yieldDecided_ = 0;
  if (!due) return;
  ++eventRuns_;
  // The driver's timer may fire in here; when the yield comes from inside a pass, Tick sees
  // inPass_ and returns, so passes never nest.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtHost::AddLog(const std::string& line) {
  LogWindow::AddLog(QString::fromStdString(line));
  log_.push_back(line);
  while (log_.size() > kLogLines) log_.pop_front();
}

bool QtHost::LogVisible() { return LogWindow::IsShown(); }

void QtHost::SetLogCaption(const std::string& caption) {
  if (LogWindow* form = LogWindow::Existing()) form->setWindowTitle(QString::fromStdString(caption));
}

bool QtHost::VideoOn() { return main_.videoOn != 0; }
bool QtHost::FastMode() { return main_.fastMode != 0; }
void QtHost::HideVideoOffNotice() { main_.ShowVideoOffNotice(false); }
void QtHost::SwitchVideoOn() {
  if (!main_.videoOn) main_.ToggleVideo();
}
void QtHost::DBOptsEnable(bool enab) {
  if (main_.Options()) main_.Options()->EnableRecordingOptions(enab);
}
void QtHost::Redraw() {
  // The console's cycles are drawn each one; the main loop's fast mode is paced.
  if (main_.fastMode != 0 && driver_.InLoopPass()) {
    field_.PacedRedraw();
  } else {
    field_.Redraw();
  }
}
void QtHost::DrawAllRobs() { field_.DrawAllRobs(); }

void QtHost::FillFieldRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) {
  field_.FillRect(x1, y1, x2, y2, color);
}

void QtHost::ShowFieldWindow() { main_.ShowFieldWindow(); }
void QtHost::SetFieldScale(double width, double height) { field_.SetFieldScale(width, height); }
void QtHost::SetBackground(const std::string& picture) { field_.SetBackground(Q(picture)); }

void QtHost::StartTimers() {
  // Starting a timer that runs would restart its count: only stopped ones start.
  if (!autosaveTimer_.isActive()) autosaveTimer_.start();
  // The tick stays off while the settings dialog shows, also while the world runs under
  // its modeless showing; Cancel and Change switch it on again.
  if (!secTimer_.isActive() && !main_.SettingsShown()) secTimer_.start();
}

bool QtHost::SecTickRunning() { return secTimer_.isActive(); }
void QtHost::StopSecTick() { secTimer_.stop(); }

// Safe to repeat: switching on a running tick leaves its count alone, so the next tick is not put
// off.
void QtHost::SetSecTick(bool on) {
  if (on && !secTimer_.isActive()) secTimer_.start();
  if (!on) secTimer_.stop();
}

void QtHost::EnableSimMenus() {
  main_.EnableSimCommands();
  driver_.Start();  // the first start enters the main loop
}

void QtHost::CycCaption(float cyclesPerSecond) { main_.ShowStatus(cyclesPerSecond); }
void QtHost::ShowDayNight(bool day) { main_.ShowDayNight(day); }

void QtHost::AutosaveTick() {
  // A tick inside a pass waits for the pass to end, so the autosave sees the world between two
  // cycles.
  driver_.RunBetweenPasses("AutoSaveTick", [this](World& world) {
    AutoSaveTick(world, session().AutoSave, session().Pending);
  });
}

GraphTarget* QtHost::GraphDisplay(int kind, bool make) {
  if (kind < 0 || kind > graphkind::Last) return nullptr;
  if (!graphs_[kind] && make) {
    auto* g = new GraphWindow(&main_);
    // Below the field's top edge, one kind a little right of and below the one before,
    // clear of the contest window in the corner.
    const QRect field = FieldArea(field_);
    const int k = kind - 1;
    const QSize size(std::min(600, std::max(200, field.width() - 360)), 240);
    g->StartAt(QRect(QPoint(field.left() + 350 + 24 * k, field.top() + 8 + 28 * k), size));
    main_.ShareKeys(*g);
    graphs_[kind] = std::make_unique<GraphWindowTarget>(g);
  }
  return graphs_[kind].get();
}

bool QtHost::DetailsVisible() { return main_.RobotWin().DetailsVisible(); }
void QtHost::InfoUpdate(int slot) { main_.RobotWin().InfoUpdate(slot); }
bool QtHost::GeneActivityVisible() { return main_.RobotWin().GeneActivityVisible(); }
void QtHost::GeneActivityDraw(const std::vector<bool>& ran) { main_.RobotWin().ActivityDraw(ran); }

void QtHost::ConsoleTextOut(void* console, const std::string& line) {
  // The record holds a plain pointer: only a console that still exists is written to.
  if (ConsoleWindow::IsLive(console)) static_cast<ConsoleWindow*>(console)->Print(line);
}
