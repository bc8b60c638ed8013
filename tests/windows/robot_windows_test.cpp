// The windows that open onto a robot: console, details, family ties, gene activity,
// walls, and the tray of stealth mode.
#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

#include "world/world_state.h"
#include "control/console_commands.h"
#include "windows/console_window.h"
#include "windows/details_window.h"
#include "windows/family_window.h"
#include "windows/field_window.h"
#include "windows/log_window.h"
#include "windows/gene_activity_window.h"
#include "windows/main_window_fixture.h"
#include "windows/robot_windows.h"
#include "windows/tray_icon.h"
#include "windows/wall_tool.h"
#include "world/robot_removal.h"

using testsupport::MainWindowRig;

namespace {

// Converted to std::string so that a failed comparison prints readable text.
std::string S(const QString& q) { return q.toStdString(); }

// Looks for a robot that is neither a vegetable nor a wall. The result 0 means none, which matches
// FocusRob, where 0 means no robot is selected.
int FirstAnimal(const World& w) {
  for (int i = 1; i <= w.TopSlot; ++i)
    if (w.rob[i].inuse && !w.rob[i].isveg && !w.rob[i].wall) return i;
  return 0;
}

// Sends the key straight to the widget and handles it before returning, so the tests need neither
// keyboard focus nor a running event loop.
void Key(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
}

void Type(QLineEdit* line, const QString& text) {
  line->setText(text);
  Key(line, Qt::Key_Return);
}

// A started rig with a new simulation and one animal in focus. The method w() hides the base
// class's pointer of the same name, which is why the body has to qualify it.
struct Rig : MainWindowRig {
  World& w() { return *MainWindowRig::w; }
  RobotWindows& rw() { return mw->RobotWin(); }
  int robot = 0;
  Rig() {
    Start();
    NewSim();
    Passes(2);
    // May be 0 if no animal exists; a test that depends on one has to check.
    robot = FirstAnimal(w());
    w().FocusRob = static_cast<int16_t>(robot);
  }
};

}  // namespace

TEST(ConsoleWindowTest, OpensOnceTypesCommandsAndKeepsHistory) {
  Rig rig;
  ASSERT_GT(rig.robot, 0);
  rig.w().IntActive = -1;
  rig.mw->MenuAction("cons")->trigger();
  auto* c = static_cast<ConsoleWindow*>(rig.w().rob[rig.robot].console);
  ASSERT_TRUE(ConsoleWindow::IsLive(c));
  EXPECT_TRUE(c->isVisible());
  EXPECT_EQ(rig.w().IntActive, 0);  // a console turns sharing off
  EXPECT_EQ(S(c->windowTitle()), "Robot " + ShownNumber(rig.w().rob[rig.robot].serial) + " console");
  EXPECT_NE(c->PaneText().find("Type 'help' for commands"), std::string::npos);
  // A second open for the same robot makes no second window, and sharing stays as set.
  rig.w().IntActive = -1;
  EXPECT_EQ(rig.rw().Consoles().OpenConsole(), c);
  EXPECT_EQ(rig.w().IntActive, -1);

  Type(c->Input(), QStringLiteral("help"));
  EXPECT_NE(c->PaneText().find("cycle n : executes n cycles"), std::string::npos);
  EXPECT_TRUE(c->Input()->text().isEmpty());
  Type(c->Input(), QStringLiteral("set 7 321"));
  EXPECT_EQ(rig.w().rob[rig.robot].mem[7], 321);
  EXPECT_NE(c->PaneText().find(" 7-> 321"), std::string::npos);
  Type(c->Input(), QString());  // an empty line does nothing
  EXPECT_EQ(c->History().histnext, 2);

  Key(c->Input(), Qt::Key_Up);
  EXPECT_EQ(S(c->Input()->text()), "set 7 321");
  Key(c->Input(), Qt::Key_Up);
  EXPECT_EQ(S(c->Input()->text()), "help");
  Key(c->Input(), Qt::Key_Down);
  EXPECT_EQ(S(c->Input()->text()), "set 7 321");

  // The genes that ran show in the console at the next cycle.
  const int32_t before = rig.w().CurSett.CycleCount;
  Type(c->Input(), QStringLiteral("cycle 3"));
  EXPECT_EQ(rig.w().CurSett.CycleCount, before + 3);
  EXPECT_NE(c->PaneText().find("robot genes execution"), std::string::npos);

  // Closing the window frees the robot for a new console.
  c->close();
  EXPECT_EQ(rig.w().rob[rig.robot].console, nullptr);
}

TEST(ConsoleWindowTest, TheButtonsAndARemovedRobot) {
  Rig rig;
  ConsoleWindow* c = rig.rw().Consoles().OpenConsole();
  ASSERT_NE(c, nullptr);
  c->Button("PauseButton")->click();
  EXPECT_FALSE(rig.w().Active);
  c->Button("PlayButton")->click();
  EXPECT_TRUE(rig.w().Active);
  rig.w().Active = false;
  const int32_t before = rig.w().CurSett.CycleCount;
  c->Button("CycleButton")->click();
  EXPECT_EQ(rig.w().CurSett.CycleCount, before + 1);
  c->Button("EyeButton")->click();
  EXPECT_EQ(c->History().histnext, 0);  // buttons record no history
  // The DNA button selects the console's robot and shows its DNA.
  rig.w().FocusRob = 0;
  c->Button("DnaButton")->click();
  EXPECT_EQ(rig.w().FocusRob, rig.robot);
  EXPECT_TRUE(rig.rw().Details().isVisible());
  EXPECT_TRUE(rig.rw().Details().enlarged);
  EXPECT_FALSE(rig.rw().Details().PaneText().isEmpty());
  EXPECT_EQ(c->History().histnext, 1);
  c->Button("ClearButton")->click();
  EXPECT_TRUE(c->PaneText().empty());

  // The robot goes: the console says so once and leaves the slot alone.
  rig.mw->MenuAction("ucci")->trigger();
  ASSERT_EQ(rig.w().rob[rig.robot].inuse, 0);
  c->CheckRobot();
  c->CheckRobot();
  const std::string gone = ConsoleGoneText(c->Robot());
  EXPECT_EQ(c->PaneText().find(gone), c->PaneText().rfind(gone));
  EXPECT_NE(c->PaneText().find(gone), std::string::npos);
  Type(c->Input(), QStringLiteral("set 7 11"));
  EXPECT_NE(rig.w().rob[rig.robot].mem[7], 11);
}

TEST(ConsoleWindowTest, SingleCycleKeyStepsAPausedWorldOnce) {
  Rig rig;
  rig.mw->Stop();
  const int32_t before = rig.w().CurSett.CycleCount;
  // The step runs one cycle and leaves the world stopped; otherwise the passes below would advance
  // the count further.
  rig.mw->ToolAction("cycle")->trigger();
  EXPECT_EQ(rig.w().CurSett.CycleCount, before + 1);
  rig.Passes(3);  // still paused
  EXPECT_EQ(rig.w().CurSett.CycleCount, before + 1);
}

// Cycle commands typed while cycles run are none of them lost: during a run of
// cycles they join it, during a pass of the main loop they wait for its end.
TEST(ConsoleWindowTest, CycleCommandsTypedMeanwhileAreAllDone) {
  struct Case {
    const char* during;  // "run": typed in the yields of a console's run; "pass": of a main-loop pass
    std::vector<const char*> typed;
    int32_t expected;  // cycles in all, the pass's own one included
  } cases[] = {
      {"run", {"cycle 2"}, 3 + 2},
      {"run", {"cycle 2", "cycle 4"}, 3 + 2 + 4},
      {"run", {"cycle 2", "cycle 4", "cycle 5"}, 3 + 2 + 4 + 5},
      {"pass", {"cycle 2", "cycle 4", "cycle 5"}, 1 + 2 + 4 + 5},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.mw->Stop();
    ConsoleWindow* con = rig.rw().Consoles().OpenConsole();
    ASSERT_NE(con, nullptr);
    const int32_t before = rig.w().CurSett.CycleCount;
    size_t next = 0;
    const bool pass = std::string(c.during) == "pass";
    rig.host->onYield = [&] {
      if (next < c.typed.size()) Type(con->Input(), QString::fromLatin1(c.typed[next++]));
      if (pass) rig.w().Active = false;  // this pass is the last
    };
    if (pass) {
      rig.w().Active = true;
      rig.mw->Driver().Tick();
    } else {
      Type(con->Input(), QStringLiteral("cycle 3"));
    }
    rig.host->onYield = nullptr;
    EXPECT_EQ(next, c.typed.size()) << c.during << " " << c.typed.size();
    EXPECT_EQ(rig.w().CurSett.CycleCount - before, c.expected) << c.during << " " << c.typed.size();
  }
}

TEST(ConsoleWindowTest, QuittingEndsARunOfCycles) {
  Rig rig;
  rig.mw->Stop();
  const int32_t before = rig.w().CurSett.CycleCount;
  int yields = 0;
  rig.host->answerYes = true;
  rig.host->onYield = [&] {
    if (++yields == 3) rig.mw->close();
  };
  rig.rw().Consoles().RunCycles(5000);
  rig.host->onYield = nullptr;
  EXPECT_LT(rig.w().CurSett.CycleCount - before, 100);
}

TEST(ConsoleWindowTest, KeysBeforeAnyWorldActOnAnEmptyOne) {
  MainWindowRig rig;
  rig.Start();
  const int32_t before = rig.w->CurSett.CycleCount;
  const RestartWatch watch(rig.w->Starts);
  rig.mw->ToolAction("cycle")->trigger();  // a cycle, or the restart of a world with no animals
  EXPECT_TRUE(rig.w->CurSett.CycleCount == before + 1 || watch.Restarted());
  EXPECT_EQ(rig.mw->RobotWin().Consoles().OpenConsole(), nullptr);  // no robot selected
  rig.mw->ToolAction("wall")->trigger();
  const int16_t objects = rig.w->ObjCount;
  rig.mw->RobotWin().Walls().MakeWall();  // no path: nothing
  EXPECT_EQ(rig.w->ObjCount, objects);
  rig.mw->RobotWin().Walls().close();
}

TEST(DetailsWindowTest, LabelsFollowTheRobot) {
  struct Case {
    float nrg, waste;
    int32_t age;
    std::string lastown, nrgText, wasteText, ageText, ownText;
  } cases[] = {
      {99.9f, -0.5f, 250, "", " 99", "-1", " 2", "Self"},
      {-3.2f, 0, 99, "Zed", "-4", " 0", " 0", "Zed"},
      {5.0f, NAN, -150, "", " 5", " 0", "-2", "Self"},
  };
  for (const Case& c : cases) {
    const DetailTexts t = InfoTexts(7, c.nrg, 3, 4, c.age, 2, 1, "Alga.txt", 5, 1, 6, 80, c.lastown, c.waste);
    EXPECT_EQ(t.label.at("robnrg"), c.nrgText);
    EXPECT_EQ(t.label.at("wasteval"), c.wasteText);
    EXPECT_EQ(t.label.at("robage"), c.ageText);
    EXPECT_EQ(t.label.at("LastOwnLab"), c.ownText);
    EXPECT_EQ(t.label.at("robnum"), " 7");
    EXPECT_EQ(t.label.at("robfname"), "Alga.txt");
  }

  Rig rig;
  DetailsWindow& d = rig.rw().Details();
  rig.mw->MenuAction("robinf")->trigger();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(S(d.windowTitle()), "Robot data");
  EXPECT_EQ(S(d.Value("robnum")), ShownNumber(rig.w().rob[rig.robot].serial));
  // While it shows, every cycle refreshes it.
  rig.w().rob[rig.robot].nrg = 4321.7f;
  rig.Passes(1);
  EXPECT_EQ(S(d.Value("robnrg")), ShownNumber(static_cast<int64_t>(std::floor(rig.w().rob[rig.robot].nrg))));
  // With nothing in focus it shows no figures, rather than the zeros of slot 0, and says so.
  rig.w().FocusRob = 0;
  rig.Passes(1);
  EXPECT_EQ(S(d.Value("robnum")), "");
  EXPECT_EQ(S(d.Value("robfname")), "");
  EXPECT_EQ(S(d.windowTitle()), "Robot data: no robot");
  rig.w().FocusRob = static_cast<int16_t>(rig.robot);
  rig.Passes(1);
  EXPECT_EQ(S(d.windowTitle()), "Robot data");

  // Opened against the screen's right edge, widening keeps the pane on the screen.
  const QRect avail = d.screen()->availableGeometry();
  d.move(avail.right() - d.frameGeometry().width() + 1, d.pos().y());
  d.Button("dnashow")->click();
  EXPECT_TRUE(d.enlarged);
  EXPECT_EQ(d.WidthTwips(), DetailsWindow::kWideTwips);
  EXPECT_LE(d.frameGeometry().right(), avail.right());
  EXPECT_GE(d.frameGeometry().left(), avail.left());
  const QString dna = d.PaneText();
  EXPECT_TRUE(dna.endsWith(QStringLiteral("end"))) << S(dna.right(20));
  d.Button("MutDetails")->click();
  EXPECT_NE(d.PaneText(), dna);
  d.Button("ShrinkWin")->click();
  EXPECT_FALSE(d.enlarged);
  EXPECT_EQ(S(d.Button("MutDetails")->text()), "Mutation details->");
  const QString kept = d.PaneText();
  d.RefreshDna();  // narrow: the pane stays as it was
  EXPECT_EQ(d.PaneText(), kept);
  // Closing by the frame hides and keeps the state.
  d.close();
  EXPECT_FALSE(d.isVisible());
  EXPECT_FALSE(rig.w().host.windows->DetailsVisible());
  d.Button("Command1")->click();
  EXPECT_FALSE(d.Value("Label2").isEmpty());
}

// The details and gene activity windows show the selected robot: they follow the
// selection at once, also while the world is paused; a robot that is gone, even when
// its slot holds a newborn by now, is said to be gone; a new or loaded world has none.
TEST(DetailsWindowTest, FollowsTheSelectionAndSaysWhenItsRobotIsGone) {
  Rig rig;
  World& w = rig.w();
  rig.mw->Stop();
  DetailsWindow& d = rig.rw().Details();
  GeneActivityWindow& a = rig.rw().Activity();
  rig.mw->MenuAction("robinf")->trigger();
  rig.mw->MenuAction("genact")->trigger();
  const int32_t serial = w.rob[rig.robot].serial;
  EXPECT_EQ(S(d.Value("robnum")), ShownNumber(serial));
  rig.mw->ToolAction("cycle")->trigger();  // a watched cycle draws the genes
  const QPoint box(2, GeneActivityWindow::kBarsHeight + 8);
  EXPECT_NE(a.Picture().pixelColor(box), QColor(0, 0, 0));

  // A click selects another robot: both follow it though no cycle runs.
  int other = 0;
  for (int i = 1; i <= w.TopSlot && !other; ++i)
    if (i != rig.robot && w.rob[i].inuse) other = i;
  ASSERT_GT(other, 0);
  w.FocusRob = static_cast<int16_t>(other);
  emit rig.mw->Field().robotFocused(other);
  EXPECT_EQ(S(d.Value("robnum")), ShownNumber(w.rob[other].serial));
  EXPECT_EQ(a.Picture().pixelColor(box), QColor(0, 0, 0));  // blank until its genes run

  // The robot dies and a newborn takes its slot: the windows say the robot is gone and
  // do not quietly show the newborn.
  const int32_t otherSerial = w.rob[other].serial;
  RemoveRobot(w, other);
  w.rob[other].inuse = 1;  // the slot reused, as a birth would
  w.rob[other].serial = w.LastSerial + 100;
  rig.mw->ToolAction("cycle")->trigger();
  testsupport::RunEventsFor(600);  // the windows' check of their robot
  w.rob[other].inuse = 0;
  const std::string gone = "robot" + ShownNumber(otherSerial) + " gone";
  EXPECT_EQ(S(d.windowTitle()), "Robot data: " + gone);
  EXPECT_EQ(S(d.Value("robnum")), ShownNumber(otherSerial));  // its last figures stay
  EXPECT_EQ(S(a.windowTitle()), "Genes Activations: " + gone);
  EXPECT_EQ(a.Picture().pixelColor(box), QColor(0, 0, 0));  // the newborn's genes are not drawn

  // A new world: no robot, no figures of the old one, no bars of the old one.
  w.FocusRob = static_cast<int16_t>(rig.robot);
  emit rig.mw->Field().robotFocused(rig.robot);
  rig.mw->ToolAction("cycle")->trigger();
  ASSERT_NE(a.Picture().pixelColor(box), QColor(0, 0, 0));
  rig.NewSim();
  rig.Passes(2);
  EXPECT_EQ(S(d.windowTitle()), "Robot data: no robot");
  EXPECT_EQ(S(d.Value("robnum")), "");
  EXPECT_EQ(S(a.windowTitle()), "Genes Activations: no robot");
  EXPECT_EQ(a.Picture().pixelColor(box), QColor(0, 0, 0));
}

// The founder's file name and the sender come from files and from other users: they
// are shown as written, never read as markup (an image tag would load a file).
TEST(DetailsWindowTest, NamesFromFilesAndSendersAreShownAsWritten) {
  testsupport::TestApp();
  auto w = testsupport::MakeWorld();
  DetailsWindow d(*w);
  const std::string markup = "<b></b><i></i><u></u>";
  d.ShowFigures(7, 1, 0, 0, 0, 0, 1, markup, 0, 0, 0, 0, markup, 0);
  for (const char* name : {"robfname", "LastOwnLab"}) {
    const QLabel* l = d.findChild<QLabel*>(name);
    ASSERT_NE(l, nullptr) << name;
    EXPECT_EQ(S(l->text()), markup) << name;
    EXPECT_GE(l->sizeHint().width(), l->fontMetrics().horizontalAdvance(QString::fromStdString(markup))) << name;
  }
}

TEST(DetailsWindowTest, ADoubleClickOnARobotOpensIt) {
  Rig rig;
  rig.mw->Stop();
  FieldWindow& f = rig.mw->Field();
  f.resize(800, 600);
  const RobotRec& r = rig.w().rob[rig.robot];
  const QPointF at((r.x + 60 - f.ScaleLeft()) * f.width() / f.ScaleWidth(),
                   (r.y + 60 - f.ScaleTop()) * f.height() / f.ScaleHeight());
  rig.w().FocusRob = 0;
  QMouseEvent move(QEvent::MouseMove, at, f.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&f, &move);
  // A click on the field hides the log window.
  LogWindow::ShowFor(rig.mw.get());
  ASSERT_TRUE(LogWindow::IsShown());
  QMouseEvent press(QEvent::MouseButtonPress, at, f.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, f.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(&f, &press);
  QCoreApplication::sendEvent(&f, &release);
  EXPECT_FALSE(LogWindow::IsShown());
  QMouseEvent dbl(QEvent::MouseButtonDblClick, at, f.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QCoreApplication::sendEvent(&f, &dbl);
  EXPECT_EQ(rig.w().FocusRob, rig.robot);
  EXPECT_TRUE(rig.rw().Details().isVisible());
  EXPECT_EQ(S(rig.rw().Details().Value("robnum")), ShownNumber(r.serial));
}

TEST(FamilyWindowTest, CountsMarksAndDrawsTheTree) {
  Rig rig;
  World& w = rig.w();
  // Give the focused robot three children and one grandchild.
  const int p = rig.robot;
  int kids[4] = {};
  int k = 0;
  for (int i = 1; i <= w.TopSlot && k < 4; ++i)
    if (w.rob[i].inuse && i != p) kids[k++] = i;
  ASSERT_EQ(k, 4);
  for (int i = 0; i < 3; ++i) w.rob[kids[i]].parentserial = w.rob[p].serial;
  w.rob[kids[3]].parentserial = w.rob[kids[0]].serial;
  for (int i = 1; i <= w.TopSlot; ++i) w.rob[i].highlighted = 0;

  FamilyWindow& f = rig.rw().Family();
  struct Case {
    int updown;
    const char* count;
  } cases[] = {{1, " 3"}, {2, " 4"}, {0, " 4"}};  // 0 means up to 1000 generations
  for (const Case& c : cases) {
    f.GenerationsBox()->setValue(c.updown);
    f.Calculate();
    EXPECT_EQ(S(f.CountLabel()->text()), c.count) << c.updown;
  }
  EXPECT_EQ(f.Generations(), 1000);
  f.GenerationsBox()->setValue(1);
  f.Mark();
  EXPECT_EQ(S(f.CountLabel()->text()), " 3");
  EXPECT_NE(w.rob[kids[0]].highlighted, 0);
  EXPECT_EQ(w.rob[kids[3]].highlighted, 0);
  // The tree ignores the generations and leaves the count as it was.
  const QImage before = rig.mw->Field().Image().copy();
  f.ShowTree();
  EXPECT_EQ(S(f.CountLabel()->text()), " 3");
  EXPECT_NE(rig.mw->Field().Image(), before);
}

TEST(GeneActivityWindowTest, LevelsNumbersAndNoGenes) {
  // A gene that runs every cycle rises 20, 36, 49, 59 and settles at 98; one that stops
  // falls 80, 64, 51 and settles at 2.
  int16_t up = 0, down = 100;
  std::vector<int> ups, downs;
  for (int i = 0; i < 40; ++i) {
    up = GeneActivityWindow::NextLevel(up, true);
    down = GeneActivityWindow::NextLevel(down, false);
    if (i < 4) ups.push_back(up), downs.push_back(down);
  }
  EXPECT_EQ(ups, (std::vector<int>{20, 36, 49, 59}));
  EXPECT_EQ(downs, (std::vector<int>{80, 64, 51, 41}));
  EXPECT_EQ(up, 98);
  EXPECT_EQ(down, 2);
  EXPECT_EQ(GeneActivityWindow::NextLevel(0, false), 0);

  testsupport::TestApp();
  GeneActivityWindow a;
  const QImage blank = a.Picture().copy();
  a.DrawGrid({false});  // a robot without genes: nothing drawn, nothing divided by zero
  a.DrawGrid({});
  EXPECT_EQ(a.Picture(), blank);

  std::vector<bool> ran(25, true);  // 24 genes
  a.DrawGrid(ran);
  EXPECT_EQ(a.Numbers().size(), 24u);
  EXPECT_EQ(a.Levels()[1], 20);
  a.DrawGrid(ran);
  EXPECT_EQ(a.Levels()[1], 36);  // the same count keeps the levels
  ran.push_back(false);  // 25 genes: the levels start again, numbers every fifth
  a.DrawGrid(ran);
  EXPECT_EQ(a.Numbers(), (std::vector<int>{5, 10, 15, 20}));
  EXPECT_EQ(a.Levels()[1], 20);
  EXPECT_EQ(a.Levels()[25], 0);
  EXPECT_EQ(a.Picture().pixelColor(2, GeneActivityWindow::kBarsHeight + 8), QColor(0, 255, 0));
  a.ShowNoRobot();
  EXPECT_EQ(a.Picture().pixelColor(2, GeneActivityWindow::kBarsHeight + 8), QColor(0, 0, 0));
}

TEST(WallToolTest, PausesWhileOpenAndLaysWallsFromFieldClicks) {
  Rig rig;
  World& w = rig.w();
  WallTool& m = rig.rw().Walls();
  w.Active = false;  // paused before: closing still starts it running
  rig.mw->MenuAction("walls")->trigger();
  EXPECT_TRUE(m.isVisible());
  EXPECT_FALSE(w.Active);
  m.ToggleTracing();
  EXPECT_TRUE(m.tracing);
  EXPECT_EQ(S(m.DrawButton()->text()), "End path");  // English, like every other caption
  emit rig.mw->Field().wallPointAdded(1000, 1000);
  emit rig.mw->Field().wallPointAdded(1960, 1000);
  EXPECT_EQ(m.path.Count(), 2);
  int before = 0;
  for (int i = 1; i <= w.TopSlot; ++i) before += w.rob[i].inuse && w.rob[i].wall;
  m.MakeWall();
  EXPECT_EQ(m.LastMade(), 10);
  int after = 0;
  for (int i = 1; i <= w.TopSlot; ++i) after += w.rob[i].inuse && w.rob[i].wall;
  EXPECT_EQ(after - before, 10);
  m.ToggleTracing();
  EXPECT_FALSE(m.tracing);
  EXPECT_EQ(S(m.DrawButton()->text()), "Draw path for wall");
  m.close();
  EXPECT_TRUE(w.Active);
}

namespace {
// Takes the place of the system tray, so the tests work on machines without one. It remembers
// whether it is shown and its last tooltip. User actions are simulated by calling the inherited
// activity callback.
class FakeTray : public TrayService {
 public:
  bool available = true;
  bool shown = false;
  QString tip;
  bool Available() const override { return available; }
  void Show(const QIcon&, const QString& t) override {
    shown = true;
    tip = t;
  }
  void Update(const QIcon&, const QString& t) override { tip = t; }
  void Hide() override { shown = false; }
};
}  // namespace

TEST(TrayTest, TooltipEventsAndStealthRoundTrip) {
  testsupport::TestApp();
  auto fake = std::make_unique<FakeTray>();
  FakeTray* f = fake.get();
  TrayIcon t(std::move(fake));
  t.SetTooltip(QStringLiteral("Tolvekmara"));
  EXPECT_EQ(S(t.Tooltip()), "Tolvekmara");
  std::vector<std::string> events;
  QObject::connect(&t, &TrayIcon::MouseDown, [&](int b) { events.push_back("down" + std::to_string(b)); });
  QObject::connect(&t, &TrayIcon::MouseUp, [&](int b) { events.push_back("up" + std::to_string(b)); });
  QObject::connect(&t, &TrayIcon::MouseDblClick, [&](int b) { events.push_back("dbl" + std::to_string(b)); });
  struct Case {
    TrayActivity a;
    std::vector<std::string> events;
  } cases[] = {{TrayActivity::Click, {"down1", "up1"}},
               {TrayActivity::DoubleClick, {"down1", "dbl1"}},
               {TrayActivity::Context, {"down1", "up2"}},
               {TrayActivity::Other, {"down1"}}};
  for (const Case& c : cases) {
    events.clear();
    f->activity(c.a);
    EXPECT_EQ(events, c.events);
  }
  t.Add();
  EXPECT_TRUE(f->shown);
  EXPECT_EQ(S(f->tip), "Tolvekmara");
  EXPECT_EQ(t.State(), 1);
  t.Remove();
  EXPECT_EQ(t.State(), 0);
}

TEST(TrayTest, StealthHidesAndTheTrayBringsTheWindowBack) {
  struct Case {
    bool available;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    testsupport::TestApp();
    auto w = testsupport::MakeWorld();
    testsupport::ScriptedHost* host = nullptr;
    auto fake = std::make_unique<FakeTray>();
    FakeTray* f = fake.get();
    f->available = c.available;
    MainWindow mw(*w, [&](Session& s, MainWindow& m, FieldWindow& fw, PassDriver& d) {
      auto h = std::make_unique<testsupport::ScriptedHost>(s, m, fw, d);
      host = h.get();
      return h;
    });
    // The program's tray replaced by the fake one.
    RobotWindows rw(*w, mw, mw.Field(), mw.Driver(), std::move(fake));
    rw.Tray().SetTooltip(QStringLiteral("Tolvekmara"));
    mw.show();
    rw.Stealth();
    if (!c.available) {
      // Refused: the window could never come back.
      EXPECT_TRUE(mw.isVisible());
      EXPECT_EQ(mw.stealthMode, 0);
      ASSERT_EQ(host->messages.size(), 1u);
      continue;
    }
    EXPECT_FALSE(mw.isVisible());
    EXPECT_EQ(mw.stealthMode, -1);
    EXPECT_TRUE(f->shown);
    EXPECT_EQ(S(f->tip), "Tolvekmara");
    f->activity(TrayActivity::Other);  // any activity at all
    EXPECT_TRUE(mw.isVisible());
    EXPECT_EQ(mw.stealthMode, 0);
    EXPECT_FALSE(f->shown);
    mw.Driver().Stop();
    host->answerYes = true;
  }
}
