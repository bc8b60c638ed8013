#include "dna/dna_interpreter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "common/geometry.h"
#include "common/mem_cells.h"
#include "common/numeric.h"
#include "common/rng.h"
#include "common/world.h"
#include "dna/contact_senses.h"

namespace {

// ---- stacks, on the record directly ----

inline void Push(RobotRec& r, int64_t value) {
  const int16_t v = num::SatDna(value);
  if (r.sp >= kStackSize) {
    // Full: everything moves down one place, entry 0 takes the value pushed out.
    std::copy(r.stack.begin() + 1, r.stack.end(), r.stack.begin());
    r.stack[kStackSize] = v;
    r.sp = kStackSize;
    return;
  }
  if (r.sp < 0) r.sp = 0;
  r.stack[++r.sp] = v;
}

inline int16_t Pop(RobotRec& r) {
  if (r.sp <= 0) {
    r.sp = 0;
    return 0;
  }
  if (r.sp > kStackSize) r.sp = kStackSize;
  return r.stack[r.sp--];
}

inline void BoolPush(DnaScratch& w, int16_t v) {
  if (w.condtop < 0) w.condtop = 0;
  if (w.condtop < kStackSize) w.condstack[++w.condtop] = v;
}

inline int16_t BoolPop(DnaScratch& w) {
  if (w.condtop <= 0) {
    w.condtop = 0;
    return 0;
  }
  if (w.condtop > kStackSize) w.condtop = kStackSize;
  return w.condstack[w.condtop--];
}

// ---- helpers of the commands ----

// Cells 1..MemTop-1 take the store-type commands.
inline bool ValidAddress(const World& w, int a) { return a > 0 && a < w.MemTop && a < kMemCells; }

inline void PayStore(const World& w, RobotRec& r) { r.nrg -= w.CurSett.CostStore / (r.tiecount + 1); }

// The exact power saturated at -32000..32000; a negative exponent gives 0 unless
// the base is 1 or -1.
int16_t Power(int base, int exponent) {
  if (base == 1) return 1;
  if (exponent == 1) return num::SatDna(base);
  if (exponent < 0) {
    if (base != -1) return 0;
    return (exponent % 2 == 0) ? 1 : -1;
  }
  if (base == -1) return (exponent % 2 == 0) ? 1 : -1;
  if (exponent == 0) return 1;
  if (base == 0) return 0;
  const bool negative = base < 0 && exponent % 2 == 1;
  const int64_t mag = std::abs(static_cast<int64_t>(base));
  if (mag > 178 || exponent > 14) return negative ? -num::kDnaMax : num::kDnaMax;
  int64_t p = 1;
  for (int i = 0; i < exponent; ++i) {
    p *= mag;
    if (p > num::kDnaMax) return negative ? -num::kDnaMax : num::kDnaMax;
  }
  return static_cast<int16_t>(negative ? -p : p);
}

// ---- commands: a is popped first (the top), then b ----

using CommandFn = void (*)(World&, RobotRec&);

void CmdNothing(World&, RobotRec&) {}

void CmdStore(World& w, RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  if (!ValidAddress(w, a)) return;
  PayStore(w, r);
  r.mem[a] = static_cast<int16_t>(b);
}
void CmdAdd(World&, RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  Push(r, b + a);
}
void CmdSub(World&, RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  Push(r, b - a);
}
void CmdMult(World&, RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  Push(r, static_cast<int64_t>(b) * a);
}
void CmdDiv(World&, RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  Push(r, a == 0 ? 0 : num::ToDna(static_cast<double>(b) / a));
}
void CmdRnd(World& w, RobotRec& r) {
  const int a = Pop(r);
  Push(r, Random(w.rng, 0, a));
}
void CmdInc(World&, RobotRec& r) {
  const int a = Pop(r);
  if (a >= 9 && a <= kMemTop && r.mem[a] < num::kDnaMax) ++r.mem[a];
}
void CmdDec(World&, RobotRec& r) {
  const int a = Pop(r);
  if (a >= 9 && a <= kMemTop && r.mem[a] >= -num::kDnaMax + 1) --r.mem[a];
}
void CmdAngle(World&, RobotRec& r) {
  const int a = Pop(r), b = Pop(r);  // a = y, b = x
  const float ang = NormAngle(AngleTo(r.x, r.y, b, a));
  Push(r, num::FloorDna(200.0f * ang));
}
void CmdDist(World&, RobotRec& r) {
  const int a = Pop(r), b = Pop(r);  // a = y, b = x
  const double dx = static_cast<double>(b) - r.x, dy = static_cast<double>(a) - r.y;
  Push(r, num::FloorDna(std::sqrt(dx * dx + dy * dy)));
}
void CmdAddStore(World& w, RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  if (!ValidAddress(w, a)) return;
  PayStore(w, r);
  r.mem[a] = num::SatDna(static_cast<int64_t>(r.mem[a]) + b);
}
void CmdSubStore(World& w, RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  if (!ValidAddress(w, a)) return;
  PayStore(w, r);
  r.mem[a] = num::SatDna(static_cast<int64_t>(r.mem[a]) - b);
}
void CmdDivStore(World& w, RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  if (!ValidAddress(w, a) || b == 0) return;
  PayStore(w, r);
  r.mem[a] = num::ToDna(static_cast<double>(r.mem[a]) / b);
}
void CmdMultStore(World& w, RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  if (!ValidAddress(w, a)) return;
  r.mem[a] = num::SatDna(static_cast<int64_t>(r.mem[a]) * b);
  PayStore(w, r);
}
void CmdMod(World&, RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  Push(r, a == 0 ? b : b % a);  // the remainder takes the sign of b
}
void CmdCeil(World&, RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  Push(r, std::min(a, b));
}
void CmdFloor(World&, RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  Push(r, std::max(a, b));
}
void CmdSqr(World&, RobotRec& r) {
  const int a = Pop(r);
  Push(r, a < 0 ? 0 : num::ToDna(std::sqrt(static_cast<double>(a))));
}
void CmdPow(World&, RobotRec& r) {
  const int a = Pop(r), b = Pop(r);  // a = exponent, b = base
  Push(r, Power(b, a));
}
void CmdSgn(World&, RobotRec& r) {
  const int a = Pop(r);
  Push(r, (a > 0) - (a < 0));
}
void CmdAbs(World&, RobotRec& r) {
  const int a = Pop(r);
  Push(r, a < 0 ? -a : a);
}
void CmdDup(World&, RobotRec& r) {
  const int a = Pop(r);
  Push(r, a);
  Push(r, a);
}
void CmdPyth(World&, RobotRec& r) {
  const double a = Pop(r), b = Pop(r);
  Push(r, num::FloorDna(std::sqrt(a * a + b * b)));
}

struct CommandEntry {
  int16_t code;
  CommandFn run;
};

// In code order; the index is the code.
constexpr CommandEntry kCommands[] = {
    {0, CmdNothing},
    {cmd::store, CmdStore},          // a address, b value: mem(a) := b, with the store cost
    {cmd::nop, CmdNothing},          // no word; mutation can make it
    {cmd::add, CmdAdd},              // b + a
    {cmd::sub, CmdSub},              // b - a
    {cmd::mult, CmdMult},            // b * a
    {cmd::div, CmdDiv},              // b / a rounded, 0 for a = 0
    {cmd::rnd, CmdRnd},              // Random(0, a)
    {cmd::inc, CmdInc},              // mem(a) + 1 for cells 9..1000, free
    {cmd::dec, CmdDec},              // mem(a) - 1 for cells 9..1000, free
    {cmd::angle, CmdAngle},          // direction to (b, a) in 0..1256
    {cmd::dist, CmdDist},            // distance to (b, a)
    {cmd::addstore, CmdAddStore},    // mem(a) + b
    {cmd::substore, CmdSubStore},    // mem(a) - b
    {cmd::divstore, CmdDivStore},    // mem(a) / b rounded, nothing for b = 0
    {cmd::multstore, CmdMultStore},  // mem(a) * b
    {cmd::mod, CmdMod},              // b mod a, b for a = 0
    {cmd::ceil, CmdCeil},            // the smaller of a and b
    {cmd::floor, CmdFloor},          // the larger of a and b
    {cmd::sqr, CmdSqr},              // square root of a rounded, 0 for a < 0
    {cmd::pow, CmdPow},              // b ^ a
    {cmd::sgn, CmdSgn},              // sign of a
    {cmd::abs, CmdAbs},              // |a|
    {cmd::dup, CmdDup},              // a twice
    {cmd::pyth, CmdPyth},            // whole part of sqrt(a^2 + b^2)
};

// ---- comparisons: a is popped first (the top), then b, then c ----

using CompareFn = bool (*)(RobotRec&);

bool CmpTrue(RobotRec&) { return true; }
bool CmpLt(RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  return b < a;
}
bool CmpGt(RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  return b > a;
}
bool CmpEq(RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  return b == a;
}
bool CmpNe(RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  return b != a;
}
// Within 10% of b, strictly: never for b negative or b / 10 rounding to 0.
bool CmpPctEq(RobotRec& r) {
  const double a = Pop(r), b = Pop(r);
  const double d = num::RoundEven(b / 10);
  return b - d < a && a < b + d;
}
bool CmpNotPctEq(RobotRec& r) {
  const double a = Pop(r), b = Pop(r);
  const double d = num::RoundEven(b / 10);
  return a <= b - d || a >= b + d;
}
// b within a percent of the reference c.
bool CmpTilEq(RobotRec& r) {
  const double a = Pop(r), b = Pop(r), c = Pop(r);
  const double d = num::RoundEven(c / 100 * a);
  return c - d <= b && b <= c + d;
}
bool CmpNotTilEq(RobotRec& r) {
  const double a = Pop(r), b = Pop(r), c = Pop(r);
  const double f = c / 100 * a;
  return b < c - f || b > c + f;
}
bool CmpGe(RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  return b >= a;
}
bool CmpLe(RobotRec& r) {
  const int a = Pop(r), b = Pop(r);
  return b <= a;
}

struct CompareEntry {
  int16_t code;
  CompareFn test;
};

// In code order; the index is the code.
constexpr CompareEntry kCompares[] = {
    {0, CmpTrue},
    {cnd::lt, CmpLt},              // <
    {cnd::gt, CmpGt},              // >
    {cnd::eq, CmpEq},              // =
    {cnd::ne, CmpNe},              // !=
    {cnd::pcteq, CmpPctEq},        // %=
    {cnd::npcteq, CmpNotPctEq},    // !%=
    {cnd::tileq, CmpTilEq},        // ~=
    {cnd::ntileq, CmpNotTilEq},    // !~=
    {cnd::ge, CmpGe},              // >=
    {cnd::le, CmpLe},              // <=
};

template <typename Entry, size_t N>
constexpr bool InCodeOrder(const Entry (&table)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (table[i].code != static_cast<int16_t>(i)) return false;
  return true;
}
static_assert(std::size(kCommands) == cmd::kCount + 1, "one entry per command code");
static_assert(InCodeOrder(kCommands), "commands out of code order");
static_assert(std::size(kCompares) == cnd::kCount + 1, "one entry per condition code");
static_assert(InCodeOrder(kCompares), "conditions out of code order");

// ---- operands and blocks ----

inline void Operand(RobotRec& r, const DnaUnit u) {
  if (u.kind == dk::number) {
    Push(r, u.value);
    return;
  }
  // A memory read outside 0..1000 reads 0.
  Push(r, r.Mem(u.value));
  if (InRange(kEyeCells, u.value)) r.useseyes = num::kTrue;
}

inline bool Compare(RobotRec& r, int16_t code) {
  if (code < 1 || code > cnd::kCount) return true;
  return kCompares[code].test(r);
}

inline void Command(World& w, RobotRec& r, int16_t code) {
  if (code >= 1 && code <= cmd::kCount) kCommands[code].run(w, r);
}

inline void Logic(DnaScratch& w, int16_t code) {
  switch (code) {
    case lgc::and_:
    case lgc::or_:
    case lgc::xor_: {
      if (w.condtop < 2) return;
      const int16_t a = BoolPop(w), b = BoolPop(w);
      BoolPush(w, static_cast<int16_t>(code == lgc::and_ ? (a & b) : code == lgc::or_ ? (a | b) : (a ^ b)));
      return;
    }
    case lgc::not_:
      if (w.condtop < 1) return;
      BoolPush(w, static_cast<int16_t>(~BoolPop(w)));
      return;
    default:
      return;
  }
}

inline int16_t ClampPos(int p) { return static_cast<int16_t>(std::clamp(p, -1, 32767)); }

bool Cond(DnaScratch& w, RobotRec& r, int position) {
  w.condtop = 0;
  const Dna& dna = r.dna;
  const int n = static_cast<int>(dna.size());
  int i = std::max(position, 0);
  for (; i < n; ++i) {
    const DnaUnit u = dna[i];
    if (u.kind == dk::flow) break;
    switch (u.kind) {
      case dk::number:
      case dk::memread:
        Operand(r, u);
        break;
      case dk::condition:
        BoolPush(w, num::Flag(Compare(r, u.value)));
        break;
      case dk::logic:
        Logic(w, u.value);
        break;
      default:  // commands are ignored here
        break;
    }
  }
  r.pos = ClampPos(i + 1);
  int16_t all = num::kTrue;
  for (int k = 1; k <= w.condtop; ++k) all = static_cast<int16_t>(all & w.condstack[k]);
  return all != 0;
}

void Body(World& w, const DnaScratch& scratch, RobotRec& r) {
  r.mem[cell::rungene] = scratch.curgene;
  const Dna& dna = r.dna;
  // dnasize bounds the body; the array bounds it too, should the two ever disagree.
  const int bound = std::min<int>(r.dnasize, static_cast<int>(dna.size()) - 1);
  int i = std::max<int>(r.pos, 0);
  for (; i <= bound; ++i) {
    const DnaUnit u = dna[i];
    if (u.kind == dk::flow) break;
    if (u.kind == dk::number || u.kind == dk::memread)
      Operand(r, u);
    else if (u.kind == dk::command)
      Command(w, r, u.value);
  }
  r.pos = ClampPos(std::min(i + 1, r.dnasize - 1));
}

// Genes first..last of the table, in order; `ran` (when given) records whose body ran.
template <typename OnGene>
void RunGenes(World& w, DnaScratch& scratch, int t, int first, int last, OnGene onGene) {
  RobotRec& r = w.rob[t];
  for (int g = first; g <= last && g <= kMaxGenes && r.genes[g] >= 1; ++g) {
    scratch.curgene = static_cast<int16_t>(g);
    const bool ran = Cond(scratch, r, r.genes[g] + 1);
    if (ran) Body(w, scratch, r);
    onGene(g, ran);
  }
}
template <typename OnGene>
void RunGenes(World& w, DnaScratch& scratch, int t, OnGene onGene) {
  RunGenes(w, scratch, t, 1, kMaxGenes, onGene);
}

// How many genes of a turn can run on any thread, in any order: those that end
// before the first random command of the DNA (the draws must come in the order of
// the slots), all of them when it has none, none when a window watches the turn.
// Such genes read the settings and write only their own record.
int GenesAhead(const RobotRec& r, bool watched) {
  if (r.console || watched) return 0;
  const Dna& dna = r.dna;
  const int n = static_cast<int>(dna.size());
  int rnd = 0;
  while (rnd < n && !(dna[rnd].kind == dk::command && dna[rnd].value == cmd::rnd)) ++rnd;
  if (rnd == n) return kMaxGenes;
  if (n > 32000) return 0;  // beyond that the positions of a turn are clamped: no reasoning about them
  int g = 1;
  for (; g <= kMaxGenes && r.genes[g] >= 1; ++g) {
    // A gene runs its condition up to the first flow word and its body up to the next.
    int i = std::max(r.genes[g] + 1, 0);
    while (i < n && dna[i].kind != dk::flow) ++i;
    ++i;
    while (i < n && dna[i].kind != dk::flow) ++i;
    if (i > rnd) break;
  }
  return g - 1;
}

bool HasTurn(const RobotRec& r) {
  return r.inuse && !r.wall && !r.corpse && r.dna.size() > 1 && r.dna[1].kind == dk::flow;
}

// Genes in the table (the entries before its 0).
int TableGenes(const RobotRec& r) {
  int g = 0;
  while (g < kMaxGenes && r.genes[g + 1] >= 1) ++g;
  return g;
}

}  // namespace

// ---- the turn ----

void RunAllDna(World& w) {
  const int top = std::min<int>(w.TopSlot, static_cast<int>(w.rob.size()) - 1);
  const int watchedRob = w.host->GeneActivityVisible() ? w.FocusRob : 0;
  // First, on all cores, every turn up to the gene that may draw a random number;
  // then, in slot order, the rest of the turns that draw random numbers and the
  // turns that a window watches.
  if (w.DnaTurnDone.size() != static_cast<size_t>(kRobSlots)) w.DnaTurnDone.assign(kRobSlots, 0);
  if (w.DnaGenesAhead.size() != static_cast<size_t>(kRobSlots)) w.DnaGenesAhead.assign(kRobSlots, 0);
  std::fill(w.DnaTurnDone.begin(), w.DnaTurnDone.begin() + top + 1, 0);
  std::fill(w.DnaGenesAhead.begin(), w.DnaGenesAhead.begin() + top + 1, 0);
  // On one thread the slot order is kept anyway: no turn needs looking at first.
  if (Workers(w).threads() > 1) Workers(w).ParallelFor(top, [&w, watchedRob](int begin, int end) {
    // The part that starts at slot 1 works in the world's own scratch, the
    // others each in one of their own.
    DnaScratch own;
    DnaScratch& scratch = begin == 0 ? w.Interp : own;
    for (int t = begin + 1; t <= end; ++t) {
      RobotRec& r = w.rob[t];
      const bool turn = HasTurn(r);
      const int ahead = turn ? GenesAhead(r, t == watchedRob) : kMaxGenes;
      const bool whole = ahead >= kMaxGenes || (turn && r.genes[ahead + 1] < 1);
      if (ahead == 0) continue;
      r.pos = 1;
      if (turn) RunGenes(w, scratch, t, 1, ahead, [](int, bool) {});
      if (!whole) {
        w.DnaGenesAhead[t] = static_cast<int16_t>(ahead);
        continue;
      }
      ClearContactSenses(w, t);
      w.DnaTurnDone[t] = 1;
    }
  });
  for (int t = 1; t <= top; ++t) {
    if (w.DnaTurnDone[t]) continue;
    RobotRec& r = w.rob[t];
    const int ahead = w.DnaGenesAhead[t];
    if (ahead > 0) {  // the genes before its first draw ran above
      RunGenes(w, w.Interp, t, ahead + 1, kMaxGenes, [](int, bool) {});
      ClearContactSenses(w, t);
      continue;
    }
    r.pos = 1;
    if (HasTurn(r)) {
      if (!r.console) {
        if (t == w.FocusRob && w.host->GeneActivityVisible())
          ExecGenesWatched(w, t);
        else
          ExecGenes(w, t);
      } else {
        w.host->ConsoleTextOut(r.console, "");
        w.host->ConsoleTextOut(r.console, "robot genes execution: - =not executed");
        ExecGenesConsole(w, t);
      }
    }
    ClearContactSenses(w, t);
  }
}

void ExecGenes(World& w, int t) {
  RunGenes(w, w.Interp, t, [](int, bool) {});
}

void ExecGenesWatched(World& w, int t) {
  const RobotRec& r = w.rob[t];
  std::vector<bool> ran(static_cast<size_t>(std::max<int>(r.genecount, TableGenes(r))) + 1, false);
  RunGenes(w, w.Interp, t, [&](int g, bool did) { ran[g] = did; });
  w.host->GeneActivityDraw(ran);
}

void ExecGenesConsole(World& w, int t) {
  const RobotRec& r = w.rob[t];
  void* console = r.console;
  std::vector<bool> ran(static_cast<size_t>(std::max<int>(r.genecount, TableGenes(r))) + 1, false);
  RunGenes(w, w.Interp, t, [&](int g, bool did) {
    ran[g] = did;
    w.host->ConsoleTextOut(console, std::to_string(g) + (did ? " executed" : " -"));
  });
  if (w.host->GeneActivityVisible()) w.host->GeneActivityDraw(ran);
}

bool EvalCond(World& w, int t, int position) { return Cond(w.Interp, w.rob[t], position); }

void ExecBody(World& w, int t) { Body(w, w.Interp, w.rob[t]); }

void PushInt(World& w, int t, int64_t value) { Push(w.rob[t], value); }
int16_t PopInt(World& w, int t) { return Pop(w.rob[t]); }
void PushBool(World& w, int16_t value) { BoolPush(w.Interp, value); }
int16_t PopBool(World& w) { return BoolPop(w.Interp); }

void PushOperand(World& w, int t, int position) {
  RobotRec& r = w.rob[t];
  if (position < 0 || position >= static_cast<int>(r.dna.size())) return;
  const DnaUnit u = r.dna[position];
  if (u.kind == dk::number || u.kind == dk::memread) Operand(r, u);
}

bool EvalCompare(World& w, int t, int position) {
  RobotRec& r = w.rob[t];
  if (position < 0 || position >= static_cast<int>(r.dna.size())) return true;
  return Compare(r, r.dna[position].value);
}

void ExecCommand(World& w, int t, int position) {
  RobotRec& r = w.rob[t];
  if (position < 0 || position >= static_cast<int>(r.dna.size())) return;
  Command(w, r, r.dna[position].value);
}
