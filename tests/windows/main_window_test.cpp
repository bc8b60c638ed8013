#include "windows/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenuBar>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/numeric.h"
#include "common/robot_rec.h"
#include "control/console_commands.h"
#include "control/sim_loop.h"
#include "control/sim_start.h"
#include "storage/sim_file.h"
#include "windows/details_window.h"
#include "windows/family_window.h"
#include "windows/gene_activity_window.h"
#include "windows/graph_window.h"
#include "windows/log_window.h"
#include "windows/main_window_fixture.h"
#include "windows/robot_windows.h"
#include "windows/window_place.h"
#include "windows/start_window.h"
#include "windows/status_bar.h"
#include "windows/zoom.h"

using testsupport::MainWindowRig;

namespace {

// Turned into std::string, texts compare with plain literals and a failed expectation prints them
// readably.
std::string S(const QString& s) { return s.toStdString(); }

// Walks all the slots from 1, since slot 0 is not a robot and the live ones need not lie side by
// side. The comparison with 0 makes any nonzero inuse count as exactly one.
int LiveRobots(const World& w) {
  int n = 0;
  for (int i = 1; i < kRobSlots; ++i) n += w.rob[i].inuse != 0;
  return n;
}

// How many pixels of the field image carry the colour (24-bit, red lowest).
int PixelsOf(const QImage& img, int32_t color) {
  // The world keeps red in the lowest byte and QRgb keeps it in the third, so the bytes change
  // places: 0x0000FF becomes red 255, stored as 0xFFFF0000. Both sides of the comparison below are
  // masked to 24 bits, so alpha plays no part.
  const QRgb want = qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
  return n;
}

// A widget on the toolbar shows through its action (it may sit in the overflow).
bool ShownOnToolbar(MainWindow& mw, QWidget* widget) {
  for (QAction* a : mw.ToolBar()->actions())
    if (mw.ToolBar()->widgetForAction(a) == widget) return a->isVisible();
  // A widget that has no action on this bar counts as not shown, so a false answer does not tell a
  // hidden widget from an absent one.
  return false;
}

}  // namespace

TEST(MainWindowStartUp, RunsItsStepsInOrderAndLoadsTheFieldWindow) {
  MainWindowRig rig;
  std::vector<std::string> trace;
  rig.mw->startUpTrace = &trace;
  rig.w->MainDir.clear();
  rig.mw->StartUp();

  EXPECT_EQ(trace, (std::vector<std::string>{"LoadLocalTexts", "Maximise", "Caption", "MainDir", "DisableSimCommands",
                                             "FieldSize", "Show", "FieldWindowLoad", "TrayIcon", "StartWindow"}));
  MainWindow& mw = *rig.mw;
  EXPECT_EQ(S(mw.windowTitle()), "Tolvekmara 2.36");
  EXPECT_EQ(std::filesystem::path(rig.w->MainDir), std::filesystem::path(testsupport::BinDir()));
  EXPECT_TRUE(mw.isVisible());
  EXPECT_TRUE(mw.windowState() & Qt::WindowMaximized);
  // No simulation yet: the edit and robot menus and the zoom buttons wait for one.
  EXPECT_FALSE(mw.Menu("edit")->menuAction()->isEnabled());
  EXPECT_FALSE(mw.Menu("popup")->menuAction()->isEnabled());
  EXPECT_FALSE(mw.MenuAction("ucci")->isEnabled());
  EXPECT_FALSE(mw.ZoomInButton()->isEnabled());
  EXPECT_FALSE(mw.ZoomOutButton()->isEnabled());
  // The field window's loading: its size in twips is the field, video on, the names read.
  EXPECT_EQ(rig.w->CurSett.FieldW, mw.Field().width() * 15);
  EXPECT_EQ(rig.w->CurSett.FieldH, mw.Field().height() * 15);
  EXPECT_EQ(mw.Field().View().VisibleWidth, rig.w->CurSett.FieldW);
  EXPECT_EQ(rig.w->EndSentinelX, 2 * rig.w->CurSett.FieldW);
  EXPECT_FLOAT_EQ(rig.w->CurSett.CostStore, 0.2f);
  EXPECT_EQ(mw.videoOn, -1);
  EXPECT_TRUE(mw.Field().Options().dispskin);
  EXPECT_FALSE(rig.w->sysvars[1].name.empty());
  EXPECT_TRUE(ShownOnToolbar(mw, mw.DayPic()));
  EXPECT_FALSE(ShownOnToolbar(mw, mw.NightPic()));
  EXPECT_TRUE(rig.w->host.events->StartsSimulations());  // the automatic restart is wired
  ASSERT_NE(mw.StartWin(), nullptr);
  EXPECT_TRUE(mw.StartWin()->isVisible());
  // Every part of the world's host is the main window's.
  QtHost* const h = &mw.Host();
  EXPECT_EQ(rig.w->host.events, h);
  EXPECT_EQ(rig.w->host.dialogs, h);
  EXPECT_EQ(rig.w->host.loop, h);
  EXPECT_EQ(rig.w->host.field, h);
  EXPECT_EQ(rig.w->host.windows, h);
}

TEST(MainWindowMenus, CarryTheirCaptionsAndShortcutKeys) {
  MainWindowRig rig;
  // name is the key the window looks the action up by, and caption is the text without its
  // ampersand. keys is the shortcut as QKeySequence writes it, and an empty one demands that the
  // entry has no shortcut.
  struct Entry {
    const char* name;
    const char* caption;
    const char* keys;
  };
  const Entry entries[] = {
      {"newsim", "New Simulation", "F1"},          {"loadsim", "Load Simulation", "F2"},
      {"savesim", "Save Simulation", "F3"},        {"pause", "Pause simulation", "F12"},
      {"autos", "Autosave...", "F4"},              {"quit", "Quit", "Ctrl+Q"},
      {"inssp", "Insert organism", "Ctrl+I"},      {"moltiplicatore", "Global mutation rates", "Ctrl+G"},
      {"costi", "Modify costs", "F5"},             {"fisica", "Physics", "Ctrl+P"},
      {"walls", "Draw walls", "Ctrl+W"},           {"fittest", "Find best", "Ctrl+F"},
      {"LoadPiccy", "Import Background Picture", ""}, {"removepiccy", "Remove Background Picture", ""},
      {"robinf", "Show robot info", "Ctrl+R"},     {"par", "Show family ties", "Ctrl+T"},
      {"mutrat", "Mutation rates", "Ctrl+M"},      {"col", "Change color", "Ctrl+C"},
      {"cons", "Open console", "Ctrl+Y"},          {"genact", "View genes activations", "Ctrl+Z"},
      {"ucci", "Kill robot", "Ctrl+K"},            {"sdna", "Save robot's DNA", "Ctrl+S"},
      {"selorg", "Select entire organism", "Ctrl+F1"}, {"saveorg", "Save entire organism", "Ctrl+F2"},
      {"killorg", "Kill entire organism", "Ctrl+F3"}, {"listcont", "Show options", "Ctrl+O"},
      {"showlogs", "Show logs", "Ctrl+L"},         {"O2", "Oxygen", ""},
      {"CO2", "Carbon DiOxide", ""},               {"waste", "Waste", ""},
      {"silica", "Silica", ""},                    {"calcium", "Calcium", ""},
      {"Heat", "Temperature", ""},                 {"about", "About", "Ctrl+A"},
      {"DNAexp", "DNA Help", "Ctrl+D"},
  };
  // The rig is not started here, so captions and shortcuts have to be in place before StartUp
  // runs.
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    QAction* a = rig.mw->MenuAction(e.name);
    // An assertion rather than an expectation, because the lines after it dereference the action.
    ASSERT_NE(a, nullptr);
    // The ampersand only marks the access key and is taken out of a copy before comparing, so
    // moving it to another letter of the caption does not break the test.
    EXPECT_EQ(S(QString(a->text()).remove(QLatin1Char('&'))), e.caption);
    EXPECT_TRUE(a->text().contains(QLatin1Char('&'))) << "reachable from the keyboard";
    EXPECT_EQ(S(a->shortcut().toString()), e.keys);
  }
  // Menus are looked up by Menu and compared by title; their third field is not read.
  const Entry menus[] = {{"file", "File", ""},         {"edit", "Edit", ""},     {"Backgrounds", "Backgrounds", ""},
                         {"popup", "Robot Options", ""}, {"icqtrans", "Internet", ""}, {"egrid", "E-Grid", ""},
                         {"showgrid", "Show E-Grid on Pause", ""}, {"help", "Help", ""}};
  for (const Entry& m : menus) {
    ASSERT_NE(rig.mw->Menu(m.name), nullptr) << m.name;
    EXPECT_EQ(S(QString(rig.mw->Menu(m.name)->title()).remove(QLatin1Char('&'))), m.caption);
    EXPECT_TRUE(rig.mw->Menu(m.name)->title().contains(QLatin1Char('&'))) << m.name;
  }
  // Separators after pause, autosave, walls, change color, gene activations and save DNA.
  auto after = [&](const char* menu, const char* name) {
    const QList<QAction*> list = rig.mw->Menu(menu)->actions();
    const qsizetype i = list.indexOf(rig.mw->MenuAction(name));
    // False as well when the entry is not in that menu, where indexOf gives -1, or when it is the
    // last one, so list[i + 1] stays in range.
    return i >= 0 && i + 1 < list.size() && list[i + 1]->isSeparator();
  };
  EXPECT_TRUE(after("file", "pause"));
  EXPECT_TRUE(after("file", "autos"));
  EXPECT_TRUE(after("edit", "walls"));
  EXPECT_TRUE(after("popup", "col"));
  EXPECT_TRUE(after("popup", "genact"));
  EXPECT_TRUE(after("popup", "sdna"));
  // The counter-check: the helper has to be able to answer no, or the six answers above would mean
  // little.
  EXPECT_FALSE(after("file", "newsim"));
}

TEST(MainWindowToolbar, KeysInOrderWithTheirTooltipsAndTheGraphDropDown) {
  MainWindowRig rig;
  // The order of this list is the order on the bar. An empty tooltip means that only the key is
  // compared.
  const std::vector<std::pair<std::string, std::string>> want = {
      {"newsim", "Start a new simulation"},
      {"loadsim", "Load a previously saved simulation"},
      {"savesim", "Save the current simulation"},
      {"play", "Play simulation"},
      {"cycle", "Calculate a single cycle"},
      {"stop", "Pause simulation"},
      {"fast", "Toggle fast mode"},
      {"Flickermode", "Toggle Flickermode. Faster but flickery."},
      {"noskin", ""},
      {"nopoff", ""},
      {"Novideo", "Turns off graphical display for the utmost speed."},
      {"insert", "Toggle robot insertion mode"},
      {"wall", "Open the wall creation tool"},
      {"best", "Find the most successful robot"},
      {"graph", "Select graph to display"},
      {"snapshot", "capture data on all living robots"},
      {"smileymode", "SmileyMode"},
      {"Stealth", ""},
  };
  std::vector<std::pair<std::string, std::string>> got;
  // An action without a key in its data is passed over, so other items may stand between the
  // buttons without upsetting the order checked here.
  for (QAction* a : rig.mw->ToolBar()->actions())
    if (a->data().isValid() && !a->data().toString().isEmpty())
      got.emplace_back(S(a->data().toString()), S(a->toolTip()));
  // A button without a tooltip shows its key as Qt's fallback tip: compare set ones only.
  ASSERT_EQ(got.size(), want.size());
  // The sizes were asserted equal, so got[i] exists for every i.
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].first, want[i].first);
    if (!want[i].second.empty()) {
      EXPECT_EQ(got[i].second, want[i].second);
    }
  }
  QMenu* graph = rig.mw->ToolAction("graph")->menu();
  ASSERT_NE(graph, nullptr);
  std::vector<std::string> captions;
  for (QAction* a : graph->actions()) captions.push_back(S(a->text()));
  EXPECT_EQ(captions, (std::vector<std::string>{"Population graph", "Average mutations", "Average mutations/DNA len",
                                                "Average age", "Average sons", "Average energy", "Average DNA length",
                                                "Average DNA conditions", "Reset all graphs"}));
  EXPECT_EQ(S(rig.mw->SpeciesChoice()->toolTip()), "Select the species for robot insertion");
  EXPECT_EQ(S(rig.mw->ZoomInButton()->toolTip()), "Zoom in");
  EXPECT_EQ(S(rig.mw->ZoomOutButton()->toolTip()), "Zoom out");
}

TEST(MainWindowCommands, NewSimulationStartsTheDefaultWorldAndEnablesTheSimulationMenus) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  World& w = *rig.w;
  EXPECT_GT(LiveRobots(w), 0);
  // A fresh start stands at -1 and each pass adds one, so n passes leave the count at n - 1: the
  // three passes below end at 2.
  EXPECT_EQ(w.CurSett.CycleCount, -1);
  EXPECT_TRUE(w.Active);
  EXPECT_EQ(w.AutoRestart, w.CurSett.RestartOnDeath);
  EXPECT_TRUE(rig.mw->Menu("edit")->menuAction()->isEnabled());
  EXPECT_TRUE(rig.mw->Menu("popup")->menuAction()->isEnabled());
  EXPECT_TRUE(rig.mw->ZoomInButton()->isEnabled());
  // Every entry of the edit and robot menus is on.
  for (const char* on : {"ucci", "sdna", "selorg", "saveorg", "killorg", "inssp", "fittest", "DNAexp", "autos",
                         "moltiplicatore", "costi", "fisica", "listcont"})
    EXPECT_TRUE(rig.mw->MenuAction(on)->isEnabled()) << on;
  for (const char* on : {"robinf", "par", "cons", "genact", "walls", "mutrat"})
    EXPECT_TRUE(rig.mw->MenuAction(on)->isEnabled()) << on;
  // The species choice lists the settings' species.
  EXPECT_EQ(rig.mw->SpeciesChoice()->count(), SpeciesListLength(w.CurSett));
  rig.Passes(3);
  EXPECT_EQ(w.CurSett.CycleCount, 2);
}

TEST(MainWindowCommands, PausingStopsTheCycleCountAndResumingGoesOn) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  World& w = *rig.w;
  rig.Passes(5);
  EXPECT_EQ(w.CurSett.CycleCount, 4);
  EXPECT_TRUE(rig.mw->Host().SecTickRunning());

  rig.mw->MenuAction("pause")->trigger();
  EXPECT_FALSE(w.Active);
  EXPECT_FALSE(rig.mw->Host().SecTickRunning());
  // Five passes are asked for while paused. If the pause did not hold, the count would go from 4
  // to 9.
  rig.Passes(5);
  EXPECT_EQ(w.CurSett.CycleCount, 4);

  rig.mw->MenuAction("pause")->trigger();  // pressed again: resumes
  rig.Passes(3);
  EXPECT_EQ(w.CurSett.CycleCount, 7);

  // The toolbar sets both rather than toggling them.
  rig.mw->ToolAction("stop")->trigger();
  // Pressed twice on purpose: if the key toggled, the second press would set the world going again
  // and the two passes would show in the count.
  rig.mw->ToolAction("stop")->trigger();
  rig.Passes(2);
  EXPECT_EQ(w.CurSett.CycleCount, 7);
  // Twice again, and the run goes on from 7 to 9, so the second press neither pauses the world nor
  // adds a cycle.
  rig.mw->ToolAction("play")->trigger();
  rig.mw->ToolAction("play")->trigger();
  EXPECT_TRUE(rig.mw->Host().SecTickRunning());
  rig.Passes(2);
  EXPECT_EQ(w.CurSett.CycleCount, 9);
  // The menu's pause after the toolbar's play pauses.
  rig.mw->MenuAction("pause")->trigger();
  EXPECT_FALSE(w.Active);
}

TEST(MainWindowCommands, LoadingASavedSimulationFromTheMenuShowsIt) {
  testsupport::TempDir dir;
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  World& w = *rig.w;
  rig.Passes(20);
  const std::string path = dir.file("run.sim");
  // The reply is queued before the trigger because the command asks for its file name while
  // trigger runs. With an empty queue the dialog counts as cancelled.
  rig.host->fileReplies.push_back(path);
  rig.mw->MenuAction("savesim")->trigger();
  ASSERT_TRUE(std::filesystem::exists(path));
  // The host records a dialog as one string with its parts joined by bars: open or save, the
  // title, the starting folder, then the filter's text and pattern.
  EXPECT_EQ(rig.host->dialogs.back(), "save|Save simulation|" + w.MainDir + "/saves|Simulation(*.sim)|*.sim");
  const int robots = LiveRobots(w);
  const int32_t cycles = w.CurSett.CycleCount;

  // A new world, then the saved one back.
  rig.NewSim();
  rig.Passes(3);
  // Paused before loading, so that an Active world afterwards shows that the load itself resumed
  // the run.
  rig.mw->MenuAction("pause")->trigger();
  // The saved run stands at 19 after its 20 passes and the new one at 2 after 3. If the two were
  // equal, the check after the load would prove nothing.
  ASSERT_NE(w.CurSett.CycleCount, cycles);
  rig.host->fileReplies.push_back(path);
  rig.mw->MenuAction("loadsim")->trigger();
  EXPECT_EQ(rig.host->dialogs.back(), "open|Load simulation|" + w.MainDir + "/saves|Simulation(*.sim)|*.sim");
  EXPECT_TRUE(rig.host->messages.empty());
  EXPECT_EQ(LiveRobots(w), robots);
  EXPECT_EQ(w.CurSett.CycleCount, cycles);
  EXPECT_TRUE(w.Active);  // a load resumes the run
  // Shown at once: the field holds the robots' colours.
  int32_t colour = 0;
  // Takes the first live robot that is not a vegetable. Zero doubles as "none found yet", so a
  // robot of colour 0 is passed over and the search goes on.
  for (int i = 1; i < kRobSlots && !colour; ++i)
    if (w.rob[i].inuse && !w.rob[i].isveg) colour = w.rob[i].robcol;
  EXPECT_GT(PixelsOf(rig.mw->Field().Image(), colour), 0);
  rig.Passes(1);
  EXPECT_EQ(w.CurSett.CycleCount, cycles + 1);

  // Cancelling the dialog leaves the running world as it was.
  rig.Passes(2);
  // Both queued names have been used by now, so the next load finds no reply and ends as a
  // cancelled one.
  const int32_t now = w.CurSett.CycleCount;
  rig.mw->MenuAction("loadsim")->trigger();
  EXPECT_EQ(w.CurSett.CycleCount, now);
  EXPECT_TRUE(rig.host->messages.empty());
}

// A robot inserted into a paused world is drawn at once and stays on screen while a
// file dialog is open over the field (the field repaints from what was drawn last).
TEST(MainWindowCommands, ARobotInsertedWhilePausedStaysShownUnderAFileDialog) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  World& w = *rig.w;
  rig.Passes(3);
  rig.mw->MenuAction("pause")->trigger();
  ASSERT_FALSE(w.Active);
  rig.mw->show();
  FieldWindow& field = rig.mw->Field();
  const int before = LiveRobots(w);
  // A copy with pixels of its own, so that drawing the new robot cannot change the picture it is
  // compared with.
  const QImage shownBefore = field.Image().copy();
  rig.mw->ToggleInsert();
  // Clicks on the field until one lands on an empty spot and inserts a robot.
  for (int i = 0; i < 40 && LiveRobots(w) == before; ++i) {
    // The remainder is taken before 20 is added, which keeps the points at least 20 pixels inside
    // the field: the first are (20, 20) and (43, 37), and in a field 800 wide i = 34 wraps round
    // to x = 42. The max keeps the divisor above zero in a very small field.
    const QPointF at(20 + 23 * i % std::max(1, field.width() - 40), 20 + 17 * i % std::max(1, field.height() - 40));
    QMouseEvent press(QEvent::MouseButtonPress, at, field.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, field.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&field, &press);
    QApplication::sendEvent(&field, &release);
  }
  ASSERT_EQ(LiveRobots(w), before + 1);
  // The slot the new robot went into is not known beforehand; it is found by its serial, which is
  // the last one given out.
  int16_t added = 0;
  for (int i = 1; i < kRobSlots; ++i)
    if (w.rob[i].inuse && w.rob[i].serial == w.LastSerial) added = static_cast<int16_t>(i);
  ASSERT_GT(added, 0);
  const int32_t colour = w.rob[added].robcol;
  const int drawn = PixelsOf(field.Image(), colour);
  // Compared with the count before the insertion rather than with zero, since another robot may
  // carry the same colour.
  ASSERT_GT(drawn, PixelsOf(shownBefore, colour));  // drawn at once, though paused

  // Stays at -1 if the dialog never opens, which no pixel count can equal, so the test then fails
  // instead of passing unnoticed.
  int shownUnderDialog = -1;
  rig.host->onDialog = [&] {
    testsupport::RunEventsFor(20);  // the dialog's own showing lets the field repaint
    // grab renders the widget as the user would see it, while Image is the picture behind it; the
    // two have to agree. The conversion gives the pixels the same layout for counting.
    shownUnderDialog = PixelsOf(field.grab().toImage().convertToFormat(QImage::Format_RGB32), colour);
  };
  rig.mw->MenuAction("savesim")->trigger();  // cancelled: no reply is queued
  EXPECT_EQ(shownUnderDialog, drawn);
  EXPECT_EQ(PixelsOf(field.Image(), colour), drawn);
  EXPECT_EQ(LiveRobots(w), before + 1);
}

TEST(MainWindowCommands, ADamagedSimulationFileChangesNothing) {
  testsupport::TempDir dir;
  dir.write("bad.sim", "not a simulation");
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  rig.Passes(4);
  const int robots = LiveRobots(*rig.w);
  const int32_t cycles = rig.w->CurSett.CycleCount;
  rig.host->fileReplies.push_back(dir.file("bad.sim"));
  rig.mw->MenuAction("loadsim")->trigger();
  // One message tells of the bad file. No pass runs between the readings before and after, so a
  // changed count or robot number could only come from the load.
  EXPECT_EQ(rig.host->messages.size(), 1u);
  EXPECT_EQ(LiveRobots(*rig.w), robots);
  EXPECT_EQ(rig.w->CurSett.CycleCount, cycles);
}

TEST(MainWindowCommands, FileCommandsAskedForInsideAPassRunWhenThePassEnds) {
  testsupport::TempDir dir;
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  rig.Passes(2);
  // The save is chosen from the menu while the robot update yields.
  bool asked = false;
  size_t dialogsDuringPass = 0;
  // A pass may yield more than once, so asked lets only the first yield choose the command.
  rig.host->onYield = [&] {
    if (asked) return;
    asked = true;
    // An ASSERT inside a lambda leaves only the lambda, so the test body goes on after a failure
    // here.
    ASSERT_TRUE(rig.mw->Driver().InPass());
    rig.host->fileReplies.push_back(dir.file("mid.sim"));
    rig.mw->MenuAction("savesim")->trigger();
    // Read as soon as trigger returns, still inside the pass: 0 here and 1 after the pass shows
    // that the command was put off, not dropped.
    dialogsDuringPass = rig.host->dialogs.size();
  };
  const int32_t before = rig.w->CurSett.CycleCount;
  rig.Passes(1);
  ASSERT_TRUE(asked);
  EXPECT_EQ(dialogsDuringPass, 0u);  // nothing ran in the middle of the cycle
  EXPECT_EQ(rig.host->dialogs.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(dir.file("mid.sim")));
  // The file holds the world after the cycle.
  rig.host->onYield = nullptr;
  // The file is read into a second world, so the running one is not touched. The two passes before
  // left the count at 1, and the file has to say 2.
  auto other = testsupport::MakeWorld();
  ASSERT_TRUE(ReadSimFile(*other, dir.file("mid.sim")));
  EXPECT_EQ(other->CurSett.CycleCount, before + 1);
}

TEST(MainWindowCommands, RobotCommandsActOnTheSelectedRobot) {
  testsupport::TempDir dir;
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  rig.Passes(2);
  World& w = *rig.w;
  // Nothing selected: nothing asked, nothing removed.
  w.FocusRob = 0;
  // With FocusRob at 0 the three commands below must return without a dialog, even though their
  // menu entries are enabled.
  const int robots = LiveRobots(w);
  rig.mw->MenuAction("sdna")->trigger();
  rig.mw->MenuAction("saveorg")->trigger();
  rig.mw->MenuAction("ucci")->trigger();
  EXPECT_TRUE(rig.host->dialogs.empty());
  EXPECT_EQ(LiveRobots(w), robots);

  int r = 0;
  for (int i = 1; i < kRobSlots && !r; ++i)
    if (w.rob[i].inuse) r = i;
  w.FocusRob = static_cast<int16_t>(r);
  // Replies are used up in order, so the names have to stand in the order the two commands are
  // triggered.
  rig.host->fileReplies = {dir.file("one.txt"), dir.file("one.zmf")};
  rig.mw->MenuAction("sdna")->trigger();
  rig.mw->MenuAction("saveorg")->trigger();
  EXPECT_TRUE(std::filesystem::exists(dir.file("one.txt")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("one.zmf")));
  EXPECT_EQ(rig.host->dialogs[0], "save|Save DNA|" + w.MainDir + "/robots|DNA file(*.txt)|*.txt");
  EXPECT_EQ(rig.host->dialogs[1], "save|Save organism|" + w.MainDir + "/robots|Organism file(*.zmf)|*.zmf");

  rig.mw->MenuAction("selorg")->trigger();
  EXPECT_TRUE(w.rob[r].highlighted);
  rig.mw->MenuAction("ucci")->trigger();
  EXPECT_FALSE(w.rob[r].inuse);
  EXPECT_EQ(LiveRobots(w), robots - 1);

  // The organism saved comes back through the insert dialog.
  rig.host->fileReplies = {dir.file("one.zmf")};
  rig.mw->MenuAction("inssp")->trigger();
  // The saved organism was a single robot, so loading it makes up for the one just killed. The
  // dialog list is not cleared in between, which is why this dialog is number 2.
  EXPECT_EQ(LiveRobots(w), robots);
  EXPECT_EQ(rig.host->dialogs[2], "open|Load organism|" + w.MainDir + "/robots|Organism file(*.zmf)|*.zmf");
}

TEST(MainWindowSwitches, VideoOffShowsTheNoticeAndStopsDrawing) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  rig.Passes(2);
  MainWindow& mw = *rig.mw;
  QAction* novideo = mw.ToolAction("Novideo");
  novideo->trigger();
  EXPECT_EQ(mw.videoOn, 0);
  EXPECT_TRUE(novideo->isChecked());
  EXPECT_TRUE(mw.VideoOffNotice()->isVisibleTo(&mw.Field()));
  EXPECT_EQ(S(mw.VideoOffNotice()->text()),
            "Video output disabled. Click on the toggle video button to restore.");
  const QImage before = mw.Field().Image().copy();
  rig.Passes(5);
  EXPECT_TRUE(mw.Field().Image() == before);  // nothing drawn while the notice shows

  novideo->trigger();
  EXPECT_EQ(mw.videoOn, -1);
  EXPECT_FALSE(novideo->isChecked());
  EXPECT_FALSE(mw.VideoOffNotice()->isVisibleTo(&mw.Field()));
  rig.Passes(5);
  EXPECT_FALSE(mw.Field().Image() == before);
}

TEST(MainWindowSwitches, TogglesFlipTheirSwitches) {
  MainWindowRig rig;
  rig.Start();
  MainWindow& mw = *rig.mw;
  mw.ToolAction("fast")->trigger();
  EXPECT_EQ(mw.fastMode, -1);
  mw.ToolAction("fast")->trigger();
  EXPECT_EQ(mw.fastMode, 0);
  mw.ToolAction("nopoff")->trigger();
  EXPECT_EQ(rig.w->NoDeathBurst, -1);
  mw.ToolAction("noskin")->trigger();
  EXPECT_FALSE(mw.Field().Options().dispskin);
  mw.ToolAction("smileymode")->trigger();
  EXPECT_TRUE(mw.Field().Options().Smileys);
  mw.ToolAction("Flickermode")->trigger();
  EXPECT_TRUE(mw.Field().Flickermode);
  EXPECT_TRUE(mw.ToolAction("Flickermode")->isChecked());
  // The insertion key alternates the field's pointer between the cross and the arrow.
  mw.ToolAction("insert")->trigger();
  EXPECT_EQ(mw.insertMode, -1);
  EXPECT_EQ(mw.Field().cursor().shape(), Qt::CrossCursor);
  mw.ToolAction("insert")->trigger();
  EXPECT_EQ(mw.insertMode, 0);
  EXPECT_EQ(mw.Field().cursor().shape(), Qt::ArrowCursor);
}

// The field's pointer tells the insertion mode for as long as the mode lasts: a click
// that inserts a robot and a drag that pans the view leave the mode's pointer behind.
TEST(MainWindowSwitches, ThePointerKeepsShowingTheModeAfterClicksAndDrags) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  MainWindow& mw = *rig.mw;
  mw.Stop();
  FieldWindow& f = mw.Field();
  f.resize(800, 600);
  // A spot of the field with no robot on it.
  QPointF at;
  bool found = false;
  for (int py = 20; py < f.height() && !found; py += 15)
    for (int px = 20; px < f.width() && !found; px += 15) {
      const double x = f.ScaleLeft() + px * f.ScaleWidth() / f.width();
      const double y = f.ScaleTop() + py * f.ScaleHeight() / f.height();
      if (RobAtPoint(*rig.w, static_cast<float>(x), static_cast<float>(y)) == 0) {
        at = QPointF(px, py);
        found = true;
      }
    }
  ASSERT_TRUE(found);
  auto click = [&f](QPointF p, QPointF to) {
    QMouseEvent press(QEvent::MouseButtonPress, p, f.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, f.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, f.mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &press);
    QCoreApplication::sendEvent(&f, &move);
    QCoreApplication::sendEvent(&f, &release);
  };
  struct Case {
    bool insert;
    Qt::CursorShape shape;
  };
  for (const Case c : {Case{true, Qt::CrossCursor}, Case{false, Qt::ArrowCursor}}) {
    if ((mw.insertMode != 0) != c.insert) mw.ToolAction("insert")->trigger();
    ASSERT_EQ(f.cursor().shape(), c.shape);
    const int before = LiveRobots(*rig.w);
    click(at, at);  // inserts a robot in insertion mode, starts a pan otherwise
    EXPECT_EQ(LiveRobots(*rig.w), before + (c.insert ? 1 : 0));
    EXPECT_EQ(f.cursor().shape(), c.shape) << "insertion " << c.insert;
    click(at, at + QPointF(30, 20));
    EXPECT_EQ(f.cursor().shape(), c.shape) << "insertion " << c.insert;
  }
}

TEST(MainWindowSwitches, AnEGridEntryPausesAndDrawsItsLayer) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  rig.Passes(2);
  rig.mw->MenuAction("Heat")->trigger();
  EXPECT_EQ(rig.mw->gridLayer, 9);
  EXPECT_FALSE(rig.w->Active);
  EXPECT_FALSE(rig.mw->Host().SecTickRunning());
  rig.mw->MenuAction("O2")->trigger();
  EXPECT_EQ(rig.mw->gridLayer, 5);
}

TEST(MainWindowQuit, NoKeepsTheWindowAndYesClosesIt) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  rig.host->answerYes = false;
  rig.mw->MenuAction("quit")->trigger();
  ASSERT_EQ(rig.host->questions.size(), 1u);
  EXPECT_EQ(rig.host->questions[0], "Warning!|Are you sure you want to quit?");
  EXPECT_TRUE(rig.mw->isVisible());
  rig.Passes(2);
  // Two passes from -1 give 1, so the refused quit has left the run going.
  EXPECT_EQ(rig.w->CurSett.CycleCount, 1);  // still running

  rig.host->answerYes = true;
  // Closing the window directly asks the same question as the menu entry, so the host now has two
  // on record.
  rig.mw->close();
  EXPECT_EQ(rig.host->questions.size(), 2u);
  EXPECT_FALSE(rig.mw->isVisible());
  EXPECT_FALSE(rig.mw->Driver().Running());
}

TEST(MainWindowZoom, HeldButtonsStepUntilReleasedAndTheWorldWaits) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  World& w = *rig.w;
  const FieldView& view = rig.mw->Field().View();
  w.FocusRob = 0;
  const int32_t full = view.VisibleWidth;
  rig.mw->ZoomInButton()->setDown(true);
  emit rig.mw->ZoomInButton()->pressed();
  EXPECT_TRUE(rig.mw->Zoom().Held());
  EXPECT_TRUE(rig.mw->Driver().Held());
  EXPECT_LT(view.VisibleWidth, full);  // the first step comes with the press
  const int32_t cycles = w.CurSett.CycleCount;
  rig.Passes(3);
  EXPECT_EQ(w.CurSett.CycleCount, cycles);  // no pass while the button is held
  testsupport::RunEventsUntil([&] { return view.VisibleWidth < num::ToLong(full / 1.02 / 1.02); }, 10 * ZoomHold::kRepeatMs);
  const int32_t held = view.VisibleWidth;
  EXPECT_LT(held, num::ToLong(full / 1.02 / 1.02));  // the repeat went on
  emit rig.mw->ZoomInButton()->released();
  EXPECT_FALSE(rig.mw->Zoom().Held());
  EXPECT_FALSE(rig.mw->Driver().Held());
  testsupport::RunEventsFor(5 * ZoomHold::kRepeatMs);
  EXPECT_EQ(view.VisibleWidth, held);
  EXPECT_DOUBLE_EQ(rig.mw->Field().View().ScaleWidth, held);
  rig.Passes(1);
  EXPECT_EQ(w.CurSett.CycleCount, cycles + 1);

  // Out again, all the way: the whole field.
  emit rig.mw->ZoomOutButton()->pressed();
  for (int i = 0; i < 200 && view.VisibleWidth < w.CurSett.FieldW; ++i) rig.mw->Zoom().Step();
  emit rig.mw->ZoomOutButton()->released();
  EXPECT_EQ(view.VisibleWidth, w.CurSett.FieldW);
  EXPECT_EQ(view.VisibleHeight, w.CurSett.FieldH);
}

// A simulation loaded while zoomed in shows the whole field, drawn at the whole
// field's scale: the visible size is the view's, so the two cannot disagree.
TEST(MainWindowZoom, ALoadedSimulationIsDrawnAtTheWholeFieldsScale) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  World& w = *rig.w;
  w.FocusRob = 0;
  testsupport::TempDir dir;
  const std::string file = dir.file("zoomed.sim");
  ASSERT_TRUE(WriteSimFile(w, file));
  emit rig.mw->ZoomInButton()->pressed();
  emit rig.mw->ZoomInButton()->released();
  const FieldView& view = rig.mw->Field().View();
  ASSERT_LT(view.VisibleWidth, w.CurSett.FieldW);
  std::string error;
  ASSERT_TRUE(LoadSimulation(rig.mw->session(), file, &error)) << error;
  EXPECT_DOUBLE_EQ(view.ScaleWidth, w.CurSett.FieldW);
  EXPECT_EQ(view.VisibleWidth, w.CurSett.FieldW);
  EXPECT_FLOAT_EQ(rig.mw->Field().GetTwipWidth(), static_cast<float>(rig.mw->Field().width()) / w.CurSett.FieldW);
}

TEST(MainWindowMenus, ShortcutKeysReachTheirCommands) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  MainWindow& mw = *rig.mw;
  mw.activateWindow();
  QCoreApplication::processEvents();
  // Shortcuts belong to the active window, and some platforms refuse to activate one, so the test
  // is skipped there instead of failing.
  if (QApplication::activeWindow() != &mw) GTEST_SKIP() << "the platform gives the window no focus";
  // The events are sent, not posted, so they can live on the stack and the command's effect can be
  // checked as soon as press returns.
  auto press = [&](int key, Qt::KeyboardModifiers mods) {
    QKeyEvent down(QEvent::ShortcutOverride, key, mods);
    QApplication::sendEvent(&mw, &down);
    QKeyEvent k(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(&mw, &k);
    QKeyEvent up(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(&mw, &up);
  };
  ASSERT_TRUE(rig.w->Active);
  press(Qt::Key_F12, Qt::NoModifier);
  EXPECT_FALSE(rig.w->Active);
  press(Qt::Key_F12, Qt::NoModifier);
  EXPECT_TRUE(rig.w->Active);
  // The robot menu's keys work once a simulation exists: Ctrl+K removes the selected robot.
  int r = 0;
  for (int i = 1; i < kRobSlots && !r; ++i)
    if (rig.w->rob[i].inuse) r = i;
  rig.w->FocusRob = static_cast<int16_t>(r);
  press(Qt::Key_K, Qt::ControlModifier);
  EXPECT_FALSE(rig.w->rob[r].inuse);
}

TEST(MainWindowStartUp, TheFieldFollowsTheWindowUntilASimulationStarts) {
  MainWindowRig rig;
  rig.Start();
  MainWindow& mw = *rig.mw;
  ASSERT_TRUE(mw.isMaximized());
  // Without a simulation the field's size sets the world's: 600 by 400 pixels give 9000 by 6000
  // twips, and the end sentinel goes to 18000.
  mw.Field().resize(600, 400);
  EXPECT_EQ(rig.w->CurSett.FieldW, 600 * 15);
  EXPECT_EQ(rig.w->CurSett.FieldH, 400 * 15);
  EXPECT_EQ(rig.w->EndSentinelX, 2 * 600 * 15);

  // A running world keeps its field, zoomed or not.
  rig.NewSim();
  const int32_t fw = rig.w->CurSett.FieldW, fh = rig.w->CurSett.FieldH;
  // Each press makes a step at once, so ten presses leave a clearly zoomed view without waiting
  // for the repeat.
  for (int i = 0; i < 10; ++i) {
    mw.Zoom().Press(true);
    mw.Zoom().Release();
  }
  // Once a simulation runs, its field belongs to the world and not to the window: if the sizes
  // still followed, this resize would make them 7500 by 4500.
  mw.Field().resize(500, 300);
  EXPECT_EQ(rig.w->CurSett.FieldW, fw);
  EXPECT_EQ(rig.w->CurSett.FieldH, fh);
}

// The settings dialog takes the live settings when it shows over a field that shows,
// which the toolbar's key does after "Change" even before any simulation ran.
TEST(MainWindowSettings, ShowingTheDialogOverAShownFieldTakesTheLiveSettings) {
  MainWindowRig rig;
  rig.Start();
  MainWindow& mw = *rig.mw;
  SettingsDialog& o = *mw.Options();
  EXPECT_FALSE(mw.FieldVisible());  // the frame's background until a simulation shows
  QTimer::singleShot(0, &o, [&o] { o.Cancel(); });
  mw.ToolAction("newsim")->trigger();
  EXPECT_FALSE(mw.FieldVisible());  // cancelled: the field stays hidden
  QTimer::singleShot(0, &o, [&o] { o.Apply(); });
  mw.ToolAction("newsim")->trigger();
  ASSERT_FALSE(mw.SimulationExists());
  EXPECT_TRUE(mw.FieldVisible());  // "Change" without a simulation shows it

  mw.session().DlgSett.VegFeed = rig.w->CurSett.VegFeed + 17;  // an edit left by a cancelled showing
  mw.NewSimulation();
  EXPECT_EQ(mw.session().DlgSett.VegFeed, rig.w->CurSett.VegFeed);
  o.Cancel();
}

// Every showing of the settings dialog stops the one-second tick; a modal one makes
// the world wait, only the modeless showing of "New Simulation" lets it run on.
TEST(MainWindowSettings, TheWorldWaitsForAModalShowingAndTheTickStaysOff) {
  struct Case {
    const char* entry;
    bool tool;
    bool worldRuns;
  } cases[] = {
      {"newsim", true, false},  {"autos", false, false},  {"moltiplicatore", false, false},
      {"costi", false, false},  {"fisica", false, false}, {"listcont", false, false},
      {"newsim", false, true},
  };
  for (const Case& c : cases) {
    MainWindowRig rig;
    rig.Start();
    rig.NewSim();
    rig.Passes(3);
    World& w = *rig.w;
    SettingsDialog& o = *rig.mw->Options();
    ASSERT_TRUE(rig.mw->Host().SecTickRunning());
    int32_t during = 0;
    bool tickDuring = true;
    auto whileShown = [&] {
      const int32_t before = w.CurSett.CycleCount;
      rig.Passes(3);
      during = w.CurSett.CycleCount - before;
      tickDuring = rig.mw->Host().SecTickRunning();
      o.Cancel();
    };
    if (c.worldRuns) {
      rig.mw->MenuAction(c.entry)->trigger();
      whileShown();
    } else {
      QTimer::singleShot(0, &o, whileShown);
      (c.tool ? rig.mw->ToolAction(c.entry) : rig.mw->MenuAction(c.entry))->trigger();
    }
    EXPECT_EQ(during, c.worldRuns ? 3 : 0) << c.entry << (c.tool ? " key" : "");
    EXPECT_FALSE(tickDuring) << c.entry << (c.tool ? " key" : "");
    EXPECT_TRUE(rig.mw->Host().SecTickRunning()) << c.entry;  // Cancel switched it on again
  }
}

// A paused world gets no tick, but the status bar shows it as it stands: the cycles
// run since the last tick, and every single step.
TEST(MainWindowStatus, APausedWorldIsShownAsItStands) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  World& w = *rig.w;
  auto shownCycles = [&] { return S(rig.mw->Status().PanelText(5)); };
  auto cycles = [&] { return "Total cycles" + ShownNumber(w.CurSett.CycleCount) + " "; };
  rig.Passes(3);
  rig.mw->ShowStatus(3);  // a tick
  const std::string atTick = shownCycles();
  // A pass starts a stopped tick a full second ahead, so no real tick can land
  // between the two looks however slow the machine is.
  for (int i = 0; i < 10; ++i) {
    rig.mw->Host().StopSecTick();
    rig.Passes(1);
  }
  ASSERT_EQ(shownCycles(), atTick);  // running: the next tick shows the count
  for (const char* pause : {"menu", "key"}) {
    if (std::string(pause) == "menu")
      rig.mw->MenuAction("pause")->trigger();
    else
      rig.mw->ToolAction("stop")->trigger();
    EXPECT_EQ(shownCycles(), cycles()) << pause;
    EXPECT_EQ(S(rig.mw->Status().PanelText(0)), "Cycles/sec. 0 ") << pause;
    rig.mw->ToolAction("cycle")->trigger();
    rig.mw->ToolAction("cycle")->trigger();  // within one second: the console reports once
    testsupport::RunEventsFor(300);
    EXPECT_EQ(shownCycles(), cycles()) << pause;
    rig.mw->ToolAction("play")->trigger();
    rig.Passes(4);
  }
}

// The windows of the run open inside the field, clear of the menus and the toolbar;
// the league window keeps to the field's right edge.
TEST(MainWindowPlacement, WindowsOpenInsideTheFieldClearOfTheMenusAndToolbar) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  MainWindow& mw = *rig.mw;
  mw.show();
  testsupport::RunEventsFor(50);
  const QRect field(mw.Field().mapToGlobal(QPoint(0, 0)), mw.Field().size());
  const QRect menus(mw.menuBar()->mapToGlobal(QPoint(0, 0)), mw.menuBar()->size());
  const QRect tools(mw.ToolBar()->mapToGlobal(QPoint(0, 0)), mw.ToolBar()->size());
  auto* contest = dynamic_cast<QWidget*>(mw.Host().ContestDisplay());
  auto* league = dynamic_cast<QWidget*>(mw.Host().LeagueDisplay());
  ASSERT_NE(contest, nullptr);
  ASSERT_NE(league, nullptr);
  mw.Host().ContestDisplay()->Show();
  mw.Host().LeagueDisplay()->Show();
  mw.MenuAction("showlogs")->trigger();
  NewGraph(*rig.w, graphkind::Population, GraphTitle(graphkind::Population));
  auto* graph = dynamic_cast<GraphWindowTarget*>(mw.Host().GraphDisplay(graphkind::Population, false));
  ASSERT_NE(graph, nullptr);
  const std::pair<const char*, QWidget*> windows[] = {
      {"contest", contest}, {"league", league}, {"log", LogWindow::Existing()}, {"graph", graph->Window()}};
  for (const auto& [name, win] : windows) {
    ASSERT_NE(win, nullptr) << name;
    EXPECT_TRUE(win->isVisible()) << name;
    const QRect at = win->frameGeometry();
    EXPECT_FALSE(at.intersects(menus)) << name;
    EXPECT_FALSE(at.intersects(tools)) << name;
    EXPECT_TRUE(field.contains(at.topLeft())) << name;
  }
  EXPECT_GE(league->frameGeometry().right(), field.right() - 20);  // against the field's right edge
  EXPECT_GE(graph->Window()->height(), 200);  // readable at once
  EXPECT_EQ(league->parentWidget(), &mw);  // kept in front of the main window
  for (const auto& [name, win] : windows) win->hide();
}

// A modal window stands above every window of the program: those that keep
// themselves on top leave that layer while it shows and come back after.
TEST(MainWindowPlacement, AModalWindowIsAboveTheWindowsKeptOnTop) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  rig.Passes(2);
  rig.w->FocusRob = static_cast<int16_t>(1);
  rig.mw->show();
  rig.mw->MenuAction("robinf")->trigger();
  rig.mw->MenuAction("genact")->trigger();
  QWidget& details = rig.mw->RobotWin().Details();
  QWidget& activity = rig.mw->RobotWin().Activity();
  testsupport::RunEventsFor(20);
  ASSERT_TRUE(KeptOnTop(details));
  bool detailsOnTop = true, activityOnTop = true;
  QDialog modal(rig.mw.get());
  QTimer::singleShot(50, &modal, [&] {
    detailsOnTop = KeptOnTop(details);
    activityOnTop = KeptOnTop(activity);
    modal.accept();
  });
  modal.exec();
  EXPECT_FALSE(detailsOnTop);
  EXPECT_FALSE(activityOnTop);
  testsupport::RunEventsFor(20);
  EXPECT_TRUE(KeptOnTop(details));
  EXPECT_TRUE(KeptOnTop(activity));
}

// F1 shows the settings dialog without waiting for it, over a running world; it still
// stands above the windows that keep themselves on top, until it goes.
TEST(MainWindowPlacement, TheSettingsDialogShownByF1IsAboveTheWindowsKeptOnTop) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  rig.Passes(2);
  rig.w->FocusRob = static_cast<int16_t>(1);
  rig.mw->show();
  rig.mw->MenuAction("robinf")->trigger();
  QWidget& details = rig.mw->RobotWin().Details();
  testsupport::RunEventsFor(20);
  ASSERT_TRUE(KeptOnTop(details));
  rig.mw->MenuAction("newsim")->trigger();
  testsupport::RunEventsFor(20);
  ASSERT_TRUE(rig.mw->Options()->isVisible());
  ASSERT_FALSE(rig.mw->Options()->isModal());
  EXPECT_FALSE(KeptOnTop(details));
  rig.mw->Options()->Cancel();
  testsupport::RunEventsFor(20);
  EXPECT_TRUE(KeptOnTop(details));
}

// The menus' keys work from the windows of the run (F12 pauses from a graph window),
// and the family ties window has a fixed border without minimise and maximise buttons.
TEST(MainWindowPlacement, KeysFromOtherWindowsAndTheFamilyWindowsBorder) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  rig.Passes(2);
  NewGraph(*rig.w, graphkind::AvgAge, GraphTitle(graphkind::AvgAge));
  auto* graph = dynamic_cast<GraphWindowTarget*>(rig.mw->Host().GraphDisplay(graphkind::AvgAge, false));
  ASSERT_NE(graph, nullptr);
  QAction* pause = rig.mw->MenuAction("pause");
  const std::vector<QWidget*> windows = {graph->Window(), &rig.mw->RobotWin().Details(),
                                         dynamic_cast<QWidget*>(rig.mw->Host().ContestDisplay())};
  for (QWidget* w : windows)
    EXPECT_TRUE(w->actions().contains(pause)) << S(w->objectName());
  graph->Window()->hide();
  const Qt::WindowFlags f = rig.mw->RobotWin().Family().windowFlags();
  EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(f & Qt::CustomizeWindowHint);
}
