#include "control/sim_loop.h"

#include <chrono>
#include <string>

#include "common/numeric.h"
#include "world/world_state.h"
#include "storage/pending_work.h"
#include "control/population_stats.h"
#include "control/session.h"
#include "dna/dna_interpreter.h"
#include "storage/organism_exchange.h"
#include "world/env_grid.h"
#include "world/robot_update.h"
#include "world/shots.h"
#include "world/vegetables.h"
#include "world/world_validate.h"

namespace {

inline void Trace(Session& run, const char* phase) {
  if (run.PassTrace) run.PassTrace->push_back(phase);
}

// The cycle itself; false when a start cut it short.
bool RunCycle(Session& run) {
  World& w = run.w;
  SettRec& s = w.CurSett;
  const RestartWatch watch(w.Starts);
  if (!w.host.loop->SecTickRunning()) w.host.loop->StartTimers();
  s.CycleCount = num::CountUp(s.CycleCount);
  run.SecTick.SwingCycles += 1;
  const int focus = w.FocusRob;
  StartCycleThreads(w);
  const auto passesBegan = std::chrono::steady_clock::now();
  Trace(run, "RunAllDna");
  // The shot pass's first steps read only places and the chain, which the DNA
  // leaves alone: this thread does them while the other cores begin the DNA.
  WorkerPool& pool = Workers(w);
  pool.SetCallerWork([&w] { PrepareShotPass(w); });
  RunAllDna(w, Workers(w));
  pool.RunCallerWork();
  Trace(run, "StepShots");
  StepShots(w);
  Trace(run, "StepRobots");
  StepRobots(w);
  EndCycleThreads(w, watch.Restarted() ? 0.0
                                       : std::chrono::duration<double>(std::chrono::steady_clock::now() - passesBegan).count());
  if (TakeRestartRequest(w)) w.host.events->StartSimulation();  // every animal died
  if (watch.Restarted()) return false;  // a start inside the update, or the automatic restart
  if (w.VegCount < s.VegMin) {
    Trace(run, "RegrowVegs");
    RegrowVegs(w);
  }
  if (w.host.field->VideoOn()) {
    w.host.field->HideVideoOffNotice();
    if (!w.host.field->FastMode() || s.CycleCount % 10 == 0) {
      Trace(run, "Redraw");
      RefreshGridOnRedraw(w);  // the redraw carries the grid's slow spreading
      w.host.field->Redraw();
    }
  }
  Trace(run, "LightFeedVegs");
  LightFeedVegs(w, static_cast<int16_t>(s.VegFeed));
  if (w.host.windows->DetailsVisible()) {
    Trace(run, "InfoUpdate");
    w.host.windows->InfoUpdate(focus);
  }
  if (s.CycleCount % 200 == 0) {
    Trace(run, "UpdateGraphs");
    UpdateGraphs(w);
  }
  if (w.IntActive && run.Exchange.UlBlockedSince == 0) {
    Trace(run, "ScanUploadPortal");
    ScanUploadPortal(w, run.Exchange);
    if (watch.Restarted()) return false;  // a start while a transfer waited
  }
  if (s.CycleCount % 200 == 0 && s.CullFarVegs) {
    Trace(run, "CullLonelyVegs");
    CullLonelyVegs(w, 3600);
  }
  return !watch.Restarted();
}

}  // namespace

bool SimCycle(Session& run) {
  const bool whole = RunCycle(run);
  // A cycle cut short by a start leaves the new world, which must hold too.
  ValidateAfterCycle(run.w);
  return whole;
}

void SimLoopPass(Session& run) {
  World& w = run.w;
  if (w.Active) SimCycle(run);
  Trace(run, "Yield");
  w.host.loop->YieldToUserInterface();
  RunPendingWork(run.Pending, w);  // saves and snapshots asked for during the pass
}

void SecTimerTick(Session& run) {
  World& w = run.w;
  ExchangeState& net = run.Exchange;
  SettRec& s = w.CurSett;
  SecTickState& t = run.SecTick;
  const int32_t c = s.CycleCount;
  s.SecondsRun = num::CountUp(s.SecondsRun);
  if (s.SecondsRun == 1) {
    t.LastCycleSample = c;
    t.DlBase = -1 - net.IntDlInterval;
    net.UlBlockedSince = 1;
  }
  if (c < t.LastCycleSample) {
    t.LastCycleSample = c;
    net.UlBlockedSince = 0;
    t.DlBase = -1 - net.IntDlInterval;
  }
  if (static_cast<int64_t>(c) - t.LastCycleSample > 30000) {
    t.LastCycleSample = c;
    t.DlBase = -1 - net.IntDlInterval;
    net.UlBlockedSince = c;
  }
  if (static_cast<int64_t>(c) - net.UlBlockedSince > net.UlWait) net.UlBlockedSince = 0;
  w.host.field->CycCaption(static_cast<float>((static_cast<int64_t>(c) - t.PrevCycleSample) / 2.0));
  t.PrevCycleSample = t.LastCycleSample;
  t.LastCycleSample = c;
  if (w.host.windows->LogVisible()) {
    w.host.windows->SetLogCaption("Log window  ---  Cycles to: next d/l: " +
                          std::to_string(static_cast<int64_t>(t.DlBase) + net.IntDlInterval - c) +
                          "  next u/l: " + std::to_string(static_cast<int64_t>(t.DlBase) - c + 50000));
  }
  // A tick that comes while a transfer waits leaves the schedule as it is.
  if (w.IntActive && !net.busy) {
    const float px = w.InPortX + w.PortSize / 4, py = w.InPortY + w.PortSize / 4;
    if (w.AnimalCount == 0) {
      // An empty world asks at once; a failure tries again 5000 cycles later.
      t.DlBase = DownloadOrganism(w, net, px, py) ? c : c - net.IntDlInterval + 5000;
    } else if (static_cast<int64_t>(c) - t.DlBase > net.IntDlInterval) {
      DownloadOrganism(w, net, px, py);
      t.DlBase = c;
    }
  }
  if (s.MutSwing) {
    if (t.SwingPhase == 0) {
      if (t.SwingCycles > s.SwingHighCycles) {
        t.SwingCycles = 0;
        t.SwingPhase = 1;
        s.MutFactor = 1.0f / 16.0f;
      }
    } else if (t.SwingCycles > s.SwingLowCycles) {
      t.SwingCycles = 0;
      t.SwingPhase = 0;
      s.MutFactor = 16;
    }
  }
}
