/*
 * Creates the tool windows, joins them to the field window with callbacks and signals, and opens,
 * places and refreshes them. A focus signal from the field reaches FocusMoved, which passes the
 * slot to the details window and records the robot in watched_. That record is the shared state
 * behind the gene activity window: ActivityDraw and a repeating timer test it against the world
 * before a grid or caption is trusted. Stealth and TrayMouseDown form a pair that swaps the main
 * window for a tray icon and back, with stealthMode telling which of the two is in force.
 */
#include "windows/robot_windows.h"

#include <QTimer>

#include "windows/console_window.h"
#include "windows/details_window.h"
#include "windows/family_window.h"
#include "windows/field_window.h"
#include "windows/gene_activity_window.h"
#include "windows/main_window.h"
#include "windows/pass_driver.h"
#include "windows/qt_host.h"
#include "windows/tray_icon.h"
#include "windows/wall_tool.h"
#include "windows/window_place.h"
#include "world/world_state.h"

namespace {
// A tool window's first showing: at the given corner of the main window's field,
// rather than wherever the desktop puts new windows.
void PlaceOnce(QWidget* tool, const QWidget& field, bool right, int dy) {
  PlaceInFieldOnce(*tool, field, right ? FieldCorner::TopRight : FieldCorner::TopLeft, 0, dy);
}
}  // namespace

RobotWindows::RobotWindows(World& w, MainWindow& main, FieldWindow& field, PassDriver& driver,
                           std::unique_ptr<TrayService> tray)
    : w_(w), main_(main), field_(field), driver_(driver) {
  consoles_ = std::make_unique<ConsoleInterpreter>(w_, driver_, &main_);
  details_ = new DetailsWindow(w_, &main_);
  activity_ = new GeneActivityWindow(&main_);
  walls_ = new WallTool(w_, &main_);
  // A tray service handed in by the caller is used as it is; the Qt one is made just when the
  // argument is empty.
  tray_ = new TrayIcon(tray ? std::move(tray) : MakeQtTrayService(this), this);

  consoles_->showDna = [this] { details_->ShowDnaOfFocus(); };
  consoles_->redraw = [this] { field_.RedrawAndSpreadGrid(); };
  details_->openConsole = [this] { OpenConsole(); };
  details_->showActivations = [this] { ShowActivations(); };

  walls_->routeFieldClicks = [this](bool on) { field_.SetWallTracing(on); };
  walls_->drawSegment = [this](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    field_.DrawLines({FamilyLine{x1, y1, x2, y2, 0xFFFFFF}});
  };
  walls_->redrawField = [this] { field_.DrawAllRobs(); };
  // The job is captured by value, so it stays valid if the driver runs it after this call has
  // returned.
  walls_->betweenPasses = [this](std::function<void()> job) {
    driver_.RunBetweenPasses("walls", [job](World&) { job(); });
  };

  connect(&field_, &FieldWindow::wallPointAdded, this, [this](int x, int y) {
    walls_->AddPoint(static_cast<float>(x), static_cast<float>(y));
  });
  connect(&field_, &FieldWindow::detailsHideRequested, this, [this] {
    details_->hide();
    if (activity_->isVisible()) activity_->ShowNoRobot();
  });
  connect(&field_, &FieldWindow::detailsRequested, this, [this](int slot) {
    PlaceOnce(details_, field_, true, 0);
    details_->show();
    details_->RefreshDna();
    details_->raise();
    details_->Refresh(slot);
  });
  connect(&field_, &FieldWindow::robotFocused, this, &RobotWindows::FocusMoved);
  // Robots die while no cycle of the window's runs (killed from a menu, a paused world's
  // console): the windows that show one check now and then that it is there.
  auto* check = new QTimer(this);
  connect(check, &QTimer::timeout, this, &RobotWindows::CheckRobots);
  // In milliseconds: a robot that dies in a paused world is noticed about half a second later.
  check->start(500);
  // Needs activity_ to exist already. Slot 0 means no selection, so the window has a caption
  // before the first focus signal.
  WatchActivity(0);
  connect(tray_, &TrayIcon::MouseDown, this, [this](int) { TrayMouseDown(); });
  tray_->owner = &field_;
}

// Defined here because unique_ptr needs the complete ConsoleInterpreter to delete it, and the
// header just forward-declares that class.
RobotWindows::~RobotWindows() = default;


// Built on first use and kept, so drawLines is wired once.
FamilyWindow& RobotWindows::Family() {
  if (!family_) {
    family_ = new FamilyWindow(w_, &main_);
    family_->drawLines = [this](const std::vector<FamilyLine>& lines) { field_.DrawLines(lines); };
  }
  return *family_;
}

void RobotWindows::ShowDetails() {
  PlaceOnce(details_, field_, true, 0);
  details_->show();
  details_->raise();
  details_->Refresh(w_.FocusRob);
}

void RobotWindows::ShowFamilyTies() {
  PassHold hold(&driver_);  // a modal window: the world waits
  Family().CountAndShow();
}

// Whether the focused robot already has a console must be read before opening one. The range test
// comes first because FocusRob indexes rob.
void RobotWindows::OpenConsole() {
  // Consoles cascade from the field's top-left corner.
  const bool had = w_.FocusRob >= 1 && w_.FocusRob <= kMaxRobs && w_.rob[w_.FocusRob].console != nullptr;
  ConsoleWindow* c = consoles_->OpenConsole();
  if (!c || had) return;
  // Counts newly opened consoles only. The fourth lands at 72, 72; the ninth has count 8, and 8 %
  // 8 puts it back in the corner.
  const int k = consolesOpened_++ % 8;
  PlaceInField(*c, field_, FieldCorner::TopLeft, 24 * k, 24 * k);
}

void RobotWindows::ShowActivations() {
  PlaceOnce(activity_, field_, true, details_->height() + 40);
  activity_->show();
  activity_->raise();
}

void RobotWindows::ShowWalls() {
  // Stacks below the other two with gaps of 40: heights of 300 and 200 give an offset of 580.
  PlaceOnce(walls_, field_, true, details_->height() + activity_->height() + 80);
  walls_->show();
  walls_->raise();
}

void RobotWindows::Cycle() { consoles_->RunCycles(1); }

void RobotWindows::Stealth() {
  // Without a notification area the hidden window could never come back.
  if (!tray_->Available()) {
    w_.host.dialogs->ShowMessage("This desktop has no notification area, so the window cannot hide in it.",
                         "Stealth mode", MsgIcon::Warning);
    return;
  }
  // The icon is added before the window hides, so there is a way back.
  tray_->Add();
  main_.stealthMode = -1;
  main_.hide();
}

void RobotWindows::TrayMouseDown() {
  // Outside stealth mode a click on the icon changes nothing.
  if (main_.stealthMode == 0) return;
  main_.show();
  tray_->Remove();
  main_.stealthMode = 0;
}

bool RobotWindows::DetailsVisible() const { return details_->isVisible(); }
void RobotWindows::InfoUpdate(int slot) { details_->Refresh(slot); }
bool RobotWindows::GeneActivityVisible() const { return activity_->isVisible(); }

void RobotWindows::FocusMoved(int slot) {
  details_->Follow(slot);
  WatchActivity(slot);
}

void RobotWindows::NewWorld() { FocusMoved(0); }

void RobotWindows::WatchActivity(int slot) {
  // The range is tested on the int, before narrowing: 70000 cast first would wrap to 4464 and
  // could pass for a real slot. Out-of-range values become 0.
  watched_ = ConsoleRobotOf(w_, static_cast<int16_t>(slot >= 0 && slot <= kMaxRobs ? slot : 0));
  activity_->ShowNoRobot();
  ShowActivityState();
}

// A live robot gets no note. One that has gone is named by its serial, since its slot may be
// reused; slot 0 or serial 0 reads as no robot.
void RobotWindows::ShowActivityState() {
  if (watched_.slot > 0 && ConsoleRobotLive(w_, watched_))
    activity_->SetCaptionNote(QString());
  else if (watched_.slot > 0 && watched_.serial != 0)
    activity_->SetCaptionNote(QString::fromStdString(": robot" + ShownNumber(watched_.serial) + " gone"));
  else
    activity_->SetCaptionNote(QStringLiteral(": no robot"));
}

void RobotWindows::ActivityDraw(const std::vector<bool>& ran) {
  // The selection moved without a click (a start, the best robot, a console's DNA button).
  if (w_.FocusRob != watched_.slot || watched_.run.Restarted()) WatchActivity(w_.FocusRob);
  // A slot whose robot is gone may hold a newborn by now: its genes are not the ones shown.
  if (!ConsoleRobotLive(w_, watched_)) {
    ShowActivityState();
    return;
  }
  activity_->DrawGrid(ran);
}

// Hidden windows are skipped. After a restart the watch is renewed before the caption is set, or
// the note would describe a robot of the earlier run.
void RobotWindows::CheckRobots() {
  if (details_->isVisible()) details_->CheckRobot();
  if (activity_->isVisible()) {
    if (watched_.run.Restarted()) WatchActivity(w_.FocusRob);
    ShowActivityState();
  }
}
