// The user scripts: the editor's lists and refusals, the delete that closes the
// gap, and evaluation after a mutation round with each condition and action.
#include <gtest/gtest.h>

#include "control/run_host.h"
#include "control/session.h"
#include "dna/dna_build.h"
#include "storage/pending_work.h"
#include "storage/user_scripts.h"
#include "support/test_support.h"

using namespace testsupport;

namespace {

// The run's host (it runs the scripts after a mutation round), with the pause and
// the snapshot's dialog recorded.
class ScriptHost : public RunHost, public Dialogs, public EventLoop {
 public:
  using RunHost::RunHost;
  std::vector<std::string> messages;  // "title|text"
  // Kept as title, bar, text, so a message with an empty title is recorded with a leading bar, as
  // in "|Invalid entry".
  void ShowMessage(const std::string& text, const std::string& title, MsgIcon) override {
    messages.push_back(title + "|" + text);
  }
  int tickStops = 0;
  std::vector<std::string> saveDialogs;
  void StopSecTick() override { ++tickStops; }
  // Only the title is noted and no file name comes back, so a test sees that the dialog was asked
  // for without a file being chosen.
  std::string ChooseSaveFile(const std::string& title, const std::string&, const std::string&) override {
    saveDialogs.push_back(title);
    return {};
  }
};

// Members are built in the order declared: the session refers to the world and the host to the
// session, so w, run and host must stay in this order.
struct Scripts : ::testing::Test {
  std::unique_ptr<World> w = MakeWorld();
  Session run{*w};
  ScriptHost host{run};
  void SetUp() override {
    // The script functions are handed only the world, so their messages reach host.messages
    // through this link.
    w->host = Host::Of(host);
    // "up" is also the start of "upper", which lets the cases below tell a match on part of a name
    // from a match on the whole. The values 1 and 505 are what the DNA cases spell out.
    w->sysvars.Set(1, {"up", 1});
    w->sysvars.Set(2, {"eye5", 505});
    w->sysvars.Set(3, {"upper", 7});
  }
  // Starts from a fresh record each time, so a dead or highlighted flag left by an earlier case
  // cannot pass for a result of the next.
  int Robot(const std::string& dna) {
    const int n = 3;
    w->rob[n] = RobotRec{};
    w->rob[n].inuse = -1;
    w->rob[n].dna = dnabuild::Build(dna);
    return n;
  }
};

}  // namespace

TEST_F(Scripts, ChoiceListsFollowTheSysvarTable) {
  const ScriptCombos c = ScriptCombosFill(*w);
  EXPECT_EQ(c.Condition, (std::vector<std::string>{"None", "Robot gains", "Robot loses", "Robot DNA contains",
                                                   "Robot DNA doesn't contain"}));
  // Table names are listed with a leading space, "None" without; the other tests pass the items in
  // this same form.
  EXPECT_EQ(c.Item, (std::vector<std::string>{"None", " up", " eye5", " upper"}));
  EXPECT_EQ(c.Action, (std::vector<std::string>{"None", "Pause and highlight robot", "Kill robot", "Take Snapshot"}));
}

TEST_F(Scripts, AddRefusesIncompleteEntriesAndATenthScript) {
  struct Case {
    const char *cond, *item, *act;
  };
  // Each entry spoils one field. "None" is refused as an item here, yet later tests add scripts
  // with "None" as condition or as action.
  const Case bad[] = {{"Robot gains", "None", "Kill robot"},
                      {"Robot gains", " up", "Action"},
                      {"Condition", " up", "Kill robot"}};
  for (const Case& c : bad) {
    host.messages.clear();
    EXPECT_FALSE(ScriptAdd(*w, c.cond, c.item, c.act));
    EXPECT_EQ(host.messages, std::vector<std::string>{"|Invalid entry"});
  }
  EXPECT_TRUE(ScriptsToList(*w).empty());

  // Identical scripts are accepted, each in a slot of its own, so nine equal ones fill the table.
  for (int i = 1; i <= 9; ++i) ASSERT_TRUE(ScriptAdd(*w, "Robot gains", " up", "Kill robot"));
  host.messages.clear();
  EXPECT_FALSE(ScriptAdd(*w, "Robot loses", " up", "Kill robot"));
  EXPECT_EQ(host.messages, std::vector<std::string>{"|Maximum number of Scripts exceeded"});
  // The refused tenth asked for "Robot loses"; slot 9 must still hold the ninth.
  EXPECT_EQ(w->ScriptTab[9].slot, 9);
  EXPECT_EQ(w->ScriptTab[9].condtext, "Robot gains");
}

TEST_F(Scripts, DeleteClosesTheGap) {
  const char* names[] = {" up", " eye5", " upper", " up", " eye5"};
  for (const char* n : names) ASSERT_TRUE(ScriptAdd(*w, "Robot gains", n, "Kill robot"));
  // Index 2 is the third script. The two spaces after the dashes come from the separator and the
  // item's own leading space.
  EXPECT_EQ(ScriptsToList(*w)[2], " 3:  If Robot gains Sysvar --  upper -- then Kill robot");
  EXPECT_TRUE(ScriptDelete(*w, ScriptsToList(*w)[2]));
  const auto lines = ScriptsToList(*w);
  ASSERT_EQ(lines.size(), 4u);
  // Lines are numbered by position: with the third gone, the fourth (" up") is listed as 3 and the
  // fifth (" eye5") as 4.
  EXPECT_EQ(lines[0], " 1:  If Robot gains Sysvar --  up -- then Kill robot");
  EXPECT_EQ(lines[2], " 3:  If Robot gains Sysvar --  up -- then Kill robot");
  EXPECT_EQ(lines[3], " 4:  If Robot gains Sysvar --  eye5 -- then Kill robot");
  EXPECT_EQ(w->ScriptTab[4].slot, 5);  // a moved slot keeps the number it was added under
  EXPECT_EQ(w->ScriptTab[5].slot, 0);

  for (const char* sel : {"", "Scripts"}) {
    host.messages.clear();
    EXPECT_FALSE(ScriptDelete(*w, sel));
    EXPECT_EQ(host.messages, std::vector<std::string>{"|No Script selected"});
  }
  EXPECT_EQ(ScriptsToList(*w).size(), 4u);
}

TEST_F(Scripts, ConditionsHoldAsTheRoundAndTheDnaSay) {
  struct Case {
    const char *cond, *item, *dna, *removed, *added;
    bool holds;
  };
  // Gains and loses look at the added and removed names, whatever the DNA holds. The DNA
  // conditions look for the sysvar's number, so " up" is found as the plain 1 in "1 store" and as
  // the read *1.
  const Case cases[] = {
      {"Robot gains", " up", "start stop end", "", " .upper", true},  // also inside a longer name
      {"Robot gains", " up", "start stop end", " .up", "", false},
      {"Robot gains", " Up", "start stop end", "", " .up", false},  // with case
      {"Robot loses", " eye5", "start stop end", " *.eye5", "", true},
      {"Robot loses", " eye5", "start stop end", "", " .eye5", false},
      {"Robot DNA contains", " up", "start 1 store stop end", "", "", true},
      {"Robot DNA contains", " up", "cond *1 5 > start stop end", "", "", true},
      {"Robot DNA contains", " up", "start 2 store stop end 1", "", "", false},  // after the end
      {"Robot DNA contains", " up", "start @2:1 stop end", "", "", false},      // a command of value 1
      {"Robot DNA contains", " nosuch", "start 0 stop end", "", "", true},     // an unknown name is cell 0
      {"Robot DNA doesn't contain", " up", "start 2 store stop end", "", "", true},
      {"Robot DNA doesn't contain", " eye5", "start *505 stop end", "", "", false},
      {"None", " up", "start 1 store stop end", "", " .up", false},
  };
  for (const Case& c : cases) {
    // Emptied for each case, or a script left from an earlier one could kill the robot and hide a
    // condition that fails.
    w->ScriptTab = {};
    ASSERT_TRUE(ScriptAdd(*w, c.cond, c.item, "Kill robot"));
    const int n = Robot(c.dna);
    RunScripts(*w, n, c.removed, c.added);
    EXPECT_EQ(w->rob[n].dead != 0, c.holds) << c.cond << c.item << " / " << c.dna;
  }
}

TEST_F(Scripts, ActionsHappenOnceEach) {
  ASSERT_TRUE(ScriptAdd(*w, "Robot gains", " up", "Take Snapshot"));
  ASSERT_TRUE(ScriptAdd(*w, "Robot gains", " up", "Take Snapshot"));
  ASSERT_TRUE(ScriptAdd(*w, "Robot gains", " up", "Pause and highlight robot"));
  ASSERT_TRUE(ScriptAdd(*w, "Robot gains", " up", "Pause and highlight robot"));
  // A matching script whose action is "None" is accepted and leaves the robot alive.
  ASSERT_TRUE(ScriptAdd(*w, "Robot gains", " up", "None"));
  const int n = Robot("start stop end");
  w->MutRemovedVars = "";
  w->MutAddedVars = " .up";
  run.DNACheck = true;
  host.MutationRoundDone(n);
  EXPECT_EQ(w->rob[n].highlighted, -1);
  EXPECT_FALSE(w->Active);
  // Two pause scripts matched, but the tick is stopped once.
  EXPECT_EQ(host.tickStops, 1);
  EXPECT_EQ(w->rob[n].dead, 0);
  // The snapshot waits for the end of the pass, and two slots give one.
  EXPECT_TRUE(host.saveDialogs.empty());
  EXPECT_EQ(run.Pending.size(), 1u);
  RunPendingWork(run.Pending, *w);
  EXPECT_EQ(host.saveDialogs, std::vector<std::string>{"Select a name for your snapshot file."});
}

TEST_F(Scripts, HookRunsOnlyWhileScriptsAreEnabled) {
  ASSERT_TRUE(ScriptAdd(*w, "Robot loses", " eye5", "Kill robot"));
  const int n = Robot("start stop end");
  w->MutRemovedVars = " .eye5";
  // Off comes first because a kill would stay on the record; the second call differs only in this
  // flag.
  run.DNACheck = false;
  host.MutationRoundDone(n);
  EXPECT_EQ(w->rob[n].dead, 0);
  run.DNACheck = true;
  host.MutationRoundDone(n);
  EXPECT_EQ(w->rob[n].dead, -1);
}

TEST_F(Scripts, ASlotWithoutANameNeverHolds) {
  // Set in the table directly, not through ScriptAdd. Without a check for the missing name both
  // slots could hold: empty text is found inside any string, " .up" included, and this DNA has no
  // number for "doesn't contain" to find.
  w->ScriptTab[1] = {1, "Robot DNA doesn't contain", "", "Kill robot"};
  w->ScriptTab[2] = {2, "Robot gains", "", "Kill robot"};
  const int n = Robot("start stop end");
  RunScripts(*w, n, " .up", " .up");
  EXPECT_EQ(w->rob[n].dead, 0);
}
