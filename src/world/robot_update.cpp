#include "world/robot_update.h"

#include <chrono>
#include <cmath>
#include <initializer_list>

#include "common/mem_cells.h"
#include "common/numeric.h"
#include "dna/dna_bookkeeping.h"
#include "world/births.h"
#include "world/body_stores.h"
#include "world/corpses.h"
#include "world/league_tag.h"
#include "world/motion.h"
#include "world/robot_removal.h"
#include "world/senses.h"
#include "world/shot_effects.h"
#include "world/shots.h"
#include "world/tie_physics.h"
#include "world/ties.h"
#include "world/vegetables.h"
#include "world/viruses.h"
#include "world/world_state.h"

namespace {

constexpr int kTieEyeRange = 600;   // looking for a tie partner without eyes of one's own
constexpr int kMateEyeRange = 480;  // looking for a mate likewise

int16_t& M(RobotRec& r, int c) { return r.mem[c]; }

// The update yields between robots; a start during the yield abandons the cycle.
bool YieldAndCheck(World& w, const RestartWatch& watch) {
  // The user interface may change the world: eye scans still running end first.
  // Its time is no part of the cycle's, which the thread count learns from.
  if (!w.host.loop->YieldWillRun()) {
    w.host.loop->YieldToUserInterface();
    return !watch.Restarted();
  }
  if (EyesAheadRunning(w)) FinishEyesAhead(w);
  const auto before = std::chrono::steady_clock::now();
  w.host.loop->YieldToUserInterface();
  w.Cycle.InterfaceSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  return !watch.Restarted();
}

// The number of genes as CountGenes gives it, without scanning the DNA every
// cycle: gene 1 starts at position 1 whatever stands there.
int16_t GenesOf(const RobotRec& r) {
  if (r.genecount <= 0) return 0;
  if (r.genecount >= kMaxGenes) return static_cast<int16_t>(CountGenes(r.dna));
  const bool startsWithCond = r.dna.size() > 1 && r.dna[1].kind == dk::flow && r.dna[1].value == flw::cond;
  return static_cast<int16_t>(r.genecount + (startsWithCond ? 0 : 1));
}

void ClearCells(RobotRec& r, CellRange c) {
  for (int i = c.first; i <= c.last; ++i) M(r, i) = 0;
}

// ---- before the loops ----

void Prepare(World& w) {
  w.Cycle.RestartRequested = false;
  w.Cycle.ReproList.clear();
  w.Cycle.KillList.clear();
  if (w.CurSett.NoMomentum == -1) StopMomentum(w);
  ResetForcesAndTiePhysics(w);
}

void ContestClock(World& w) {
  if (!w.ContestOn) return;
  w.ContestTimer += 1;
  if (w.ContestTimer == w.ContestCheckCycles && w.ContestRound <= w.ContestRounds) w.host.events->ContestCheck();
}

// ---- tie pass: what flows through the ties before anything moves ----

void ShowStatusCells(RobotRec& r) {
  M(r, cell::dnasize) = r.dnasize;
  if (r.paralyzed) r.SetMem(r.paraloc, r.paraval);
  if (r.poisoned) r.SetMem(r.poisonloc, 0);
}

void TieMemoryAndRefs(World& w, int t) {
  RobotRec& r = w.rob[t];
  if (M(r, cell::tienum) != 0 && !r.corpse && r.tiecount > 0 && M(r, cell::tieloc) > 0) TieMemWrite(w, t);
  if (M(r, cell::readtie) != 0 && r.tiecount > 0) {
    ReadTieRefs(w, t);
  } else if (M(r, cell::trefbody) != 0) {
    ClearCells(r, kTieRefCells);
    M(r, cell::trefbody) = 0;
    M(r, cell::tmemval) = 0;
    M(r, cell::tmemloc) = 0;
    M(r, cell::treffixed) = 0;
    ClearCells(r, kTiePartnerCells);
  }
}

void MultibotThrustIfAsked(World& w, int t) {
  const RobotRec& r = w.rob[t];
  if (r.multibot && (r.mem[cell::up] || r.mem[cell::dn] || r.mem[cell::sx] || r.mem[cell::dx])) MultibotThrust(w, t);
}

// Yields after each robot; false when a start abandoned the cycle.
bool TiePass(World& w, const RestartWatch& watch) {
  for (int32_t nd = w.RobList.firstnode(); nd != list::last; nd = w.RobList.nextnode(nd)) {
    const int t = w.RobList.robn(nd);
    RobotRec& r = w.rob[t];
    if (!r.inuse) continue;
    ShowStatusCells(r);
    TieMemoryAndRefs(w, t);
    MultibotThrustIfAsked(w, t);
    if (!YieldAndCheck(w, watch)) return false;
  }
  return true;
}

// ---- life pass: counting, viruses, ties, thrust, movement, metabolism, death ----

struct Census {
  double vegNrg = 0;
};

void CountRobot(World& w, int t, Census& census) {
  RobotRec& r = w.rob[t];
  ++w.ObjCount;
  if (r.isveg) {
    census.vegNrg += r.nrg;
    ++w.VegCount;
  } else if (r.corpse) {
    ++w.CorpseCount;
    DecayCorpse(w, t);
  } else if (!r.wall) {
    ++w.AnimalCount;
  }
}

void VirusTimerAndGenes(World& w, int t) {
  RobotRec& r = w.rob[t];
  if (M(r, cell::virgene) > 0 && r.virustimer == 0)
    r.virustimer = num::ToShort(2.0 * GeneLength(w, t, M(r, cell::virgene)));
  if (r.virustimer > 1) r.virustimer -= 1;
  M(r, cell::virustimer) = r.virustimer;
  M(r, cell::dnasize) = r.dnasize;
  M(r, cell::genecount) = GenesOf(r);
}

void GeneCut(World& w, int t) {
  RobotRec& r = w.rob[t];
  if (M(r, cell::genecut) > 0) {
    CutGene(w, t, M(r, cell::genecut));
    M(r, cell::genecut) = 0;
  }
}

void ThrustAndThinkingCost(World& w, int t) {
  RobotRec& r = w.rob[t];
  if (!r.corpse) ApplyThrust(w, t);
  r.nrg -= r.condcount * w.CurSett.CostCond / (r.tiecount + 1);
}

void Movement(World& w, int32_t nd) {
  RobotRec& r = w.rob[w.RobList.robn(nd)];
  MoveRobot(w, nd);
  w.RobList.stay(nd, r.x);
}

void ShowBody(RobotRec& r) {
  r.oldbody = M(r, cell::body);
  if (r.body > 32000) r.body = 32000;
  r.radius = r.body / 800;
  M(r, cell::body) = num::ToShort(r.body);
}

// -- metabolism of a robot that is neither corpse nor wall --

void ShellAndSlime(World& w, int t) {
  RobotRec& r = w.rob[t];
  if (M(r, cell::mkshell) != 0) MakeShell(w, t);
  if (M(r, cell::mkslime) != 0) MakeSlime(w, t);
  r.slime -= r.slime / 50;
  if (r.isveg && r.waste > 0) VegDigestWaste(w, t);
}

void MassFloorAndScramble(World& w, int t) {
  RobotRec& r = w.rob[t];
  if (!(r.mass >= 0.6f)) r.mass = 0.6f;  // also catches a NaN
  if (w.WasteThreshold == 0) w.WasteThreshold = 400;
  if (w.WasteThreshold != -1 && r.pwaste + r.waste > w.WasteThreshold) WasteScramble(w, t);
  if (r.shell < 0) r.shell = 0;
  if (r.slime < 0) r.slime = 0;
}

void Ageing(RobotRec& r) {
  if (r.age < 32000) r.age += 1;
  M(r, cell::robage) = static_cast<int16_t>(r.age);
}

void ShootingAndVirus(World& w, int t) {
  RobotRec& r = w.rob[t];
  if (M(r, cell::shoot) != 0) Shoot(w, t);
  M(r, cell::shoot) = 0;
  if (M(r, cell::virfire) > 0 && r.virustimer == 1) {
    FireVirus(w, t);
    M(r, cell::virfire) = 0;
    M(r, cell::virustimer) = 0;
    M(r, cell::virgene) = 0;
    r.virustimer = 0;
  }
}

void AimAndBuoyancy(World& w, int t) {
  RobotRec& r = w.rob[t];
  const SettRec& s = w.CurSett;
  // The aim is clamped here, not wrapped; the turning already folded it.
  if (!(r.aim <= 6.28f)) w.Index.SetAim(t, std::isnan(r.aim) ? 0.0f : 6.28f);
  if (r.aim < 0) w.Index.SetAim(t, 0);
  const TrigPairF trig = w.Index.TrigF(t, r.aim);
  r.aimx = trig.c;
  r.aimy = trig.s;
  M(r, cell::aim) = num::ToShort(r.aim * 200.0);
  int16_t& boy = M(r, cell::setboy);
  if (boy > 2000) boy = 2000;
  if (boy < -2000) boy = -2000;
  r.buoyancy = s.Buoyancy ? boy / 1000.0f : 0.0f;
  M(r, cell::rdboy) = num::ToShort(r.buoyancy * 1000.0);
}

void BodyStores(World& w, int t) {
  RobotRec& r = w.rob[t];
  if (M(r, cell::strbody) > 0) StoreBody(w, t);
  if (M(r, cell::strvenom) != 0) StoreVenom(w, t);
  if (M(r, cell::strpoison) != 0) StorePoison(w, t);
  if (M(r, cell::fdbody) > 0) FeedBody(w, t);
}

void Anchor(RobotRec& r) {
  if (M(r, cell::fixpos) != 0) {
    r.fixed = -1;
    r.vx = r.vy = 0;
  } else {
    r.fixed = 0;
  }
}

void WasteAndStoreCells(World& w, int t) {
  RobotRec& r = w.rob[t];
  if (r.waste > 32000) DumpWaste(w, t);
  if (r.waste < 0) r.waste = 0;
  M(r, cell::waste) = num::ToShort(r.waste);
  if (r.pwaste > 32000) r.pwaste = 32000;
  M(r, cell::pwaste) = num::ToShort(r.pwaste);
  M(r, cell::slime) = num::ToShort(r.slime);
  M(r, cell::shell) = num::ToShort(r.shell);
}

void SplitRequest(World& w, int t) {
  RobotRec& r = w.rob[t];
  if (M(r, cell::repro) > 0 || M(r, cell::mrepro) > 0) w.Cycle.ReproList.push_back(static_cast<int16_t>(t));
}

// An animal that lost more than half its energy since its last sense update loses all.
void EnergyShock(RobotRec& r) {
  if (!r.isveg && r.nrg > 3000) {
    const int32_t loss = num::ToLong(static_cast<double>(r.oldnrg) - r.nrg);
    if (loss > r.oldnrg / 2.0) r.nrg = 0;
  }
}

void Metabolism(World& w, int t) {
  RobotRec& r = w.rob[t];
  ShellAndSlime(w, t);
  MassFloorAndScramble(w, t);
  Ageing(r);
  ShootingAndVirus(w, t);
  AimAndBuoyancy(w, t);
  BodyStores(w, t);
  Anchor(r);
  WasteAndStoreCells(w, t);
  SplitRequest(w, t);
  EnergyShock(r);
}

// -- death --

void BecomeCorpse(World& w, int t) {
  RobotRec& r = w.rob[t];
  r.corpse = -1;
  r.useseyes = 0;
  r.specfile = "Corpse";
  CutAllTies(w, t);
  r.robcol = 0xFFFFFF;
  r.isveg = 0;
  r.fixed = 0;
  r.mem.fill(0);
  r.dna.assign(101, DnaUnit{});
  r.dna[0] = kEndUnit;
  r.dna[1] = kEndUnit;
  if (w.CurSett.Buoyancy) r.buoyancy = -3;
}

void Death(World& w, int t) {
  RobotRec& r = w.rob[t];
  if (r.nrg == 0 && w.JustLoaded) r.nrg = 2000;
  if (!w.CurSett.CorpsesOn) {
    if (r.nrg < 1) r.dead = -1;
  } else {
    if (!r.corpse && r.nrg < 1 && r.age > 1) BecomeCorpse(w, t);
    if (r.corpse) r.nrg = 0;
  }
  if (r.wall) r.body = 1;
  r.radius = r.body / 800;
  if (r.body < 1) r.dead = -1;
  if (!w.JustLoaded && r.dead) w.Cycle.KillList.push_back(static_cast<int16_t>(t));
}

// The chain visits the records in no order the hardware can guess, and at a
// thousand robots their lines have left the nearer caches since the last pass, so
// the life pass sends a scout ahead of it: at each step the start of the DNA
// (GenesOf) of the scout's robot, one ahead, is asked for, then the scout moves on
// and every line the pass reads of its new robot, two ahead, is asked for. A hint
// changes nothing; a record it misses is only slower. (The scout is moved through
// the reference: a helper that only gave hints would count as doing nothing.)
void AskForLinesAhead(World& w, int32_t& scout) {
  if (scout == list::last) return;
  const Dna& dna = w.rob[w.RobList.robn(scout)].dna;
  if (dna.size() > 1) __builtin_prefetch(&dna[1]);
  scout = w.RobList.nextnode(scout);
  if (scout == list::last) return;
  const int t = w.RobList.robn(scout);
  const RobotRec& r = w.rob[t];
  for (const void* p : {static_cast<const void*>(&r.inuse), static_cast<const void*>(&r.ties[1].partner),
                        static_cast<const void*>(&r.xrank), static_cast<const void*>(&r.nrg),
                        static_cast<const void*>(&r.tiecount), static_cast<const void*>(&r.dna),
                        static_cast<const void*>(&r.massmemo)})
    __builtin_prefetch(p);
  // The cells it reads share a few lines of the memory: each line asked for once.
  constexpr uint32_t kCellLines = cellplace::LinesOf(
      {cell::up, cell::vel, cell::repro, cell::genecut, cell::tienum, cell::mkslime, cell::paraleft});
  for (const int k : cellplace::LineList<kCellLines>()) __builtin_prefetch(r.mem.Line(k));
  __builtin_prefetch(&w.Index.KeptTrig(t));
}

// No yield: the positions and the census must be whole when the senses run.
void LifePass(World& w) {
  w.VegNrgSum = 0;
  w.AnimalCount = w.CorpseCount = w.ObjCount = w.VegCount = 0;
  Census census;
  w.Index.OpenRows();
  int32_t scout = w.RobList.firstnode();
  if (scout != list::last) scout = w.RobList.nextnode(scout);
  for (int32_t nd = w.RobList.firstnode(); nd != list::last; nd = w.RobList.nextnode(nd)) {
    AskForLinesAhead(w, scout);
    const int t = w.RobList.robn(nd);
    RobotRec& r = w.rob[t];
    if (!r.inuse) continue;
    CountRobot(w, t, census);
    VirusTimerAndGenes(w, t);
    GeneCut(w, t);
    TieActions(w, t);
    ThrustAndThinkingCost(w, t);
    Movement(w, nd);
    ShowBody(r);
    if (!r.corpse && !r.wall) Metabolism(w, t);
    Death(w, t);
  }
  w.Index.CloseRows();
  w.VegNrgSum = num::ToLong(census.vegNrg);
}

// ---- sense pass: senses, ties to the robot seen, mating requests ----

void TieRequest(World& w, int32_t nd, int t) {
  RobotRec& r = w.rob[t];
  if (M(r, cell::tie) <= 0) return;
  if (!r.useseyes) EyeScan(w, nd, kTieEyeRange);
  if (r.eyetarget > 0 && !w.CurSett.NoTies) {
    CutTie(w, t, r.eyetarget);
    TieRobots(w, t, r.eyetarget, 240, -20, M(r, cell::tie));
  }
  M(r, cell::tie) = 0;
}

void MateRequest(World& w, int32_t nd, int t) {
  RobotRec& r = w.rob[t];
  if (M(r, cell::sexrepro) <= 0) return;
  if (!r.useseyes) EyeScan(w, nd, kMateEyeRange);
  const int e = r.eyetarget;
  if (e > 0 && w.rob[e].mem[cell::sexrepro] > 0) {
    w.Cycle.ReproList.push_back(static_cast<int16_t>(-t));
    w.Cycle.ReproList.push_back(static_cast<int16_t>(-e));
  }
  M(r, cell::tie) = 0;
}

// Yields after each robot; false when a start abandoned the cycle.
bool SensePass(World& w, const RestartWatch& watch) {
  for (int32_t nd = w.RobList.firstnode(); nd != list::last; nd = w.RobList.nextnode(nd)) {
    const int t = w.RobList.robn(nd);
    const RobotRec& r = w.rob[t];
    if (!r.inuse || r.corpse || r.wall) continue;
    UpdateSenses(w, nd);
    TieRequest(w, nd, t);
    MateRequest(w, nd, t);
    if (!YieldAndCheck(w, watch)) return false;
  }
  return true;
}

// ---- after the loops ----

void Births(World& w) {
  const size_t n = w.Cycle.ReproList.size();
  for (size_t i = 0; i < n;) {
    const int entry = w.Cycle.ReproList[i];
    if (entry > 0) {
      RobotRec& r = w.rob[entry];
      const int per = num::SatDna(static_cast<int32_t>(M(r, cell::repro)) + M(r, cell::mrepro));
      SplitRobot(w, entry, per);
      M(r, cell::repro) = 0;
      M(r, cell::mrepro) = 0;
      i += 1;
    } else {
      if (i + 1 >= n) break;
      const int a = -entry, b = -w.Cycle.ReproList[i + 1];
      MateRobots(w, a, b);
      w.rob[a].mem[cell::sexrepro] = 0;
      w.rob[b].mem[cell::sexrepro] = 0;
      i += 2;
    }
  }
}

void Removals(World& w) {
  for (int16_t k : w.Cycle.KillList) RemoveRobot(w, k);
}

// True when every animal died and a new simulation is to start in its place: the
// update's last step, so the start waits for the update to return, and the caller
// starts it before anything else reads the world.
bool RestartIfExtinct(World& w) {
  if (w.AnimalCount != 0 || !w.AutoRestart || w.JustStarted || w.NothingPlaced || !w.host.events->StartsSimulations())
    return false;
  w.ContestRound += 1;
  w.AnimalCount = 1;
  w.RestartCount += 1;
  w.Cycle.RestartRequested = true;
  return true;
}

}  // namespace

void StepRobots(World& w) {
  const RestartWatch watch(w.Starts);
  Prepare(w);
  ContestClock(w);
  if (watch.Restarted()) return;  // the contest check may start the next round
  if (!TiePass(w, watch)) return;
  LifePass(w);
  w.JustLoaded = 0;
  w.Index.Rebuild(w.RobList);
  w.Index.BuildBands(w.CurSett.FieldH);
  bool sensed;
  {
    // On the other cores while the sense pass runs; each robot takes its result there.
    ScanEyesAhead(w);
    struct EndScans {
      World& w;
      ~EndScans() { ForgetEyesAhead(w); }
    } endScans{w};
    sensed = SensePass(w, watch);
  }
  w.Index.DropBands();
  if (!sensed) return;
  Births(w);
  Removals(w);
  if (RestartIfExtinct(w)) return;  // the world is over: nothing more of this cycle
  w.JustStarted = 0;
}

bool TakeRestartRequest(World& w) {
  const bool asked = w.Cycle.RestartRequested;
  w.Cycle.RestartRequested = false;
  return asked;
}

bool CutGene(World& w, int slot, int n) {
  RobotRec& r = w.rob[slot];
  if (n <= 0 || n > CountGenes(r.dna)) return false;
  RemoveGene(r.dna, n);
  MakeGeneTable(w, slot);
  CountDnaCommandsAndTag(w, slot);
  CountDnaConds(w, slot);
  // The array shrank: the interpreter's bound must follow it.
  r.dnasize = static_cast<int16_t>(DnaLength(r.dna));
  return true;
}

void WasteScramble(World& w, int n) {
  RobotRec& r = w.rob[n];
  const int32_t total = num::ToLong(static_cast<double>(r.pwaste) + r.waste);
  const int count = num::ToShort(total / 1000.0);
  for (int i = 0; i < count; ++i) {
    const int c = num::FloorLong(w.rng.Next() * 1000.0) + 1;
    const int v = num::FloorLong(w.rng.Next() * 1000.0);
    r.SetMem(c, static_cast<int16_t>(v));
  }
}
