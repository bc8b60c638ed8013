#include "dna/dna_bookkeeping.h"

#include <algorithm>

#include "common/mem_cells.h"
#include "dna/dna_state.h"

namespace {

// The position of the first end instruction at or after from, or the array's last
// index when there is none (the scans then stop at the last element).
int EndFrom(const Dna& dna, int from) {
  const int n = static_cast<int>(dna.size());
  for (int i = std::max(from, 0); i < n; ++i)
    if (dna[i].kind == dk::flow && dna[i].value == flw::end) return i;
  return n - 1;
}

}  // namespace

// ---- rebuilding ----

void InitVarList(DnaState& w, int slot) {
  RobotRec& r = w.rob[slot];
  int count = 0;
  for (int i = 1; i <= kMaxVars && !w.sysvars[i].name.empty(); ++i) r.varlist[++count] = w.sysvars[i].address;
  r.varcount = static_cast<int16_t>(count);
}

void AddReadVars(RobotTable& w, int slot) {
  RobotRec& r = w.rob[slot];
  const Dna& dna = r.dna;
  const int end = EndFrom(dna, 1);
  int count = std::clamp<int>(r.varcount, 0, kMaxVars);
  for (int i = 1; i <= end && count < kMaxVars; ++i) {
    if (dna[i].kind != dk::memread) continue;
    const int16_t v = dna[i].value;
    bool known = false;
    for (int j = 1; j <= count; ++j)
      if (r.varlist[j] == v) {
        known = true;
        break;
      }
    if (!known) r.varlist[++count] = v;
  }
  r.varcount = static_cast<int16_t>(count);
}

void MakeGeneTable(RobotTable& w, int slot) {
  RobotRec& r = w.rob[slot];
  const Dna& dna = r.dna;
  const int end = EndFrom(dna, 1);
  int count = 0;
  // The table holds 1000 genes; further cond instructions are not entered.
  for (int i = 1; i <= end && count < kMaxGenes; ++i)
    if (dna[i].kind == dk::flow && dna[i].value == flw::cond) r.genes[++count] = static_cast<int16_t>(i);
  r.genes[count + 1] = 0;
  r.genecount = static_cast<int16_t>(count);
}

int CountDnaCommands(RobotTable& w, int slot) {
  RobotRec& r = w.rob[slot];
  const Dna& dna = r.dna;
  r.cmdcounts.fill(0);
  const int end = EndFrom(dna, 1);
  const int last = static_cast<int>(dna.size()) - 1;
  for (int i = 1; i <= end; ++i) {
    const DnaUnit u = dna[i];
    // A number 1..7 stored at once: a store into up, dn, sx, dx, aimdx, aimsx, shoot.
    if (u.kind == dk::number && u.value >= 1 && u.value <= 7 && i < last && dna[i + 1].kind == dk::command &&
        dna[i + 1].value == cmd::store)
      ++r.cmdcounts[u.value];
    const int16_t v = u.value;
    if (InRange(kNamedEyeCells, v)) ++r.cmdcounts[8];
    if (v == cell::tie) ++r.cmdcounts[9];
    if (v == cell::strpoison || v == cell::poison) ++r.cmdcounts[10];
    if (v == cell::strvenom || v == cell::venom) ++r.cmdcounts[11];
  }
  for (int k = 1; k <= 11; ++k) r.mem[cell::myup + k - 1] = r.cmdcounts[k];
  return end;
}

void CountDnaConds(RobotTable& w, int slot) {
  RobotRec& r = w.rob[slot];
  const Dna& dna = r.dna;
  const int end = EndFrom(dna, 1);
  int count = 0;
  for (int i = 1; i <= end; ++i)
    if (dna[i].kind == dk::condition) ++count;
  r.condcount = static_cast<int16_t>(std::min(count, 32767));
}

int DnaLength(const Dna& dna) { return std::max(EndFrom(dna, 0), 0); }

// ---- searching ----

namespace {

inline bool Is(const DnaUnit& u, uint8_t kind, int16_t value) { return u.kind == kind && u.value == value; }
inline bool IsEndUnit(const DnaUnit& u) { return Is(u, dk::flow, flw::end); }

// The first position from `from` on holding (kind, value), scanning no further than
// the first end instruction (or the last element); -1 when not found.
int ScanFor(const Dna& dna, int from, uint8_t kind, int16_t value) {
  if (from <= 0) return -1;
  const int n = static_cast<int>(dna.size());
  for (int i = from; i < n; ++i) {
    if (Is(dna[i], kind, value)) return i;
    if (IsEndUnit(dna[i])) break;
  }
  return -1;
}

int ScanStop(const Dna& dna, int from) { return ScanFor(dna, from, dk::flow, flw::stop); }

// Genes for the editing operations: gene 1 starts at 1 whatever stands there, gene
// k >= 2 at the (k-1)-th cond after position 1. Returns the number of genes, and
// the start of gene n in *pos when asked (n >= 1).
int WalkGenes(const Dna& dna, int n, int* pos) {
  const int end = EndFrom(dna, 1);
  bool any = false;
  int conds = 0;  // cond instructions from position 2 on
  if (end >= 1 && Is(dna[1], dk::flow, flw::cond)) any = true;
  for (int i = 2; i <= end; ++i) {
    if (!Is(dna[i], dk::flow, flw::cond)) continue;
    any = true;
    ++conds;
    if (pos && n >= 2 && conds == n - 1) {
      *pos = i;
      return conds + 1;  // enough counted for the caller
    }
  }
  const int genes = any ? conds + 1 : 0;
  if (pos) *pos = (n == 1 && genes >= 1) ? 1 : -1;
  return genes;
}

}  // namespace

int FindInstr(Dna& dna, int from, uint8_t kind, int16_t value) {
  if (!dna.empty()) {
    const DnaUnit last = dna.back();
    if (last.kind != dk::flow && last.value != flw::end && static_cast<int>(dna.size()) <= kMaxDnaLength)
      dna.push_back(kEndUnit);
  }
  return ScanFor(dna, from, kind, value);
}

int NextCond(Dna& dna, int from) { return FindInstr(dna, from, dk::flow, flw::cond); }
int NextStart(Dna& dna, int from) { return FindInstr(dna, from, dk::flow, flw::start); }
int NextStop(Dna& dna, int from) { return FindInstr(dna, from, dk::flow, flw::stop); }

int FindBack(const Dna& dna, int from, uint8_t kind, int16_t value) {
  if (from <= 0 || dna.empty()) return -1;
  for (int i = std::min(from, static_cast<int>(dna.size()) - 1); i >= 0; --i)
    if (Is(dna[i], kind, value)) return i;
  return -1;
}

int FindKind(const Dna& dna, int from, uint8_t kind) {
  const int n = static_cast<int>(dna.size());
  for (int i = std::max(from, 0); i < n; ++i) {
    if (dna[i].kind == kind) return i;
    if (IsEndUnit(dna[i])) break;
  }
  return -1;
}

int DnaEndPos(const Dna& dna) { return EndFrom(dna, 0); }

int CountGenes(const Dna& dna) { return WalkGenes(dna, 0, nullptr); }

int GenePos(const Dna& dna, int n) {
  if (n <= 0) return -1;
  int pos = -1;
  WalkGenes(dna, n, &pos);
  return pos;
}

int GeneLength(RobotTable& w, int slot, int n) {
  Dna& dna = w.rob[slot].dna;
  const int start = GenePos(dna, n);
  if (start < 0) return 0;
  const int stop = NextStop(dna, start);
  return stop < 0 ? 0 : stop - start;  // a gene without stop has no length
}

int CountConds(RobotTable& w, int slot, int position) {
  const Dna& dna = w.rob[slot].dna;
  const int n = static_cast<int>(dna.size());
  if (position < 0 || position >= n || !Is(dna[position], dk::flow, flw::cond)) return 0;
  int count = 0;
  for (int i = position + 1; i < n; ++i) {
    const DnaUnit u = dna[i];
    if (Is(u, dk::flow, flw::start) || IsEndUnit(u)) break;
    if (u.kind == dk::condition) ++count;
  }
  return count;
}

bool IsEnd(const RobotTable& w, int slot, int position) {
  const Dna& dna = w.rob[slot].dna;
  return position >= 0 && position < static_cast<int>(dna.size()) && IsEndUnit(dna[position]);
}

// ---- editing ----

namespace {

// Moves at..end up by n and makes the array end one element after the moved end;
// the opened places are zeroed or keep their old contents. Nothing when at lies
// outside 1..end+1 or the result would pass the size limit.
bool Shift(Dna& dna, int at, int n, bool zero) {
  if (n <= 0 || dna.size() < 2) return false;
  const int end = EndFrom(dna, 1);
  if (at < 1 || at > end + 1 || end + n > kMaxDnaLength) return false;
  dna.resize(std::min(end + n + 2, kMaxDnaLength + 1));
  for (int i = end; i >= at; --i) dna[i + n] = dna[i];
  if (zero)
    for (int i = at; i < at + n; ++i) dna[i] = DnaUnit{};
  return true;
}

}  // namespace

bool MakeRoom(Dna& dna, int at, int n) { return Shift(dna, at, n, true); }

bool OpenGap(RobotTable& w, int slot, int at, int n) {
  Dna& dna = w.rob[slot].dna;
  if (dna.size() < 2) return false;
  if (!IsEndUnit(dna[EndFrom(dna, 1)])) {
    if (static_cast<int>(dna.size()) > kMaxDnaLength) return false;
    dna.push_back(kEndUnit);
  }
  return Shift(dna, at, n, false);
}

void DeleteRange(Dna& dna, int from, int to) {
  if (to < from) return;
  const int end = EndFrom(dna, 1);
  if (end < 1 || !IsEndUnit(dna[end])) return;
  // The end instruction itself is never removed.
  from = std::max(from, 1);
  to = std::min(to, end - 1);
  if (to < from) return;
  const int n = to - from + 1;
  for (int i = to + 1; i <= end; ++i) dna[i - n] = dna[i];
  dna.resize(end - n + 2);
}

void RemoveAt(RobotTable& w, int slot, int at, int n) {
  Dna& dna = w.rob[slot].dna;
  const int end = EndFrom(dna, 1);
  if (n <= 0 || at < 1 || at > end - n) return;
  for (int i = at + n; i <= end; ++i) dna[i - n] = dna[i];
}

bool CopyBlock(Dna& dna, int from, int to, int at) {
  if (from < 1 || to < from || to > EndFrom(dna, 1)) return false;
  const int n = to - from + 1;
  if (!MakeRoom(dna, at, n)) return false;
  // The source is read at the positions given, after the room was made.
  for (int k = 0; k < n; ++k) dna[at + k] = dna[from + k];
  return true;
}

bool CopyRange(const Dna& source, Dna& target, int from, int to, int at) {
  if (from < 0 || to < from || to >= static_cast<int>(source.size()) || at < 1) return false;
  const int last = at + (to - from);
  if (last > kMaxDnaLength) return false;
  const int need = std::min(last + 2, kMaxDnaLength + 1);
  if (static_cast<int>(target.size()) < need) target.resize(need);
  // By index, so a source that is the target itself stays valid after the resize.
  for (int k = 0; k <= to - from; ++k) target[at + k] = source[from + k];
  return true;
}

void CopyInside(RobotTable& w, int slot, int from, int to, int at) {
  Dna& dna = w.rob[slot].dna;
  const int n = static_cast<int>(dna.size());
  if (to < from) return;
  const int first = std::max(from, 0);
  const int last = std::min(to, n - 1);
  for (int i = first; i <= last; ++i) {
    const int64_t d = static_cast<int64_t>(at) + (i - from);
    if (d >= n) break;
    if (d >= 1) dna[d] = dna[i];
  }
}

bool CopyGene(const Dna& source, Dna& target, int n, int m) {
  const int start = GenePos(source, n);
  if (start < 0) return false;
  const int stop = ScanStop(source, start);
  if (stop < 0) return false;
  int at = 1;
  if (m - 1 >= 1) {
    const int prev = GenePos(target, m - 1);
    const int prevStop = prev < 0 ? -1 : ScanStop(target, prev);
    if (prevStop >= 0) at = prevStop + 1;
  }
  return CopyRange(source, target, start, stop, at);
}

bool DupRandomGene(DnaState& w, Dna& dna) {
  const int k = Random(w.rng, 1, CountGenes(dna));
  const int start = GenePos(dna, k);
  if (start < 0) return false;
  const int stop = ScanStop(dna, start);
  if (stop < 0) return false;
  return CopyBlock(dna, start, stop, stop + 1);
}

void RemoveGene(Dna& dna, int n) {
  if (n <= 0) return;
  const int start = GenePos(dna, n);
  if (start < 0) return;
  const int stop = ScanStop(dna, start);
  if (stop < 0) return;
  DeleteRange(dna, start, stop);
}

// ---- structure check ----

bool CheckDnaFlow(Dna& dna) {
  if (dna.empty()) dna.push_back(DnaUnit{});
  int end = EndFrom(dna, 1);
  if (end < 1 || !IsEndUnit(dna[end])) {
    if (static_cast<int>(dna.size()) > kMaxDnaLength) dna.back() = kEndUnit;
    else dna.push_back(kEndUnit);
    end = static_cast<int>(dna.size()) - 1;
  }
  int p = 1;
  while (p < end) {
    const int c = ScanFor(dna, p, dk::flow, flw::cond);
    if (c < 0) return false;
    const int f1 = FindKind(dna, c + 1, dk::flow);
    if (f1 < 0 || dna[f1].value != flw::start) return true;
    const int f2 = FindKind(dna, f1 + 1, dk::flow);
    if (f2 < 0 || dna[f2].value != flw::stop) return true;
    const int f3 = FindKind(dna, f2 + 1, dk::flow);
    if (f3 < 0 || (dna[f3].value != flw::cond && dna[f3].value != flw::end)) return true;
    p = f2 + 1;
  }
  return true;
}

// ---- name lists ----

int NameSlot(const std::string& name, std::vector<std::string>& names) {
  // The last element is never filled, so a list that reaches it is full.
  const int last = static_cast<int>(names.size()) - 1;
  for (int i = 1; i < last; ++i) {
    if (names[i] == name) return i;
    if (names[i].empty()) {
      names[i] = name;
      return i;
    }
  }
  return 0;
}

int CountNames(const std::vector<std::string>& names) {
  int count = 0;
  for (size_t i = 1; i < names.size() && !names[i].empty(); ++i) ++count;
  return count;
}
