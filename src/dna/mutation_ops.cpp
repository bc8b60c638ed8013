#include "dna/mutation_ops.h"

#include <algorithm>
#include <array>

#include "common/numeric.h"
#include "dna/dna_bookkeeping.h"
#include "dna/dna_state.h"
#include "dna/dna_words.h"
#include "dna/mutation.h"
#include "dna/sysvar_table.h"

namespace {

constexpr const char* kEol = "\r\n";

bool IsFlow(const DnaUnit& u, int16_t code) { return u.kind == dk::flow && u.value == code; }

bool IsStore(const Dna& d, int i) {
  return i >= 0 && i < static_cast<int>(d.size()) && d[i].kind == dk::command && d[i].value == cmd::store;
}

// Decimal digits, no leading blank.
std::string D(int v) { return std::to_string(v); }
// Decimal digits with a leading blank when not negative.
std::string N(int v) { return v >= 0 ? " " + std::to_string(v) : std::to_string(v); }

// The operands of the condition or command at i: up to two instructions directly
// before it. They never reach before position 1 and never take in a flow word, so
// a copy or a removal cannot start, end or cut a gene.
int OperandCount(const Dna& d, int i) {
  int k = 0;
  while (k < 2 && i - 1 - k >= 1 && d[i - 1 - k].kind != dk::flow) ++k;
  return k;
}

// The position of the end instruction, searched from position 1 (element 0 is no
// instruction); the last index when there is none.
int EndPos(const Dna& d) {
  for (int i = 1; i < static_cast<int>(d.size()); ++i)
    if (d[i] == kEndUnit) return i;
  return static_cast<int>(d.size()) - 1;
}

// The number of cond words before the end instruction: the genes the table will hold.
int CondWords(const Dna& d, int end) {
  int n = 0;
  for (int i = 1; i < end; ++i) n += IsFlow(d[i], flw::cond);
  return n;
}

// A random entry of the robot's var list.
int16_t PickVar(MutRound& m) {
  const int vc = std::clamp<int>(m.r.varcount, 0, kMaxVars);
  const int idx = Random(m.w.rng, 1, vc);
  return m.r.varlist[std::clamp(idx, 0, kMaxVars)];
}

// The log text of an operand: a read shows its cell's name, anything else its value.
std::string InstrText(const DnaState& w, const DnaUnit& u) {
  return u.kind == dk::memread ? SysvarText(w, u.value) : N(u.value);
}

}  // namespace

// ---- the round's chances ----

int32_t MutRound::Cut(int index) const { return CutRate(w, ScaledRate(r.mutrates[index], rateDivisor)); }

int32_t MutRound::Rounded(int index) const {
  return RoundedRate(w, ScaledRate(r.mutrates[index], rateDivisor));
}

bool MutRound::Chance(int32_t m) { return m > 0 && Random(w.rng, 1, m) == 1; }

bool MutRound::CanGrow(int n) const { return end + n <= kMaxDnaLength; }

// ---- operators ----

void NewVariable(MutRound& m) {
  if (!m.Chance(m.Cut(mr::NewVar))) return;
  RobotRec& r = m.r;
  const int vc = std::clamp<int>(r.varcount, 0, kMaxVars);
  if (vc >= kMaxVars) return;  // the list is full
  std::array<bool, kMaxVars + 1> marked{};
  for (int j = 1; j <= vc; ++j)
    if (r.varlist[j] >= 0 && r.varlist[j] <= kMaxVars) marked[r.varlist[j]] = true;
  // Candidates stay within the cells 1..1000 that exist, so the search always ends:
  // fewer than 1000 entries cannot mark every cell reachable from them.
  int cand = 1;
  while (marked[cand]) {
    const int base = r.varlist[std::clamp(Random(m.w.rng, 1, vc), 0, kMaxVars)];
    cand = std::clamp(base + Random(m.w.rng, -10, 10), 1, kMaxVars);
  }
  r.varlist[vc + 1] = static_cast<int16_t>(cand);
  r.varcount = static_cast<int16_t>(vc + 1);
}

void MutateVars(MutRound& m) {
  const int32_t rate = m.Cut(mr::Var);
  if (rate <= 0) return;
  Dna& d = m.r.dna;
  for (int i = 1; i < m.end; ++i) {
    // Only a read or the number a store takes is a cell address; the codes of other
    // kinds would turn into meaningless words.
    const bool address = d[i].kind == dk::memread || (d[i].kind == dk::number && IsStore(d, i + 1));
    if (!address || !m.Chance(rate)) continue;
    const int16_t old = d[i].value;
    const int16_t now = PickVar(m);
    d[i].value = now;
    const std::string oldText = SysvarText(m.w, old);
    const std::string newText = SysvarText(m.w, now);
    m.log += "Changed var from " + oldText + " to " + newText + " at pos " + D(i) + kEol;
    m.removed += " " + oldText;
    m.added += " " + newText;
    ++m.count;
  }
}

void MutateValues(MutRound& m) {
  const int32_t rate = m.Rounded(mr::Value);
  if (rate <= 0) return;
  Dna& d = m.r.dna;
  for (int i = 1; i < m.end; ++i) {
    if (d[i].kind != dk::number || IsStore(d, i + 1) || !m.Chance(rate)) continue;
    const int16_t old = d[i].value;
    const int16_t now = num::SatDna(static_cast<int64_t>(old) + MutDelta(m.w, old));
    d[i].value = now;
    m.log += "Changed val at pos " + D(i) + " from " + SysvarText(m.w, old) + " to " + SysvarText(m.w, now) + kEol;
    ++m.count;
  }
}

void DeleteValues(MutRound& m) {
  const int32_t rate = m.Rounded(mr::DelValue);
  if (rate <= 0) return;
  Dna& d = m.r.dna;
  int s = NextStart(d, 1);
  while (s > 0 && s < m.end) {
    int t = NextStop(d, s);
    if (t < 0) return;  // a body that never stops: nothing further to scan
    for (int j = s + 1; j < t; ++j) {
      if (!m.Chance(rate)) continue;
      m.log += "Deleted value " + D(d[j].value) + " at pos " + D(j) + kEol;
      RemoveAt(m.w, m.slot, j, 1);
      --m.end;
      ++m.count;
      t = NextStop(d, s);
      if (t < 0) {
        m.w.host.dialogs->ShowMessage("dna corrotto in operazione delrandompos");
        return;
      }
      // The instruction that moved into j is not examined.
    }
    s = NextStart(d, t + 1);
  }
}

void MutateCommands(MutRound& m) {
  const int32_t rate = m.Rounded(mr::Instr);
  if (rate <= 0) return;
  Dna& d = m.r.dna;
  for (int i = 1; i < m.end; ++i) {
    if (d[i].kind != dk::command || !m.Chance(rate)) continue;
    const int16_t old = d[i].value;
    const int16_t now = NewCommand(m.w, old);
    d[i].value = now;
    m.log += "Changed instr at pos " + D(i) + " from" + CommandText(old) + " to" + CommandText(now) + kEol;
    ++m.count;
  }
}

void MutateConds(MutRound& m) {
  const int32_t rate = m.Cut(mr::Cond);
  if (rate <= 0) return;
  Dna& d = m.r.dna;
  for (int i = 1; i < m.end; ++i) {
    if (d[i].kind != dk::condition || !m.Chance(rate)) continue;
    const int16_t old = d[i].value;
    const int16_t now = static_cast<int16_t>(Random(m.w.rng, 1, 6));  // never the ~= family
    d[i].value = now;
    m.log += "Changed cond at pos " + D(i) + " from " + CondText(old) + " to " + CondText(now) + kEol;
    ++m.count;
  }
}

void DupGenes(MutRound& m) {
  const int32_t rate = m.Cut(mr::DupGene);
  if (rate <= 0) return;
  Dna& d = m.r.dna;
  const int genes = CountGenes(d);
  if (genes <= 0) return;
  int conds = CondWords(d, m.end);
  for (int g = 0; g < genes; ++g) {
    if (!m.Chance(rate)) continue;
    if (conds >= kMaxGenes) continue;  // the gene table is full
    if (!DupRandomGene(m.w, d)) continue;  // the copy would not fit
    m.end = EndPos(d);
    conds = CondWords(d, m.end);
    m.log += std::string("Duplicated random gene") + kEol;
    ++m.count;
  }
}

void EraseRandomGene(MutRound& m) {
  const int32_t rate = m.Cut(mr::EraseGene);
  if (rate <= 0) return;
  Dna& d = m.r.dna;
  const int genes = CountGenes(d);
  const int k = Random(m.w.rng, 1, genes);
  if (genes <= 0 || !m.Chance(rate)) return;
  RemoveGene(d, k);
  m.end = EndPos(d);
  m.log += "Gene " + D(k) + " randomly deleted" + kEol;
  ++m.count;
}

void DupConds(MutRound& m) {
  const int32_t rate = m.Cut(mr::DupCond);
  if (rate <= 0) return;
  Dna& d = m.r.dna;
  int conds = 0;  // conditions of the current gene's condition block
  for (int i = 1; i < m.end; ++i) {
    if (IsFlow(d[i], flw::cond)) {
      conds = CountConds(m.w, m.slot, i);
      continue;
    }
    if (d[i].kind != dk::condition || conds >= 5 || !m.Chance(rate)) continue;
    const int k = OperandCount(d, i);
    const int len = k + 1;
    if (!m.CanGrow(len) || !OpenGap(m.w, m.slot, i + 1, len)) continue;
    CopyInside(m.w, m.slot, i - k, i, i + 1);
    m.end += len;
    const std::string t1 = k == 2 ? SysvarText(m.w, d[i + 1].value) : "";
    const std::string t2 = k >= 1 ? N(d[i + k].value) : "";
    m.log += "Condition " + t1 + " " + t2 + " " + CondText(d[i + len].value) + ", duplicated at pos " + D(i) + kEol;
    ++conds;
    ++m.count;
    // The copy is examined again further on.
  }
}

void InsertConds(MutRound& m) {
  const int32_t rate = m.Cut(mr::InsCond);
  if (rate <= 0) return;
  const std::array<int16_t, 3>& weights = m.w.CurSett.CondOperandWeights;
  const int s1 = weights[0], s2 = weights[1], s3 = weights[2];
  Dna& d = m.r.dna;
  Rng& rng = m.w.rng;
  for (int i = 1; i < m.end; ++i) {
    if (!IsFlow(d[i], flw::cond) || CountConds(m.w, m.slot, i) >= 5 || !m.Chance(rate)) continue;
    if (!m.CanGrow(3) || !OpenGap(m.w, m.slot, i + 1, 3)) continue;
    m.end += 3;
    if (i + 3 >= static_cast<int>(d.size())) return;
    ++m.count;
    m.log += "Condition inserted at pos " + D(i + 1) + " through " + D(i + 3) + kEol;

    DnaUnit a{};
    int x = Random(rng, 1, 99);
    if (s1 >= x) {
      a = {dk::memread, PickVar(m)};
    } else if (s1 + s2 < x) {
      const bool wide = Random(rng, 1, 10) > 8;
      a = {dk::number, static_cast<int16_t>(wide ? Random(rng, -10000, 10000) : Random(rng, -100, 100))};
    } else {
      a = {dk::memread, static_cast<int16_t>(Random(rng, 1, 999))};
    }
    DnaUnit b{};
    x = Random(rng, 1, 99);
    if (x <= s3)
      b = {dk::number, static_cast<int16_t>(Random(rng, -1000, 1000))};
    else if (s3 + s1 < x)
      b = {dk::memread, static_cast<int16_t>(Random(rng, 1, 999))};
    else
      b = {dk::memread, PickVar(m)};
    const DnaUnit c{dk::condition, static_cast<int16_t>(Random(rng, 1, 10))};
    d[i + 1] = a;
    d[i + 2] = b;
    d[i + 3] = c;

    auto text = [&](const DnaUnit& u) {
      return u.kind == dk::memread ? "*" + SysvarText(m.w, u.value) : std::to_string(u.value);
    };
    const std::string t1 = text(a);
    m.log += "new condition = " + t1 + " " + text(b) + " " + std::string(CondWord(c.value)) + kEol;
    m.added += " " + t1;
  }
}

void EraseConds(MutRound& m) {
  const int32_t rate = m.Cut(mr::EraseCond);
  if (rate <= 0) return;
  Dna& d = m.r.dna;
  for (int i = 1; i < m.end; ++i) {
    if (d[i].kind != dk::condition || !m.Chance(rate)) continue;
    const int k = OperandCount(d, i);
    const int first = i - k;
    std::string line = "Condition ";
    if (k == 2 && d[i - 2].kind == dk::memread) line += SysvarText(m.w, d[i - 2].value);
    if (k >= 1 && (d[i - 1].kind == dk::memread || d[i - 1].kind == dk::number))
      line += (d[i - 1].kind == dk::memread ? " *" : " ") + SysvarText(m.w, d[i - 1].value);
    line += " " + CondText(d[i].value) + " erased at pos " + D(first) + " through " + D(i) + kEol;
    m.log += line;
    if (k == 2) m.removed += " " + SysvarText(m.w, d[i - 2].value);
    RemoveAt(m.w, m.slot, first, k + 1);
    m.end -= k + 1;
    ++m.count;
    // The scan goes on at i + 1 of the shortened DNA.
  }
}

void DupInstrs(MutRound& m) {
  const int32_t rate = m.Rounded(mr::DupInstr);
  if (rate <= 0) return;
  Dna& d = m.r.dna;
  const int endAtStart = m.end;
  for (int p = 1; p < endAtStart; ++p) {
    if (d[p].kind != dk::command || !m.Chance(rate)) continue;
    const int k = OperandCount(d, p);
    if (!m.CanGrow(k + 1)) continue;
    const std::string t1 = k == 2 ? InstrText(m.w, d[p - 2]) : "";
    const std::string t2 = k >= 1 ? InstrText(m.w, d[p - 1]) : "";
    const int16_t code = d[p].value;
    if (!CopyBlock(d, p - k, p, p + 1)) continue;
    m.end += k + 1;
    m.log += "Duplicated instr " + t1 + " " + t2 + " " + CommandText(code) + " at pos " + D(p + 1) + kEol;
    ++m.count;
  }
}

namespace {

// The walk of InsertInstrs and InsertValues: every position from after a start to
// its stop (taken before any insertion), gene by gene while the start lies before
// the end position found when the operator began. insert(q) returns whether it
// inserted an instruction at q.
template <typename Insert>
void WalkBodies(MutRound& m, int32_t rate, Insert insert) {
  Dna& d = m.r.dna;
  const int endAtStart = m.end;
  int s = NextStart(d, 1);
  while (s > 0 && s < endAtStart) {
    const int t = NextStop(d, s);
    if (t < 0) return;
    for (int q = s + 1; q <= t; ++q) {
      if (!m.Chance(rate) || !m.CanGrow(1)) continue;
      if (insert(q)) {
        ++m.end;
        ++m.count;
      }
    }
    s = NextStart(d, t + 1);
  }
}

}  // namespace

void InsertInstrs(MutRound& m) {
  const int32_t rate = m.Rounded(mr::InsInstr);
  if (rate <= 0) return;
  Dna& d = m.r.dna;
  WalkBodies(m, rate, [&](int q) {
    const int16_t code = static_cast<int16_t>(Random(m.w.rng, 1, 9));  // 2, which does nothing, included
    if (!MakeRoom(d, q, 1)) return false;
    d[q] = {dk::command, code};
    m.log += "Inserted instr," + CommandText(code) + ", at pos " + D(q) + kEol;
    return true;
  });
}

void InsertValues(MutRound& m) {
  const int32_t rate = m.Rounded(mr::InsValue);
  if (rate <= 0) return;
  Dna& d = m.r.dna;
  WalkBodies(m, rate, [&](int q) {
    DnaUnit u{};
    if (Random(m.w.rng, 1, 2) == 1)
      u = {dk::memread, static_cast<int16_t>(Random(m.w.rng, 1, 1000))};
    else
      u = {dk::number, static_cast<int16_t>(BellRandom(m.w.rng, -10000, 10000))};
    if (!MakeRoom(d, q, 1)) return false;
    d[q] = u;
    if (u.kind == dk::memread)
      m.log += "Inserted label, *" + N(u.value) + " , at pos " + D(q) + kEol;
    else
      m.log += "Inserted value, " + N(u.value) + " , at pos " + D(q) + kEol;
    return true;
  });
}

void SplitGenes(MutRound& m) {
  const int32_t rate = m.Rounded(mr::DupGene);
  if (rate <= 0) return;
  if (Random(m.w.rng, 1, std::max<int>(m.genecount0, 0)) != 1) return;
  Dna& d = m.r.dna;
  int conds = CondWords(d, m.end);
  int s = NextStart(d, 1);
  while (s > 0 && s < m.end) {
    const int t = NextStop(d, s);
    if (t < 0) return;
    int shift = 0;  // instructions inserted into this body
    int j = s + 1;
    while (j < t) {
      if (m.Chance(rate) && conds < kMaxGenes && m.CanGrow(3) && MakeRoom(d, j, 3)) {
        d[j] = {dk::flow, flw::stop};
        d[j + 1] = {dk::flow, flw::cond};
        d[j + 2] = {dk::flow, flw::start};
        m.end += 3;
        ++conds;
        shift += 3;
        m.log += "Random gene split at pos " + D(j + 2) + kEol;
        ++m.count;
        j += 3;  // on after the inserted start
      } else {
        ++j;
      }
    }
    // On after the body's stop as it stands now, so the halves just made are not
    // walked again (at a high rate that would split one instruction off after another).
    s = NextStart(d, t + shift + 1);
  }
}
