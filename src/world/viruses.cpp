#include "world/viruses.h"

#include <algorithm>
#include <cmath>

#include "common/mem_cells.h"
#include "common/numeric.h"
#include "common/rng.h"
#include "common/robot_table.h"
#include "dna/dna_bookkeeping.h"
#include "world/league_tag.h"
#include "world/shots.h"
#include "world/ties.h"
#include "world/world_state.h"

namespace {

constexpr int16_t kVirusShot = -7;

bool IsFlow(const DnaUnit& u, int16_t value) { return u.kind == dk::flow && u.value == value; }

// The gene a virus value stands for: past the last gene means the last one, 0 or
// below means the first.
int32_t CarriedGene(const Dna& dna, int32_t v) {
  const int genes = CountGenes(dna);
  if (v > genes) v = genes;
  if (v <= 0) v = 1;
  return v;
}

// The value a robot's virus is launched with: the gene number, times the number of
// robots sharing the cost in a multibot.
int32_t VirusValue(const RobotRec& r, int16_t g) {
  if (r.multibot == 0) return g;
  return num::ToLong(TieShare<double>(r) * g);
}

void CancelShot(World& w, int s) {
  w.Shots[s].shotdna.clear();  // keeps the capacity for the slot's next virus
  EndShot(w, s);
}

// flow cond instructions up to the end: the entries the gene table needs.
int CondWords(const Dna& dna, int from, int to) {
  int count = 0;
  to = std::min(to, static_cast<int>(dna.size()) - 1);
  for (int i = std::max(from, 0); i <= to; ++i) {
    if (IsFlow(dna[i], flw::end)) break;
    if (IsFlow(dna[i], flw::cond)) ++count;
  }
  return count;
}

}  // namespace

void FireVirus(World& w, int n) {
  if (!IsRobotSlot(n)) return;
  RobotRec& r = w.rob[n];
  const int16_t g = r.mem[cell::virgene];
  // A gene number of 0 or below, or a carried gene that is empty or has no stop,
  // would launch (and charge for) a shot that carries nothing.
  if (g > 0) {
    const int32_t v = VirusValue(r, g);
    if (GeneLength(w, n, CarriedGene(r.dna, v)) > 0) {
      r.nrg -= static_cast<float>(num::Finite(static_cast<double>(w.CurSett.CostChem)) / TieShare<double>(r) * g);
      LaunchShot(w, n, kVirusShot, v, 1.0f);
    }
  }
  r.mem[cell::virfire] = 0;
}

void LoadVirusGene(World& w, int s, int32_t& v) {
  if (s < 1 || s >= static_cast<int>(w.Shots.size())) return;
  ShotRec& sh = w.Shots[s];
  if (!IsRobotSlot(sh.shooter)) {
    CancelShot(w, s);
    return;
  }
  Dna& dna = w.rob[sh.shooter].dna;
  v = CarriedGene(dna, v);
  const int d = GenePos(dna, v);  // -1 for a DNA without genes
  const int e = d < 0 ? -1 : NextStop(dna, d);
  if (d < 0 || e - d < 0) {
    CancelShot(w, s);
    return;
  }
  const int n = e - d + 1;
  sh.shotdna.assign(n + 1, DnaUnit{});
  std::copy(dna.begin() + d, dna.begin() + e + 1, sh.shotdna.begin() + 1);
}

void VirusShotHit(World& w, int t, int s) {
  if (!IsRobotSlot(t) || s < 1 || s >= static_cast<int>(w.Shots.size())) return;
  RobotRec& r = w.rob[t];
  const ShotRec& sh = w.Shots[s];

  const double left = sh.range > 0 ? static_cast<double>(sh.shotnrg) / sh.range : 0.0;
  const int32_t a = num::ToLong(left * sh.shotval);
  if (20.0 * r.slime > a) {
    r.slime = static_cast<float>(r.slime - a / 20.0);
    return;
  }
  r.slime = static_cast<float>(std::max(r.slime - a / 20.0, 1.0));

  Dna& dna = r.dna;
  const int g = CountGenes(dna);
  const double draw = w.rng.Next();
  const int h = num::FloorLong(draw * (g - 1) + 1);  // 1..g-1, or 1 when g is 1

  if (h != 0) {
    const int start = GenePos(dna, h);
    const int p = start < 0 ? -1 : NextStop(dna, start);
    const int n = VirusGeneEnd(sh.shotdna);
    // The gene table holds kMaxGenes genes: an infection past it is refused, as
    // MakeRoom refuses one past kMaxDnaLength.
    const bool fits = n >= 1 && CondWords(dna, 1, static_cast<int>(dna.size())) + CondWords(sh.shotdna, 1, n) <= kMaxGenes;
    if (p >= 0 && fits && MakeRoom(dna, p + 1, n))
      std::copy(sh.shotdna.begin() + 1, sh.shotdna.begin() + n + 1, dna.begin() + p + 1);
  }

  // genecount stays the gene table's count that MakeGeneTable sets, as after every
  // other change of a DNA (the robot update derives cell 339 from it).
  MakeGeneTable(w, t);
  CountDnaCommandsAndTag(w, t);
  CountDnaConds(w, t);
  r.dnasize = static_cast<int16_t>(std::clamp(DnaEndPos(dna), 0, int{INT16_MAX}));
}

int VirusGeneEnd(const Dna& dna) {
  const int size = static_cast<int>(dna.size());
  for (int i = 0; i < size; ++i)
    if (IsFlow(dna[i], flw::stop)) return i;
  return -1;
}
