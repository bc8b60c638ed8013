// Small helpers shared by the tests: fresh worlds, a host that records what was
// asked of it, and scratch folders.
#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/host.h"
#include "control/run_host.h"
#include "control/session.h"
#include "world/world_state.h"

// The neighbour index's own tables, for tests that lay out or spoil an index on purpose.
struct NeighbourIndexAccess {
  static std::array<int16_t, kRobSlots>& Order(World& w) { return w.Index.order_; }
  static int16_t& Count(World& w) { return w.Index.count_; }
  static NeighbourIndex::XY& Pos(World& w, int n) { return w.Index.pos_[n]; }
  static XRows& Rows(World& w) { return w.Index.rows_; }
  static AimTrig& Trig(World& w, int n) { return w.Index.trig_[n]; }
};

namespace testsupport {

// A host that answers with canned replies and records every message and dialog.
// It serves every part of a world's host, so a test overrides whichever it watches.
class RecordingHost : public RunEvents, public Dialogs, public EventLoop, public FieldDisplay, public RunWindows {
 public:
  std::vector<std::string> messages;  // "title|text"
  std::vector<std::string> dialogs;   // titles of file dialogs asked for
  std::vector<std::string> logs;
  std::vector<std::string> fileReplies;  // answers to file dialogs, in order; empty: cancel
  int yields = 0;

  void ShowMessage(const std::string& text, const std::string& title, MsgIcon) override {
    messages.push_back(title + "|" + text);
  }
  std::string ChooseOpenFile(const std::string& title, const std::string&, const std::string&) override {
    dialogs.push_back(title);
    if (fileReplies.empty()) return {};
    std::string r = fileReplies.front();
    fileReplies.erase(fileReplies.begin());
    return r;
  }
  void YieldToUserInterface() override { ++yields; }
  void AddLog(const std::string& line) override { logs.push_back(line); }

  // What the world asks of the run, for tests that stand in for it.
  std::function<void(int)> onMutationRound;
  std::function<void(int)> onRobotRemoved;
  std::function<void()> onStartSimulation;  // set: this host starts simulations
  bool StartsSimulations() const override { return static_cast<bool>(onStartSimulation); }
  void StartSimulation() override {
    if (onStartSimulation) onStartSimulation();
  }
  void MutationRoundDone(int slot) override {
    if (onMutationRound) onMutationRound(slot);
  }
  void RobotRemoved(int slot) override {
    if (onRobotRemoved) onRobotRemoved(slot);
  }
  std::shared_ptr<LeagueView> leagueDisplay;  // the league window, for tests that show one
  LeagueView* LeagueDisplay() override { return leagueDisplay.get(); }
};

// A fresh world whose program folder is the build's bin folder (the shipped data).
std::unique_ptr<World> MakeWorld();

// A live robot with its box corner at (x, y), facing aim, with mass 1 + body/10000,
// listed in RobList and in the packed positions: what every world test starts its
// robots from. Returns the slot.
int PlaceRobot(World& w, int32_t x, int32_t y, float body = 1000, float nrg = 1000, float aim = 0);

// A fresh world with the run around it, as the benchmark has it: a session and the
// run's events, so restarts, contests, recording and scripts go as in the program.
struct WorldRun {
  std::unique_ptr<World> w = MakeWorld();
  Session session{*w};
  RunHost host{session};
  WorldRun() { w->host = Host::Of(host); }
};

// The shipped data folder (bin/) and the test fixtures folder.
std::string BinDir();
std::string TestData(const std::string& name);

// A scratch folder removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, const std::string& content) const;
  // Whether a save left a temporary file anywhere in the folder.
  bool HasTempFiles() const;

 private:
  std::filesystem::path path_;
};

// While it lives, a file written by this process cannot grow past limit bytes
// (writes fail with EFBIG): a disk that fills up, even for root.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long limit);
  ~FileSizeLimit();

 private:
  unsigned long oldSoft_ = 0;
  void (*oldHandler_)(int) = nullptr;
};

}  // namespace testsupport
