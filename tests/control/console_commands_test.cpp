// The robot console's logic: words, the history ring, the output pane, the commands
// and the cycle stepping.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "control/console_commands.h"
#include "control/sim_start.h"
#include "control/standard_world.h"
#include "control/wall_path.h"
#include "dna/sysvar_table.h"
#include "support/test_support.h"
#include "world/world_state.h"

namespace {

// Counts the calls that stepping makes on the display, so a test can compare them with the number
// of cycles run.
class CountingHost : public testsupport::RecordingHost {
 public:
  int redraws = 0, infoUpdates = 0, captions = 0;
  bool details = false;
  void Redraw() override { ++redraws; }
  bool DetailsVisible() override { return details; }
  void InfoUpdate(int) override { ++infoUpdates; }
  void CycCaption(float) override { ++captions; }
};

struct Out : ConsoleUi {
  std::vector<std::string> lines;
  int showdna = 0;
  void TextOut(const std::string& l) override { lines.push_back(l); }
  void ShowDna() override { ++showdna; }
};

// A world with one robot, in slot 3 with serial 42, and the handle a console holds on it. Commands
// go through Run, and their effects on the world last from one call to the next within a test.
struct Console : ::testing::Test {
  std::unique_ptr<World> w = testsupport::MakeWorld();
  CountingHost host;
  ConsoleStepper stepper;
  Out out;
  ConsoleRobot robot;

  void SetUp() override {
    w->host = Host::Of(host);
    // A clock that stands still keeps the stepper free of real time.
    stepper.clock = [] { return 100.0f; };
    RobotRec& r = w->rob[3];
    r.inuse = -1;
    r.serial = 42;
    r.specfile = "Alga.txt";
    // The record is filled by hand and not through FreeRobSlot, so TopSlot has to be raised here
    // as well.
    w->TopSlot = 3;
    // Taken after the serial is set: the handle is matched against the serial later, and an
    // earlier one would make every robot command answer that the robot is gone.
    robot = ConsoleRobotOf(*w, 3);
  }
  std::vector<std::string> Run(const std::string& line) {
    ConsoleWords words;
    words.parse(line);
    // Cleared first, so the result holds the lines of this command alone.
    out.lines.clear();
    ConsoleCommand(*w, robot, words, out, stepper);
    return out.lines;
  }
};

}  // namespace

TEST(ConsoleText, NumbersWordsAndTitles) {
  // Zero and positive numbers get a leading space where a negative one has its minus sign. That is
  // why the eye cells below print as "-4-3-2-1 0 1 2 3 4" with no other separator.
  EXPECT_EQ(ShownNumber(5), " 5");
  EXPECT_EQ(ShownNumber(0), " 0");
  EXPECT_EQ(ShownNumber(-7), "-7");

  // Each single space ends a word: two in a row leave an empty word between them, and one at the
  // end leaves an empty last word.
  struct Case {
    std::string line;
    std::vector<std::string> words;
  } cases[] = {
      {"printeye", {"printeye"}},
      {"set .nrg 500", {"set", ".nrg", "500"}},
      {"a  b", {"a", "", "b"}},
      {"a ", {"a", ""}},
  };
  for (const Case& c : cases) {
    ConsoleWords w;
    w.parse(c.line);
    ASSERT_EQ(w.wcount, static_cast<int>(c.words.size())) << c.line;
    for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(w.text(static_cast<int>(i) + 1), c.words[i]) << c.line;
    // Words count from 1 to wcount; an index outside that range reads as empty text, so a command
    // may ask for a missing argument.
    EXPECT_EQ(w.text(0), "");
    EXPECT_EQ(w.text(w.wcount + 1), "");
    EXPECT_EQ(w.text(-1), "");
  }
  // Words past the table's 100 are dropped, not written past it.
  ConsoleWords many;
  std::string line = "x";
  for (int i = 0; i < 150; ++i) line += " y";
  many.parse(line);
  EXPECT_EQ(many.wcount, kConsoleWords);

  auto w = testsupport::MakeWorld();
  w->rob[2].inuse = -1;
  w->rob[2].serial = 17;
  w->rob[2].specfile = "Grazer.txt";
  EXPECT_EQ(ConsoleTitle(*w, 2), "Robot  17 console");
  EXPECT_EQ(ConsoleWelcome(*w, 2), "Robot  17 - Grazer.txt console");
}

TEST(ConsoleText, HistoryRingWrapsAndPaneDropsItsFirstLine) {
  ConsoleHistory h;
  EXPECT_EQ(h.Up(), "");  // right after opening: entry 100, empty
  EXPECT_EQ(h.histcur, 100);
  h = ConsoleHistory{};
  // The ring has 101 entries, 0 to 100, so these 101 lines fill it and histnext comes back to 0.
  // After line101 lands in entry 0, Up reads entries 0 and then 100, and Down reads 0 and then 1,
  // which still holds line1.
  for (int i = 0; i <= 100; ++i) h.Add("line" + std::to_string(i));
  EXPECT_EQ(h.histnext, 0);
  EXPECT_EQ(h.cmdhistory[100], "line100");
  h.Add("line101");  // the 102nd overwrites the oldest
  EXPECT_EQ(h.cmdhistory[0], "line101");
  EXPECT_EQ(h.Up(), "line101");
  EXPECT_EQ(h.Up(), "line100");
  EXPECT_EQ(h.Down(), "line101");
  EXPECT_EQ(h.Down(), "line1");

  // "head" with its CR LF is 6 characters, so the pane has 6 + 2484 = 2490. The new line makes it
  // 2520, and dropping the first line leaves 2514.
  std::string pane = "head\r\n" + std::string(2484, 'a');
  ASSERT_EQ(pane.size(), 2490u);
  ConsoleAppend(pane, std::string(28, 'z'));  // 30 with its CR LF: exactly the first line goes
  EXPECT_EQ(pane, std::string(2484, 'a') + "\r\n" + std::string(28, 'z'));

  std::string small = "welcome";
  ConsoleAppend(small, "next");
  EXPECT_EQ(small, "welcome\r\nnext");
}

TEST_F(Console, CommandsPrintAndChangeTheRobot) {
  RobotRec& r = w->rob[3];
  // Cell 501 gets -4 and cell 509 gets 4, so the printed order shows the order in which the cells
  // are read.
  for (int k = 501; k <= 509; ++k) r.mem[k] = static_cast<int16_t>(k - 505);
  r.mem[205] = 1;
  r.mem[206] = 2;
  // Cell 207 is printed as Dx and cell 208 as Sx, though Sx comes first on the line.
  r.mem[207] = 3;
  r.mem[208] = 4;
  r.mem[210] = -1;
  r.mem[1] = 9;
  // The lines run in order on one robot, so later ones see what earlier ones stored. Cells 0 and
  // 1000 are not printed, though 1000 can be set.
  struct Case {
    std::string line;
    std::vector<std::string> printed;
  } cases[] = {
      {"printeye", {"-4-3-2-1 0 1 2 3 4"}},
      {"Printeye", {}},  // case matters
      {"printtouch", {"Up: 1 Dn: 2 Sx: 4 Dx: 3"}},
      {"printtaste", {"Up:-1 Dn: 0 Sx: 0 Dx: 0"}},
      {"? 1", {" 1-> 9"}},
      {"? 0", {}},
      {"? 1000", {}},
      {"printmem .nosuchcell", {}},
      {"set 1 500", {" 1-> 500"}},
      {"set 1 99999", {" 1-> 32767"}},  // to the nearest 16-bit integer
      {"set 1000 5", {}},               // stored, not printed
      {"set 1 1e999", {"set needs a finite number"}},
      {"energy 1e999", {"energy needs a finite number"}},
      {"whatever", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.printed) << c.line;
  // Still the value from "set 1 99999": the refused 1e999, too large for a double, changed
  // nothing.
  EXPECT_EQ(r.mem[1], 32767);
  EXPECT_EQ(r.mem[1000], 5);
  EXPECT_TRUE(std::isfinite(r.nrg));
  Run("energy 1234.5");
  EXPECT_FLOAT_EQ(r.nrg, 1234.5f);

  EXPECT_EQ(Run("help"), ConsoleHelpLines());
  EXPECT_EQ(ConsoleHelpLines().size(), 18u);
  Run("pause");
  EXPECT_FALSE(w->Active);
  Run("play");
  EXPECT_TRUE(w->Active);
  Run("showdna");
  EXPECT_EQ(out.showdna, 1);
}

TEST_F(Console, SetThroughACellNameReadsBack) {
  // Cell names are known only once this file is read; an unknown name prints nothing.
  ASSERT_TRUE(ReadSysvarFile(*w));
  const std::vector<std::string> set = Run("set .nrg 500");
  const std::vector<std::string> shown = Run("printmem .nrg");
  EXPECT_EQ(set, shown);
  // Two empty results would also be equal, so the comparison above needs this check; it also
  // guards shown[0].
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("-> 500"), std::string::npos) << shown[0];
}

TEST_F(Console, ARemovedRobotIsNotActedOnThroughItsSlot) {
  w->rob[3].inuse = 0;
  EXPECT_EQ(Run("set 1 5"), std::vector<std::string>{ConsoleGoneText(robot)});
  EXPECT_EQ(w->rob[3].mem[1], 0);
  // Another robot in the same slot is another robot.
  w->rob[3].inuse = -1;
  w->rob[3].serial = 43;
  EXPECT_EQ(Run("energy 5"), std::vector<std::string>{ConsoleGoneText(robot)});
  EXPECT_NE(w->rob[3].nrg, 5.0f);
  // So is the same slot and serial in a world started again.
  w->rob[3].serial = 42;
  // Slot, serial and inuse all match again here, so only the count of starts tells the two worlds
  // apart.
  w->Starts.Count();
  EXPECT_FALSE(ConsoleRobotLive(*w, robot));
  // Commands on the world still work.
  Run("pause");
  EXPECT_FALSE(w->Active);
}

TEST(ConsoleCycle, StepsDrawAndClamp) {
  auto w = testsupport::MakeWorld();
  std::string error;
  ASSERT_TRUE(PrepareWorld(*w, testsupport::BinDir() + "/settings/default.set", 60, 7, &error)) << error;
  StartSimul(*w);
  CountingHost host;
  host.details = true;
  // Attached after StartSimul, so the counters hold only what the stepping below causes.
  w->host = Host::Of(host);
  w->Active = false;  // a paused world steps all the same
  ConsoleStepper st;
  float now = 10;
  st.clock = [&] { return now; };

  const int32_t c0 = w->CurSett.CycleCount;
  EXPECT_EQ(st.cycle(*w, 3), 3);
  EXPECT_EQ(w->CurSett.CycleCount, c0 + 3);
  EXPECT_EQ(host.redraws, 3);
  EXPECT_EQ(host.infoUpdates, 3);
  EXPECT_GE(host.yields, 3);
  EXPECT_EQ(st.cycle(*w, 0), 0);
  EXPECT_EQ(st.cycle(*w, -5), 0);
  EXPECT_EQ(w->CurSett.CycleCount, c0 + 3);

  // A new second fills the status bar and starts the count again.
  now = 11;
  // The clock has moved from 10 to 11, which the stepper sees as a new second.
  st.cycle(*w, 1);
  EXPECT_EQ(st.cyc, 0);
  EXPECT_GE(host.captions, 1);

  // A cycle command that comes in during a yield joins the run under way.
  int nested = 0;
  struct NestHost : CountingHost {
    std::function<void()> onYield;
    void YieldToUserInterface() override {
      if (onYield) onYield();
    }
  } nest;
  w->host = Host::Of(nest);
  nest.onYield = [&] {
    // Only the first yield sends the command. Without the guard each yield would add two more
    // cycles to the run.
    if (nested++ == 0) st.cycle(*w, 2);
  };
  const int32_t c1 = w->CurSett.CycleCount;
  // One cycle asked for here and two during the yield: the outer call runs and reports all three.
  EXPECT_EQ(st.cycle(*w, 1), 3);
  EXPECT_EQ(w->CurSett.CycleCount, c1 + 3);
  // The world is declared before both hosts and so is destroyed after them; without this reset it
  // would end with a pointer to a dead host.
  w->host = Host{};
}

TEST(ConsoleCycle, CommandCountIsClamped) {
  auto w = testsupport::MakeWorld();
  ConsoleStepper st;
  st.clock = [] { return 0.0f; };
  // An empty world: each cycle is cheap, and the count stops at the clamp.
  EXPECT_EQ(st.cycle(*w, 1 << 30), kMaxConsoleCycles);
}

TEST(WallPath, SegmentsGetWallsEveryNinetySixUnits) {
  // Each segment gives its length over 96, rounded to the nearest whole number: 40 units give
  // 0.42, so none, 150 give 1.56, so two, and 960 give ten. The last case adds up two segments of
  // ten.
  struct Case {
    std::vector<std::pair<float, float>> points;
    int walls;
  } cases[] = {
      {{}, 0},
      {{{100, 100}}, 0},
      {{{100, 100}, {1060, 100}}, 10},
      {{{100, 100}, {140, 100}}, 0},
      {{{100, 100}, {250, 100}}, 2},
      {{{0, 0}, {0, 960}, {960, 960}}, 20},
  };
  for (const Case& c : cases) {
    auto w = testsupport::MakeWorld();
    WallPath p;
    for (auto [x, y] : c.points) p.storepoints(x, y);
    EXPECT_EQ(p.MakeWalls(*w), c.walls);
    int count = 0, last = 0;
    // A fresh table hands out its slots in rising order, so the highest wall slot is the last wall
    // made.
    for (int i = 1; i <= w->TopSlot; ++i)
      if (w->rob[i].inuse && w->rob[i].wall) ++count, last = i;
    EXPECT_EQ(count, c.walls);
    if (c.walls == 10) {
      EXPECT_EQ(w->rob[last].x, 1060);  // the last one on the second point
      EXPECT_EQ(w->rob[last].y, 100);
    }
  }
}

TEST(WallPath, FullPathAndFullTableStop) {
  WallPath p;
  // Points are stored from index 1, so i = 1 lands in pathpts[2], where 10.7 becomes 10. A refused
  // point leaves the count as it was.
  for (int i = 0; i < WallPath::kMaxPoints; ++i) EXPECT_TRUE(p.storepoints(i * 10.7f, 5.9f));
  EXPECT_FALSE(p.storepoints(1, 1));
  EXPECT_FALSE(WallPath{}.storepoints(NAN, 1));
  EXPECT_EQ(p.Count(), WallPath::kMaxPoints);
  EXPECT_EQ(p.pathpts[1].x, 0);
  EXPECT_EQ(p.pathpts[2].x, 10);  // cut down to whole units
  EXPECT_EQ(p.pathpts[2].y, 5);

  auto w = testsupport::MakeWorld();
  WallPath longOne;
  longOne.storepoints(0, 0);
  longOne.storepoints(96.0f * 6000, 0);  // more walls than the table has slots
  // The path asks for 6000 walls; building stops when no slot is free and returns the number
  // placed.
  EXPECT_EQ(longOne.MakeWalls(*w), kMaxRobs);
}
