#include "dna/mutation.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "common/numeric.h"
#include "common/robot_table.h"
#include "dna/dna_state.h"
#include "dna/mutation_ops.h"

namespace {

// The multiplier; one that is not above 0 (or not a number) counts as 1, as the
// settings dialog treats it.
double Multiplier(const DnaState& w) {
  const double f = w.CurSett.MutFactor;
  return (std::isfinite(f) && f > 0) ? f : 1.0;
}

int16_t SatShort(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

// The position of the first end instruction from position 1 (element 0 is no
// instruction); -1 when there is none.
int FirstEnd(const Dna& d) {
  for (int i = 1; i < static_cast<int>(d.size()); ++i)
    if (d[i] == kEndUnit) return i;
  return -1;
}

// The same, after giving a DNA without an end one after its last element, so every
// scan has its stop.
int EnsureEnd(Dna& d) {
  if (d.empty()) d.push_back(DnaUnit{});
  const int end = FirstEnd(d);
  if (end > 0) return end;
  d.push_back(kEndUnit);
  return static_cast<int>(d.size()) - 1;
}

}  // namespace

// ---- rates ----

int32_t CutRate(const DnaState& w, int32_t rate) {
  return num::FloorLong(static_cast<double>(rate) / Multiplier(w));
}

int32_t RoundedRate(const DnaState& w, int32_t rate) { return num::ToLong(static_cast<double>(rate) / Multiplier(w)); }

int32_t ScaledRate(int32_t rate, int rateDivisor) {
  if (rateDivisor <= 1 || rate <= 0) return rate;
  return std::max<int32_t>(1, num::ToLong(static_cast<double>(rate) / rateDivisor));
}

// ---- small changes ----

int32_t MutDeltaSpread(int32_t v) {
  const double third = static_cast<double>(v) / 3.0;
  const double d1 = num::RoundEven(v - third);
  const double d2 = num::RoundEven(v + third);
  const double width = d2 - d1;
  const double spread = width > 32000 ? 32000 : num::RoundEven(width / 2.0);
  return spread < 10 ? 10 : static_cast<int32_t>(spread);
}

int32_t MutDelta(DnaState& w, int32_t v) {
  const int32_t spread = MutDeltaSpread(v);
  return BellRandom(w.rng, -spread, spread);
}

int16_t NewCommand(DnaState& w, int16_t old) {
  int16_t code;
  do {
    code = static_cast<int16_t>(Random(w.rng, 1, 9));
  } while (code == cmd::nop || code == old);
  return code;
}

// ---- drifts ----

void MutateRates(DnaState& w, int slot, int rateDivisor) {
  if (!IsRobotSlot(slot)) return;
  RobotRec& r = w.rob[slot];
  for (int k = 0; k < mr::kCount; ++k) {
    // mrRates itself may have drifted at k = 0; the later chances use its new value.
    const int32_t chance = ScaledRate(r.mutrates[mr::Rates], rateDivisor);
    if (chance <= 0 || Random(w.rng, 1, chance) != 1) continue;
    const int32_t rate = r.mutrates[k];
    if (rate == 0) continue;
    const int64_t moved = static_cast<int64_t>(rate) + MutDelta(w, rate);
    r.mutrates[k] = static_cast<int32_t>(std::clamp<int64_t>(moved, 1, 32000));
  }
}

void MutateColor(DnaState& w, int slot) {
  if (!IsRobotSlot(slot)) return;
  RobotRec& r = w.rob[slot];
  int red = r.robcol & 0xFF;
  int green = (r.robcol >> 8) & 0xFF;
  int blue = (r.robcol >> 16) & 0xFF;
  do {
    red = std::clamp(red + 20 * RndSign(w.rng), 0, 255);
    green = std::clamp(green + 20 * RndSign(w.rng), 0, 255);
    blue = std::clamp(blue + 20 * RndSign(w.rng), 0, 255);
  } while (red + green + blue <= 150);  // too dark to see on the field
  r.robcol = red + 256 * green + 65536 * blue;
}

void MutateShape(DnaState& w, int slot, int n) {
  if (!IsRobotSlot(slot)) return;
  RobotRec& r = w.rob[slot];
  const float chance = w.rng.Next();
  if (!(static_cast<double>(chance * 100.0f) < 0.1)) return;
  for (int i = 0; i < n; ++i) {
    const int step = static_cast<int>(std::floor(w.rng.Next() * 3.0f)) - 1;
    r.shape = static_cast<int16_t>(std::clamp(r.shape + step, 2, 10));
  }
}

void MutateSkin(DnaState& w, int slot) {
  if (!IsRobotSlot(slot)) return;
  RobotRec& r = w.rob[slot];
  const int p = Random(w.rng, 0, 3);
  const int length = r.Skin[2 * p] + 12 * RndSign(w.rng);
  r.Skin[2 * p] = static_cast<int16_t>(std::clamp(length, -60, 60));
  r.Skin[2 * p + 1] = SatShort(static_cast<int64_t>(r.Skin[2 * p + 1]) + 63 * RndSign(w.rng));
}

// ---- the round ----

void MutateDna(DnaState& w, int slot, int rateDivisor) {
  if (!IsRobotSlot(slot)) return;
  RobotRec& r = w.rob[slot];
  if (r.MutEnabled == 0) return;

  r.mutlog.clear();
  w.MutRemovedVars.clear();
  w.MutAddedVars.clear();
  MutRound m{.w = w,
             .slot = slot,
             .r = r,
             .rateDivisor = std::max(rateDivisor, 1),
             .genecount0 = r.genecount,
             .end = EnsureEnd(r.dna),
             .count = 0,
             .log = r.mutlog,
             .removed = w.MutRemovedVars,
             .added = w.MutAddedVars};

  NewVariable(m);
  MutateVars(m);
  MutateValues(m);
  DeleteValues(m);
  MutateCommands(m);
  MutateConds(m);
  DupGenes(m);
  EraseRandomGene(m);
  DupConds(m);
  InsertConds(m);
  EraseConds(m);
  DupInstrs(m);
  InsertInstrs(m);
  InsertValues(m);
  SplitGenes(m);
  MutateRates(w, slot, m.rateDivisor);
  assert(m.end == FirstEnd(r.dna));  // the operators kept the end position up to date

  const int n = m.count;
  r.mutcount = SatShort(static_cast<int64_t>(r.mutcount) + n);

  // The user scripts; they may kill or highlight the robot, or pause the run.
  {
    const RestartWatch watch(w.Starts);
    w.host.events->MutationRoundDone(slot);
    if (watch.Restarted()) return;
  }

  r.newmuts = SatShort(n);
  if (n > 0) MutateSkin(w, slot);
  for (int i = 0; i < n; ++i) MutateColor(w, slot);
  MutateShape(w, slot, n);

  w.host.loop->YieldToUserInterface();
}

std::string MutationLog(const DnaState& w, int slot) {
  if (!IsRobotSlot(slot) || w.rob[slot].mutlog.empty()) return "No mutations";
  return w.rob[slot].mutlog;
}
