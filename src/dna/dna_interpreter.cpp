#include "dna/dna_interpreter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "common/contact_senses.h"
#include "common/geometry.h"
#include "common/mem_cells.h"
#include "common/numeric.h"
#include "common/rng.h"
#include "common/worker_pool.h"
#include "dna/dna_state.h"

namespace {

// ---- the integer stack of one turn ----

// A turn works on the robot's stack through a copy of its pointer, kept in a
// register, and writes the pointer back when it ends.
struct Turn {
  DnaState& w;
  RobotRec& r;
  int16_t* st;
  int sp;

  Turn(DnaState& world, RobotRec& rob) : w(world), r(rob), st(rob.stack.data()), sp(rob.sp) {}
  void Save() const { r.sp = static_cast<int16_t>(sp); }

  void Push(int64_t value) {
    const int16_t v = num::SatDna(value);
    if (sp >= kStackSize) [[unlikely]] {
      // Full: everything moves down one place, entry 0 takes the value pushed out.
      std::copy(st + 1, st + kStackSize + 1, st);
      st[kStackSize] = v;
      sp = kStackSize;
      return;
    }
    if (sp < 0) [[unlikely]] sp = 0;
    st[++sp] = v;
  }

  int16_t Pop() {
    if (sp <= 0) [[unlikely]] {
      sp = 0;
      return 0;
    }
    if (sp > kStackSize) [[unlikely]] sp = kStackSize;
    return st[sp--];
  }
};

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
inline bool ValidAddress(const DnaState& w, int a) { return a > 0 && a < w.MemTop && a < kMemCells; }

inline void PayStore(const DnaState& w, RobotRec& r) { r.nrg -= w.CurSett.CostStore / (r.tiecount + 1); }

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

using CommandFn = void (*)(Turn&);

[[gnu::always_inline]] inline void CmdNothing(Turn&) {}

[[gnu::always_inline]] inline void CmdStore(Turn& m) {
  const int a = m.Pop(), b = m.Pop();
  if (!ValidAddress(m.w, a)) return;
  PayStore(m.w, m.r);
  m.r.mem[a] = static_cast<int16_t>(b);
}
[[gnu::always_inline]] inline void CmdAdd(Turn& m) {
  const int a = m.Pop(), b = m.Pop();
  m.Push(b + a);
}
[[gnu::always_inline]] inline void CmdSub(Turn& m) {
  const int a = m.Pop(), b = m.Pop();
  m.Push(b - a);
}
[[gnu::always_inline]] inline void CmdMult(Turn& m) {
  const int a = m.Pop(), b = m.Pop();
  m.Push(static_cast<int64_t>(b) * a);
}
[[gnu::always_inline]] inline void CmdDiv(Turn& m) {
  const int a = m.Pop(), b = m.Pop();
  m.Push(a == 0 ? 0 : num::ToDna(static_cast<double>(b) / a));
}
[[gnu::always_inline]] inline void CmdRnd(Turn& m) {
  const int a = m.Pop();
  m.Push(Random(m.w.rng, 0, a));
}
[[gnu::always_inline]] inline void CmdInc(Turn& m) {
  const int a = m.Pop();
  if (a >= 9 && a <= kMemTop && m.r.mem[a] < num::kDnaMax) ++m.r.mem[a];
}
[[gnu::always_inline]] inline void CmdDec(Turn& m) {
  const int a = m.Pop();
  if (a >= 9 && a <= kMemTop && m.r.mem[a] >= -num::kDnaMax + 1) --m.r.mem[a];
}
[[gnu::always_inline]] inline void CmdAngle(Turn& m) {
  const int a = m.Pop(), b = m.Pop();  // a = y, b = x
  const float ang = NormAngle(AngleTo(m.r.x, m.r.y, b, a));
  m.Push(num::FloorDna(200.0f * ang));
}
[[gnu::always_inline]] inline void CmdDist(Turn& m) {
  const int a = m.Pop(), b = m.Pop();  // a = y, b = x
  const double dx = static_cast<double>(b) - m.r.x, dy = static_cast<double>(a) - m.r.y;
  m.Push(num::FloorDna(std::sqrt(dx * dx + dy * dy)));
}
[[gnu::always_inline]] inline void CmdAddStore(Turn& m) {
  const int a = m.Pop(), b = m.Pop();
  if (!ValidAddress(m.w, a)) return;
  PayStore(m.w, m.r);
  m.r.mem[a] = num::SatDna(static_cast<int64_t>(m.r.mem[a]) + b);
}
[[gnu::always_inline]] inline void CmdSubStore(Turn& m) {
  const int a = m.Pop(), b = m.Pop();
  if (!ValidAddress(m.w, a)) return;
  PayStore(m.w, m.r);
  m.r.mem[a] = num::SatDna(static_cast<int64_t>(m.r.mem[a]) - b);
}
[[gnu::always_inline]] inline void CmdDivStore(Turn& m) {
  const int a = m.Pop(), b = m.Pop();
  if (!ValidAddress(m.w, a) || b == 0) return;
  PayStore(m.w, m.r);
  m.r.mem[a] = num::ToDna(static_cast<double>(m.r.mem[a]) / b);
}
[[gnu::always_inline]] inline void CmdMultStore(Turn& m) {
  const int a = m.Pop(), b = m.Pop();
  if (!ValidAddress(m.w, a)) return;
  m.r.mem[a] = num::SatDna(static_cast<int64_t>(m.r.mem[a]) * b);
  PayStore(m.w, m.r);
}
[[gnu::always_inline]] inline void CmdMod(Turn& m) {
  const int a = m.Pop(), b = m.Pop();
  m.Push(a == 0 ? b : b % a);  // the remainder takes the sign of b
}
[[gnu::always_inline]] inline void CmdCeil(Turn& m) {
  const int a = m.Pop(), b = m.Pop();
  m.Push(std::min(a, b));
}
[[gnu::always_inline]] inline void CmdFloor(Turn& m) {
  const int a = m.Pop(), b = m.Pop();
  m.Push(std::max(a, b));
}
[[gnu::always_inline]] inline void CmdSqr(Turn& m) {
  const int a = m.Pop();
  m.Push(a < 0 ? 0 : num::ToDna(std::sqrt(static_cast<double>(a))));
}
[[gnu::always_inline]] inline void CmdPow(Turn& m) {
  const int a = m.Pop(), b = m.Pop();  // a = exponent, b = base
  m.Push(Power(b, a));
}
[[gnu::always_inline]] inline void CmdSgn(Turn& m) {
  const int a = m.Pop();
  m.Push((a > 0) - (a < 0));
}
[[gnu::always_inline]] inline void CmdAbs(Turn& m) {
  const int a = m.Pop();
  m.Push(a < 0 ? -a : a);
}
[[gnu::always_inline]] inline void CmdDup(Turn& m) {
  const int a = m.Pop();
  m.Push(a);
  m.Push(a);
}
[[gnu::always_inline]] inline void CmdPyth(Turn& m) {
  const double a = m.Pop(), b = m.Pop();
  m.Push(num::FloorDna(std::sqrt(a * a + b * b)));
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

// Those of two operands are written on the values, b the deeper one; Pair makes
// the form that pops them.
using PairFn = bool (*)(int b, int a);
using CompareFn = bool (*)(Turn&);

constexpr bool Lt(int b, int a) { return b < a; }
constexpr bool Gt(int b, int a) { return b > a; }
constexpr bool Eq(int b, int a) { return b == a; }
constexpr bool Ne(int b, int a) { return b != a; }
constexpr bool Ge(int b, int a) { return b >= a; }
constexpr bool Le(int b, int a) { return b <= a; }
// Within 10% of b, strictly: never for b negative or b / 10 rounding to 0.
inline bool PctEq(int b, int a) {
  const double d = num::RoundEven(b / 10.0);
  return b - d < a && a < b + d;
}
inline bool NotPctEq(int b, int a) {
  const double d = num::RoundEven(b / 10.0);
  return a <= b - d || a >= b + d;
}

template <PairFn Test>
[[gnu::always_inline]] inline bool Pair(Turn& m) {
  const int a = m.Pop(), b = m.Pop();
  return Test(b, a);
}

[[gnu::always_inline]] inline bool CmpTrue(Turn&) { return true; }
// b within a percent of the reference c.
[[gnu::always_inline]] inline bool CmpTilEq(Turn& m) {
  const double a = m.Pop(), b = m.Pop(), c = m.Pop();
  const double d = num::RoundEven(c / 100 * a);
  return c - d <= b && b <= c + d;
}
[[gnu::always_inline]] inline bool CmpNotTilEq(Turn& m) {
  const double a = m.Pop(), b = m.Pop(), c = m.Pop();
  const double f = c / 100 * a;
  return b < c - f || b > c + f;
}

struct CompareEntry {
  int16_t code;
  CompareFn test;
  PairFn pair;  // the test on the two values, for a comparison of two operands
};

// In code order; the index is the code.
constexpr CompareEntry kCompares[] = {
    {0, CmpTrue, nullptr},
    {cnd::lt, Pair<Lt>, Lt},                    // <
    {cnd::gt, Pair<Gt>, Gt},                    // >
    {cnd::eq, Pair<Eq>, Eq},                    // =
    {cnd::ne, Pair<Ne>, Ne},                    // !=
    {cnd::pcteq, Pair<PctEq>, PctEq},           // %=
    {cnd::npcteq, Pair<NotPctEq>, NotPctEq},    // !%=
    {cnd::tileq, CmpTilEq, nullptr},            // ~=
    {cnd::ntileq, CmpNotTilEq, nullptr},        // !~=
    {cnd::ge, Pair<Ge>, Ge},                    // >=
    {cnd::le, Pair<Le>, Le},                    // <=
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

// The value that a number or memory-read instruction pushes.
// num::SatDna of a 16-bit value, with one test for the usual value within range.
inline int16_t SatValue(int16_t v) {
  if (static_cast<unsigned>(v + num::kDnaMax) > 2u * num::kDnaMax) [[unlikely]]
    return static_cast<int16_t>(v < 0 ? -num::kDnaMax : num::kDnaMax);
  return v;
}

[[gnu::always_inline]] inline int16_t OperandValue(Turn& m, const DnaUnit u) {
  if (u.kind == dk::number) return SatValue(u.value);
  // A memory read outside 0..1000 reads 0.
  if (InRange(kEyeCells, u.value)) m.r.useseyes = num::kTrue;
  return SatValue(m.r.Mem(u.value));
}

inline void Operand(Turn& m, const DnaUnit u) { m.Push(OperandValue(m, u)); }

// The tables' entries are called by constant index, so each is inlined into the
// loops below; a code without an entry matches none.
template <size_t... I>
[[gnu::always_inline]] inline bool CompareAt(Turn& m, int code, std::index_sequence<I...>) {
  bool result = true;  // a code outside 1..10 is true and pops nothing
  static_cast<void>(((code == static_cast<int>(I) + 1 && (result = kCompares[I + 1].test(m), true)) || ...));
  return result;
}
[[gnu::always_inline]] inline bool Compare(Turn& m, int16_t code) { return CompareAt(m, code, std::make_index_sequence<cnd::kCount>{}); }

// How a comparison of two operands decides, by condition code: an ordering test
// gives its outcome for b below, equal to and above a in bits 0..2; the two tests
// within 10% have their own bit; 0 for the codes that are no comparison of two.
namespace pairtest {
constexpr uint8_t kOrder = 8, kPct = 16, kNotPct = 32;
}
constexpr std::array<uint8_t, cnd::kCount + 1> kPairTests = [] {
  std::array<uint8_t, cnd::kCount + 1> tests{};
  for (size_t i = 0; i < tests.size(); ++i) {
    const PairFn f = kCompares[i].pair;
    if (f == nullptr) continue;
    if (f == PctEq || f == NotPctEq) {
      tests[i] = f == PctEq ? pairtest::kPct : pairtest::kNotPct;
      continue;
    }
    tests[i] = static_cast<uint8_t>(pairtest::kOrder | f(0, 1) | f(1, 1) << 1 | f(1, 0) << 2);
  }
  return tests;
}();
inline uint8_t PairTest(const DnaUnit c) {
  return c.kind == dk::condition && static_cast<uint16_t>(c.value) <= cnd::kCount ? kPairTests[c.value] : 0;
}
// The comparison of two values for a test of kPairTests.
[[gnu::always_inline]] inline bool ComparePair(uint8_t test, int b, int a) {
  if (test & pairtest::kOrder) [[likely]]
    return (test >> ((b > a) - (b < a) + 1)) & 1;
  return test & pairtest::kPct ? PctEq(b, a) : NotPctEq(b, a);
}

template <size_t... I>
[[gnu::always_inline]] inline void CommandAt(Turn& m, int code, std::index_sequence<I...>) {
  static_cast<void>(((code == static_cast<int>(I) + 1 && (kCommands[I + 1].run(m), true)) || ...));
}
[[gnu::always_inline]] inline void Command(Turn& m, int16_t code) { CommandAt(m, code, std::make_index_sequence<cmd::kCount>{}); }

// The logic words on the boolean stack cs[1..top].
inline void Logic(int16_t* cs, int& top, int16_t code) {
  switch (code) {
    case lgc::and_:
    case lgc::or_:
    case lgc::xor_: {
      if (top < 2) return;
      const int16_t a = cs[top], b = cs[top - 1];
      --top;
      cs[top] = static_cast<int16_t>(code == lgc::and_ ? (a & b) : code == lgc::or_ ? (a | b) : (a ^ b));
      return;
    }
    case lgc::not_:
      if (top < 1) return;
      cs[top] = static_cast<int16_t>(~cs[top]);
      return;
    default:
      return;
  }
}

inline int16_t ClampPos(int p) { return static_cast<int16_t>(std::clamp(p, -1, 32767)); }
constexpr int kNoPlace = std::numeric_limits<int>::min();  // no block has run yet

// The condition block from `position` up to the next flow word; `after` takes the
// place after that word (the robot's pos, once clamped: a turn writes it when it ends).
[[gnu::always_inline]] inline bool Cond(Turn& m, DnaScratch& s, int position, int& after, const DnaUnit* const dna,
                                        const int n) {
  int16_t* const cs = s.condstack.data();
  int top = 0;
  // The AND of the values pushed; a logic word changes values already there, and
  // then the stack decides.
  int16_t all = num::kTrue;
  bool logic = false;
  int i = std::max(position, 0);
  for (; i < n; ++i) {
    const DnaUnit u = dna[i];
    if (u.kind <= dk::memread) {
      // Most conditions read "x y compare": with room for both on the stack
      // they take the same places there as when pushed and popped one by one.
      if (i + 2 < n && m.sp >= 0 && m.sp <= kStackSize - 2) {
        const DnaUnit y = dna[i + 1];
        const uint8_t test = PairTest(dna[i + 2]);
        if (test != 0 && y.kind <= dk::memread) {
          const int16_t vx = OperandValue(m, u), vy = OperandValue(m, y);
          m.st[m.sp + 1] = vx;
          m.st[m.sp + 2] = vy;
          const int16_t v = num::Flag(ComparePair(test, vx, vy));
          if (top < kStackSize) {
            cs[++top] = v;
            all = static_cast<int16_t>(all & v);
          }
          i += 2;
          continue;
        }
      }
      Operand(m, u);
    } else if (u.kind == dk::condition) {
      const int16_t v = num::Flag(Compare(m, u.value));
      if (top < kStackSize) {  // a push onto a full stack is dropped
        cs[++top] = v;
        all = static_cast<int16_t>(all & v);
      }
    } else if (u.kind == dk::flow) {
      break;
    } else if (u.kind == dk::logic) {
      Logic(cs, top, u.value);
      logic = true;
    }
    // commands are ignored here
  }
  s.condtop = static_cast<int16_t>(top);
  after = i + 1;
  if (logic) {
    all = num::kTrue;
    for (int k = 1; k <= top; ++k) all = static_cast<int16_t>(all & cs[k]);
  }
  return all != 0;
}

// The body from `from` up to the next flow word. With UntilDraw it stops in front
// of a random command and gives its place; otherwise (and when it ends) -1, and
// `after` takes the robot's pos unclamped.
template <bool UntilDraw>
[[gnu::always_inline]] inline int Body(Turn& m, int from, int& after, const DnaUnit* const dna) {
  RobotRec& r = m.r;
  // dnasize bounds the body; the array bounds it too, should the two ever disagree.
  const int bound = std::min<int>(r.dnasize, static_cast<int>(r.dna.size()) - 1);
  int i = std::max(from, 0);
  for (; i <= bound; ++i) {
    const DnaUnit u = dna[i];
    if (u.kind == dk::flow) break;
    if (u.kind <= dk::memread) {
      // Most actions read "value address store": with room for both on the stack
      // they take the same places there as when pushed and popped one by one.
      if (i + 2 <= bound && m.sp >= 0 && m.sp <= kStackSize - 2) {
        const DnaUnit y = dna[i + 1], c = dna[i + 2];
        if (c.kind == dk::command && c.value == cmd::store && y.kind <= dk::memread) {
          const int16_t value = OperandValue(m, u), address = OperandValue(m, y);
          m.st[m.sp + 1] = value;
          m.st[m.sp + 2] = address;
          if (ValidAddress(m.w, address)) {
            PayStore(m.w, r);
            r.mem[address] = value;
          }
          i += 2;
          continue;
        }
      }
      Operand(m, u);
    } else if (u.kind == dk::command) {
      if (UntilDraw && u.value == cmd::rnd) return i;
      Command(m, u.value);
    }
  }
  after = std::min(i + 1, r.dnasize - 1);
  return -1;
}

void NoGene(int, bool) {}

// A robot's turn: its genes in the order of the table, onGene(g, ran) after each.
// With UntilDraw the turn stops in front of the first random command that would
// run, and `paused` takes the gene and the place; given a pause, the turn goes on
// from there. Whether the turn ended.
template <bool UntilDraw, typename OnGene>
bool RunTurn(DnaState& w, DnaScratch& s, RobotRec& r, OnGene onGene, DnaPause* paused, const DnaPause* resume = nullptr) {
  Turn m(w, r);  // local, so that the stack pointer stays in a register
  // The gene running and the robot's pos change with every gene; only the last
  // ones are kept, when the turn ends or stops.
  int g = 1;
  int after = kNoPlace;
  const auto keep = [&](int gene) {
    m.Save();
    s.curgene = static_cast<int16_t>(gene);
    if (after != kNoPlace) r.pos = ClampPos(after);
  };
  if (resume) {
    s.curgene = resume->gene;
    Body<false>(m, resume->at, after, r.dna.data());
    g = resume->gene + 1;
  }
  const int first = g;
  // No command changes the DNA: its place and size are read once for the turn.
  const DnaUnit* const dna = r.dna.data();
  const int n = static_cast<int>(r.dna.size());
  for (; g <= kMaxGenes && r.genes[g] >= 1; ++g) {
    const bool ran = Cond(m, s, r.genes[g] + 1, after, dna, n);
    if (ran) {
      r.mem[cell::rungene] = static_cast<int16_t>(g);
      const int at = Body<UntilDraw>(m, ClampPos(after), after, dna);
      if (UntilDraw && at >= 0) {
        paused->gene = static_cast<int16_t>(g);
        paused->at = at;
        keep(g);
        return false;
      }
    }
    onGene(g, ran);
  }
  keep(g > first ? g - 1 : s.curgene);
  return true;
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

void RunAllDna(DnaState& w, WorkerPool& pool) {
  const int top = std::min<int>(w.TopSlot, static_cast<int>(w.rob.size()) - 1);
  // On one thread the slot order is kept anyway: no turn needs looking at first.
  const bool ahead = pool.threads() > 1;
  // First, on all cores, every turn up to the first random command that it would
  // run (a turn reads the settings and writes only its own record; the draws must
  // come in slot order); then, in slot order, the rest of the turns that stopped
  // there and the turns that a window watches.
  if (ahead) {
    const int watchedRob = w.host.windows->GeneActivityVisible() ? w.FocusRob : 0;
    if (w.DnaPaused.size() != static_cast<size_t>(kRobSlots)) w.DnaPaused.assign(kRobSlots, DnaPause{});
    pool.ParallelFor(top, [&w, watchedRob](int begin, int end) {
      // The part that starts at slot 1 works in the world's own scratch, the
      // others each in one of their own.
      DnaScratch own;
      DnaScratch& scratch = begin == 0 ? w.Interp : own;
      for (int t = begin + 1; t <= end; ++t) {
        RobotRec& r = w.rob[t];
        DnaPause& p = w.DnaPaused[t];
        const bool turn = HasTurn(r);
        if (turn && (r.console || t == watchedRob)) {
          p.gene = DnaPause::kWhole;
          continue;
        }
        r.pos = 1;
        if (turn && !RunTurn<true>(w, scratch, r, NoGene, &p)) continue;
        ClearContactSenses(r);
        p.gene = DnaPause::kDone;
      }
    });
  }
  for (int t = 1; t <= top; ++t) {
    RobotRec& r = w.rob[t];
    if (ahead) {
      const DnaPause& p = w.DnaPaused[t];
      if (p.gene == DnaPause::kDone) continue;
      if (p.gene != DnaPause::kWhole) {
        RunTurn<false>(w, w.Interp, r, NoGene, nullptr, &p);
        ClearContactSenses(r);
        continue;
      }
    }
    r.pos = 1;
    if (HasTurn(r)) {
      if (!r.console) {
        if (t == w.FocusRob && w.host.windows->GeneActivityVisible())
          ExecGenesWatched(w, t);
        else
          ExecGenes(w, t);
      } else {
        w.host.windows->ConsoleTextOut(r.console, "");
        w.host.windows->ConsoleTextOut(r.console, "robot genes execution: - =not executed");
        ExecGenesConsole(w, t);
      }
    }
    ClearContactSenses(r);
  }
}

void ExecGenes(DnaState& w, int t) { RunTurn<false>(w, w.Interp, w.rob[t], NoGene, nullptr); }

void ExecGenesWatched(DnaState& w, int t) {
  RobotRec& r = w.rob[t];
  std::vector<bool> ran(static_cast<size_t>(std::max<int>(r.genecount, TableGenes(r))) + 1, false);
  RunTurn<false>(w, w.Interp, r, [&](int g, bool did) { ran[g] = did; }, nullptr);
  w.host.windows->GeneActivityDraw(ran);
}

void ExecGenesConsole(DnaState& w, int t) {
  RobotRec& r = w.rob[t];
  void* console = r.console;
  std::vector<bool> ran(static_cast<size_t>(std::max<int>(r.genecount, TableGenes(r))) + 1, false);
  const auto print = [&](int g, bool did) {
    ran[g] = did;
    w.host.windows->ConsoleTextOut(console, std::to_string(g) + (did ? " executed" : " -"));
  };
  RunTurn<false>(w, w.Interp, r, print, nullptr);
  if (w.host.windows->GeneActivityVisible()) w.host.windows->GeneActivityDraw(ran);
}

bool EvalCond(DnaState& w, int t, int position) {
  Turn m(w, w.rob[t]);
  int after;
  const bool all = Cond(m, w.Interp, position, after, m.r.dna.data(), static_cast<int>(m.r.dna.size()));
  m.r.pos = ClampPos(after);
  m.Save();
  return all;
}

void ExecBody(DnaState& w, int t) {
  RobotRec& r = w.rob[t];
  r.mem[cell::rungene] = w.Interp.curgene;
  Turn m(w, r);
  int after;
  Body<false>(m, r.pos, after, r.dna.data());
  r.pos = ClampPos(after);
  m.Save();
}

void PushInt(DnaState& w, int t, int64_t value) {
  Turn m(w, w.rob[t]);
  m.Push(value);
  m.Save();
}
int16_t PopInt(DnaState& w, int t) {
  Turn m(w, w.rob[t]);
  const int16_t v = m.Pop();
  m.Save();
  return v;
}
void PushBool(DnaState& w, int16_t value) { BoolPush(w.Interp, value); }
int16_t PopBool(DnaState& w) { return BoolPop(w.Interp); }

void PushOperand(DnaState& w, int t, int position) {
  RobotRec& r = w.rob[t];
  if (position < 0 || position >= static_cast<int>(r.dna.size())) return;
  const DnaUnit u = r.dna[position];
  if (u.kind != dk::number && u.kind != dk::memread) return;
  Turn m(w, r);
  Operand(m, u);
  m.Save();
}

bool EvalCompare(DnaState& w, int t, int position) {
  RobotRec& r = w.rob[t];
  if (position < 0 || position >= static_cast<int>(r.dna.size())) return true;
  Turn m(w, r);
  const bool result = Compare(m, r.dna[position].value);
  m.Save();
  return result;
}

void ExecCommand(DnaState& w, int t, int position) {
  RobotRec& r = w.rob[t];
  if (position < 0 || position >= static_cast<int>(r.dna.size())) return;
  Turn m(w, r);
  Command(m, r.dna[position].value);
  m.Save();
}
