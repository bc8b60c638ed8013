// Headless benchmark: steps a world from a settings file with a host that shows
// nothing, and prints its figures on the last line as key=value pairs.
//
//   tolvek-bench [--settings FILE] [--seed N] [--cycles N] [--robots N]
//                [--load FILE.sim] [--save FILE.sim] [--threads N] [--tick N]
//                [--league NAME]
//
// --robots scales every species' quantity so that about N robots start, and the
// field and the start regions with it, so the density stays that of the file.
// --load resumes a saved simulation (the settings file, when one is named, gives
// what the simulation file does not hold); --save writes the world after the
// last cycle. --threads sets the threads of a cycle (default 0: the count that
// runs fastest on the machine as it is, found while it runs; threads= on the last
// line is then the count most cycles ran on); the same settings and seed give the
// same saved file, byte for byte, at any count.
// start_ms on the last line is the time of the first start (or load).
// The program folder's intsett.ini switches organism sharing on as in the program
// (the exchange's log lines go to stderr, "Log: " before each);
// --tick N runs the one-second tick once every N cycles, a clock of cycles, so that
// uploads reopen and downloads come on the tick's schedule.
// --league runs a league named NAME with the settings' species as challengers,
// answering yes to its questions (a new table, saving at the end; no to going on
// with a table that could not be read whole), until it has finished or the cycles
// are spent; the table is then in Leagues/ beside the program.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "control/league_run.h"
#include "control/run_host.h"
#include "control/session.h"
#include "control/sim_loop.h"
#include "control/sim_start.h"
#include "control/standard_world.h"
#include "control/world_checksum.h"
#include "dna/sysvar_table.h"
#include "storage/organism_exchange.h"
#include "storage/sim_file.h"
#include "world/world_state.h"

namespace {

// The headless host: messages and the exchange's log lines on stderr, so that an
// unattended run shows what went wrong.
// Its yields run nothing, so work of the core may go on across them.
class BenchHost : public RunHost, public Dialogs, public EventLoop, public RunWindows {
 public:
  using RunHost::RunHost;
  bool YieldWillRun() override { return false; }
  void AddLog(const std::string& line) override { std::fprintf(stderr, "Log: %s\n", line.c_str()); }
};

// With the user's answers of an unattended league: yes to every question but
// running a league whose table could not be read whole, since its save would
// replace the file and lose what was not read.
class LeagueHost : public BenchHost {
 public:
  using BenchHost::BenchHost;
  void ShowMessage(const std::string& text, const std::string& title, MsgIcon) override {
    std::fprintf(stderr, "tolvek-bench: %s%s%s\n", title.c_str(), title.empty() ? "" : ": ", text.c_str());
  }
  bool AskYesNo(const std::string& text, const std::string& title) override {
    const bool yes = title != "League File Damaged";
    std::fprintf(stderr, "tolvek-bench: %s: %s %s\n", title.c_str(), text.c_str(), yes ? "yes" : "no");
    return yes;
  }
};

std::string ExeDir(const char* argv0) {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) p = std::filesystem::absolute(argv0);
  return p.parent_path().string();
}

int Usage() {
  std::fprintf(stderr,
               "usage: tolvek-bench [--settings FILE] [--seed N] [--cycles N] [--robots N] [--load FILE.sim] "
               "[--save FILE.sim] [--threads N] [--tick N] [--league NAME]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mainDir = ExeDir(argv[0]);
  std::string settings = mainDir + "/settings/default.set";
  std::string load, save, league;
  bool settingsGiven = false;
  long seed = 1, cycles = 1000, robots = 0, threads = 0, tick = 0;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* v = argv[++i];
    char* end = nullptr;
    if (!std::strcmp(a, "--settings")) {
      settings = v;
      settingsGiven = true;
      continue;
    }
    if (!std::strcmp(a, "--load")) {
      load = v;
      continue;
    }
    if (!std::strcmp(a, "--save")) {
      save = v;
      continue;
    }
    if (!std::strcmp(a, "--league")) {
      league = v;
      continue;
    }
    const long n = std::strtol(v, &end, 10);
    if (end == v || *end != '\0' || n < 0) return Usage();
    if (!std::strcmp(a, "--seed")) seed = n;
    else if (!std::strcmp(a, "--cycles")) cycles = n;
    else if (!std::strcmp(a, "--robots")) robots = n;
    else if (!std::strcmp(a, "--threads")) threads = n;
    else if (!std::strcmp(a, "--tick")) tick = n;
    else return Usage();
  }

  if (!league.empty() && !load.empty()) return Usage();
  auto w = std::make_unique<World>();
  w->MainDir = mainDir;
  w->Cycle.Threads = static_cast<int>(std::min(threads, 256L));
  // The run around the world: restarts, contests and recording as the program has them.
  Session session(*w);
  BenchHost host(session);
  LeagueHost leagueHost(session);
  w->host = league.empty() ? Host::Of(host) : Host::Of(leagueHost);
  std::string error;
  if (load.empty() || settingsGiven) {
    if (!PrepareWorld(*w, settings, static_cast<int>(robots), static_cast<int32_t>(seed), &error)) {
      std::fprintf(stderr, "tolvek-bench: cannot read settings %s: %s\n", settings.c_str(), error.c_str());
      return 1;
    }
  } else {
    FieldWindowLoad(*w, 16000, 12000);
    w->CurSett.SeedOn = -1;
    w->CurSett.SeedValue = static_cast<int32_t>(seed);
  }
  // Without the names file every DNA word means nothing: no run worth measuring.
  if (w->sysvars[1].name.empty()) {
    std::fprintf(stderr, "tolvek-bench: the names file %s/%s cannot be read\n", w->MainDir.c_str(), kSysvarFileName);
    return 1;
  }
  LoadExchangeSettings(*w, session.Exchange);
  const auto s0 = std::chrono::steady_clock::now();
  if (!league.empty()) {
    // The cycles are run below, timed like any other run.
    const LeagueRunResult leagueRun = RunLeague(session, league, 0);
    if (!leagueRun.started && !leagueRun.finished) {  // told why on stderr
      std::fprintf(stderr, "tolvek-bench: the league %s could not be started\n", league.c_str());
      return 1;
    }
  } else if (load.empty()) {
    StartSimul(session);
    if (w->NothingPlaced) {
      std::fprintf(stderr, "tolvek-bench: the settings %s place no robot\n", settings.c_str());
      return 1;
    }
  } else {
    if (!LoadSimulation(session, load, &error)) {
      std::fprintf(stderr, "tolvek-bench: cannot load %s\n", error.c_str());
      return 1;
    }
    w->AutoRestart = w->CurSett.RestartOnDeath;
    settings = load;
  }
  const double startMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s0).count();
  const int started = w->RobList.count();

  double robotCycles = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (long c = 0; c < cycles; ++c) {
    if (!league.empty() && !w->LeagueOn) {
      cycles = c;  // the league has finished and the world stands paused
      break;
    }
    SimCycle(session);
    if (w->NothingPlaced) {
      std::fprintf(stderr, "tolvek-bench: the restart after cycle %ld placed no robot\n", c + 1);
      return 1;
    }
    if (tick > 0 && (c + 1) % tick == 0) SecTimerTick(session);
    robotCycles += w->RobList.count();
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!save.empty() && !WriteSimFile(*w, save, &error)) {
    std::fprintf(stderr, "tolvek-bench: cannot save %s\n", error.c_str());
    return 1;
  }
  std::printf("started=%d seed=%ld settings=%s\n", started, seed, settings.c_str());
  std::printf("cycles=%ld seconds=%.3f cycles_per_second=%.1f robot_cycles_per_second=%.0f robots=%d checksum=%016llx "
              "start_ms=%.1f threads=%d restarts=%d%s\n",
              cycles, secs, secs > 0 ? cycles / secs : 0.0, secs > 0 ? robotCycles / secs : 0.0,
              w->RobList.count(), static_cast<unsigned long long>(WorldChecksum(*w)), startMs, CycleThreadsUsed(*w), w->RestartCount,
              league.empty() ? "" : w->LeagueOn ? " league=running" : " league=finished");
  return 0;
}
