/*
 * Builds, cuts and steers the ties between robots and moves stores through them. A tie is two
 * TieEnd records, one in the list of each robot it joins, and each names its partner and, in twin,
 * the place of the other. The lists are packed from place 1, so a walk stops at the first place
 * not in use and a removal moves the later ends down. TieRobots appends both ends and CutTieEnd
 * takes both out. TieActions obeys a robot's own cells: sharing comes first, then cuts, angles and
 * lengths, and transfers chosen by tieloc last.
 */
#include "world/ties.h"

#include <algorithm>
#include <cmath>

#include "common/geometry.h"
#include "common/mem_cells.h"
#include "common/numeric.h"
#include "common/rng.h"
#include "common/robot_table.h"
#include "world/body_stores.h"
#include "world/world_state.h"

namespace {

constexpr int16_t kNoValue = 32000;  // an angle cell holding this asks for nothing
constexpr float kStoreCap = 32000.0f;

double Distance(const RobotRec& a, const RobotRec& b) {
  const double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
  const double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
  return std::sqrt(dx * dx + dy * dy);
}

// What a robot can give of a store: the whole units it holds, nothing when it holds
// nothing (or the store is broken).
double Held(float store) {
  if (!std::isfinite(store) || store <= 0.0f) return 0.0;
  return std::floor(static_cast<double>(store));
}

// The index of the end of the partner that answers end k of robot n, or 0.
int MatchingEnd(const World& w, int n, int k) {
  const RobotRec& r = w.rob[n];
  if (!TieInUse(r, k)) return 0;
  const TieEnd& e = r.ties[k];
  // twin is only believed when the partner's end points back at both n and k, so a stale index
  // gives 0 instead of the end of another tie.
  const int q = e.twin;
  if (q < 1 || q > kMaxTies) return 0;
  const TieEnd& f = w.rob[e.partner].ties[q];
  return (f.partner == n && f.twin == k) ? q : 0;
}

// The partner side of end k when k is the passive end, else end k itself: where a
// tie's drawing flashes are kept. Null when the partner's end cannot be found.
TieEnd* FlashEnd(World& w, int n, int k) {
  RobotRec& r = w.rob[n];
  if (!TieInUse(r, k)) return nullptr;
  if (r.ties[k].passive == 0) return &r.ties[k];
  const int q = MatchingEnd(w, n, k);
  return q != 0 ? &w.rob[r.ties[k].partner].ties[q] : nullptr;
}

// Takes end j out of robot n's list: the later ends move down one place and the
// twins that pointed at them follow.
void RemoveEnd(World& w, int n, int j) {
  // Removing place 2 of four moves 3 to 2 and 4 to 3, and the partners' twins change from 3 to 2
  // and from 4 to 3. The removed end's own counterpart is left alone, and so is tiecount.
  RobotRec& r = w.rob[n];
  if (j < 1 || j > kMaxTies) return;
  for (int m = j; m < kMaxTies; ++m) {
    r.ties[m] = r.ties[m + 1];
    if (!TieInUse(r, m)) continue;
    const TieEnd& e = r.ties[m];
    if (e.twin < 1 || e.twin > kMaxTies) continue;
    TieEnd& f = w.rob[e.partner].ties[e.twin];
    // A twin that no longer named the old place m + 1 is not rewritten, since it may describe
    // another tie.
    if (f.partner == n && f.twin == m + 1) f.twin = static_cast<uint8_t>(m);
  }
  // Without this a full list would hold its last end twice after the move.
  r.ties[kMaxTies] = TieEnd{};
}

int FirstEndToward(const RobotRec& r, int other) {
  for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k)
    if (r.ties[k].partner == other) return k;
  return 0;
}

float CapBody(double b) { return static_cast<float>(std::min(b, static_cast<double>(kStoreCap))); }

// A cell 1..1000 chosen by a robot, or a random one when it chose none.
int16_t ChosenCell(World& w, int16_t c, int16_t top) {
  if (c < 1) return static_cast<int16_t>(Random(w.rng, 1, 1000));
  return c > top ? top : c;
}

// The flag is a member pointer, so one helper serves both nrgflash and memflash. When the
// partner's end cannot be found, nothing is marked.
void SetFlash(World& w, int n, int k, int16_t TieEnd::*flag) {
  if (TieEnd* e = FlashEnd(w, n, k)) e->*flag = num::kTrue;
}

// tieloc -1: energy through every tie of the id; a positive value gives, a negative
// one takes.
void EnergyThroughTies(World& w, int n, int16_t id, int16_t val) {
  RobotRec& r = w.rob[n];
  // v is kept across the whole loop, so a limit met at one partner also holds for the ones after
  // it. Gifts are held to 1000 and to the whole units of energy in store, demands to 3000.
  double v = val;
  if (v > 1000) v = 1000;
  if (v > 0) v = std::min(v, Held(r.nrg));
  if (v < -3000) v = -3000;
  for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k) {
    if (r.ties[k].port != id) continue;
    RobotRec& p = w.rob[r.ties[k].partner];
    if (p.wall != 0) continue;
    if (v > 0) {
      // A second tie of the same id gets only what the first left.
      v = std::min(v, Held(r.nrg));
      if (v <= 0) continue;
      // The giver pays the full amount: of 100 units the partner gets 70 as energy, 2.9 as body
      // and 1 as waste.
      p.nrg = static_cast<float>(p.nrg + 0.7 * v);
      p.body = CapBody(p.body + 0.029 * v);
      p.radius = p.body / 800.0f;
      p.waste = static_cast<float>(p.waste + 0.01 * v);
      r.nrg = static_cast<float>(r.nrg - v);
    } else if (v < 0) {
      // One demand takes at most a tenth of the taker's body: with a body of 1000, asking for 300
      // gives 100. The partner's remaining energy is a second limit.
      const double bodyLimit = std::max(0.0, num::RoundEven(num::Finite(r.body) / 10.0));
      if (-v > r.body / 10.0) v = -bodyLimit;
      // A partner with no energy left has none to give.
      if (-v > p.nrg) v = -std::max(0.0, num::RoundEven(num::Finite(p.nrg)));
      // Poison answers a demand when the partner holds more than a quarter of it and has another
      // specfile. Asking for 100 from a partner with 30 poison costs it 25 and adds 25 to the
      // taker's poisleft, at the cell the partner's ploc names.
      const double q = std::fabs(v / 4.0);
      if (p.poison > q && p.specfile != r.specfile) {
        r.poisoned = num::kTrue;
        r.poisleft = static_cast<float>(std::min(r.poisleft + q, 32000.0));
        r.poisonloc = ChosenCell(w, p.mem[cell::ploc], kMemTop);
        p.poison = static_cast<float>(p.poison - q);
        p.mem[cell::poison] = num::ToShort(p.poison);
        // With v at 0 this tie moves no energy, and neither do the later ties of the loop.
        v = 0;
      }
      // v is negative here, so the sum takes energy away. A store that ends at exactly 0 is pushed
      // to -100 so that the test below counts it as a death; the check of dead keeps one partner
      // from being counted as two kills.
      p.nrg = static_cast<float>(p.nrg + v);
      if (p.nrg == 0.0f) p.nrg = -100.0f;
      if (p.nrg < 0.0f && p.dead == 0) {
        p.dead = num::kTrue;
        if (r.killcount < num::kDnaMax) r.killcount += 1;
        r.mem[cell::kills] = static_cast<int16_t>(std::clamp<int32_t>(r.killcount, INT16_MIN, num::kDnaMax));
      }
      const double a = std::fabs(v);
      r.nrg = static_cast<float>(r.nrg + 0.7 * a);
      r.body = CapBody(r.body + 0.029 * a);
      r.radius = r.body / 800.0f;
      r.waste = static_cast<float>(r.waste + a / 100.0);
    }
    SetFlash(w, n, k, &TieEnd::nrgflash);
  }
}

// tieloc -3: venom taken from the partners, or injected into them (walls too).
void VenomThroughTies(World& w, int n, int16_t id, int16_t val) {
  RobotRec& r = w.rob[n];
  double v = val;
  if (v > 100) v = 100;
  if (v > 0) v = std::min(v, Held(r.venom));
  if (v < -100) v = -100;
  for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k) {
    if (r.ties[k].port != id) continue;
    RobotRec& p = w.rob[r.ties[k].partner];
    // A gift by a robot without one whole unit of venom also lands here, with a at 0, and moves
    // none. Otherwise the partner gives what it has: asked for 40 while holding 25.5, it loses all
    // 25.5.
    if (v < 1) {
      const double a = -v;
      const double theirs = std::max(0.0, static_cast<double>(num::Finite(p.venom)));
      if (a >= theirs) {
        r.venom = static_cast<float>(r.venom + theirs);
        p.venom = 0;
      } else {
        p.venom = static_cast<float>(p.venom - a);
        r.venom = static_cast<float>(r.venom + a);
      }
    } else {
      v = std::min(v, Held(r.venom));
      if (v < 1) continue;  // nothing left to inject
      p.paraleft = static_cast<float>(p.paraleft + v);
      p.paralyzed = num::kTrue;
      // The cell itself is lowered, so the robot's program reads back 999.
      if (r.mem[cell::vloc] > 999) r.mem[cell::vloc] = 999;
      p.paraloc = ChosenCell(w, r.mem[cell::vloc], 999);
      p.paraval = r.mem[cell::venval];
      r.venom = static_cast<float>(r.venom - v);
    }
    r.mem[cell::venom] = num::ToShort(r.venom);
    SetFlash(w, n, k, &TieEnd::nrgflash);
  }
}

// tieloc -4: waste taken from the partners (they keep a tenth as permanent waste and
// more), or given to them.
void WasteThroughTies(World& w, int n, int16_t id, int16_t val) {
  RobotRec& r = w.rob[n];
  double v = val;
  if (v > 1000) v = 1000;
  if (v > 0) v = std::min(v, Held(r.waste));
  if (v < -1000) v = -1000;
  for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k) {
    if (r.ties[k].port != id) continue;
    RobotRec& p = w.rob[r.ties[k].partner];
    if (v < 1) {
      const double a = -v;
      const double theirs = std::max(0.0, static_cast<double>(num::Finite(p.waste)));
      if (a >= theirs) {
        r.waste = static_cast<float>(r.waste + theirs);
        p.pwaste = static_cast<float>(p.pwaste + theirs / 10.0);
        p.waste = 0;
      } else {
        p.waste = static_cast<float>(p.waste - a);
        r.waste = static_cast<float>(r.waste + a);
        p.pwaste = static_cast<float>(p.pwaste + a / 10.0);
      }
      p.pwaste = static_cast<float>(p.pwaste + a);
    } else {
      v = std::min(v, Held(r.waste));
      if (v < 1) continue;
      p.waste = static_cast<float>(p.waste + v);
      r.waste = static_cast<float>(r.waste - v);
      // The giver keeps a thousandth as permanent waste: giving 500 adds 0.5.
      r.pwaste = static_cast<float>(r.pwaste + v / 1000.0);
    }
    SetFlash(w, n, k, &TieEnd::nrgflash);
  }
}

// A 16-bit value negated without leaving the range.
int16_t Neg16(int16_t v) { return v == INT16_MIN ? INT16_MAX : static_cast<int16_t>(-v); }

int16_t CappedRead(double v) { return num::ToShort(std::min(v, 32000.0)); }

}  // namespace

// The count relies on the packing: ends behind a gap would not be found.
int TieEndCount(const RobotRec& r) {
  int k = 0;
  while (k < kMaxTies && TieInUse(r, k + 1)) ++k;
  return k;
}

void TieRobots(World& w, int n, int t, int32_t length, int16_t countdown, int16_t id) {
  if (!IsLiveRobot(w, n) || !IsLiveRobot(w, t)) return;
  RobotRec& me = w.rob[n];
  RobotRec& tg = w.rob[t];
  if (tg.corpse != 0 || me.corpse != 0) return;

  // Drawn before the distance test, so each call that gets this far advances the random sequence,
  // even when no tie comes of it.
  const int32_t s = Random(w.rng, 2, 91);
  const double d = num::RoundEven(Distance(me, tg));
  // The reach is one and a half times the rest length: a length of 100 ties robots up to 150
  // apart.
  if (1.5 * static_cast<double>(length) >= d) {
    // Slime is the target's defence against the draw from 2..91: at 47 a draw of 47 or more gets
    // through, and above 91 none does.
    bool allowed = s >= tg.slime && n != t;  // a robot is never tied to itself
    // A tie to t with a negative countdown blocks a second one, while one with a positive
    // countdown does not.
    for (int k = 1; k <= kMaxTies && TieInUse(me, k); ++k)
      if (me.ties[k].partner == t && me.ties[k].countdown < 0) allowed = false;
    const int j = TieEndCount(me) + 1;
    const int i = TieEndCount(tg) + 1;
    // Both lists need a free place before either is written, otherwise one robot would hold an end
    // with no counterpart.
    if (allowed && j <= kMaxTies && i <= kMaxTies) {
      TieEnd& a = me.ties[j];
      a = TieEnd{};
      a.partner = static_cast<int16_t>(t);
      a.twin = static_cast<uint8_t>(i);
      a.restlen = length;
      a.countdown = countdown;
      a.port = id;
      TieEnd& b = tg.ties[i];
      b = TieEnd{};
      b.partner = static_cast<int16_t>(n);
      b.twin = static_cast<uint8_t>(j);
      b.restlen = length;
      b.countdown = countdown;
      b.port = id;
      // The target's end is the passive one, so the drawing flashes of this tie are kept at the
      // end of n.
      b.passive = num::kTrue;
      me.tiecount += 1;
      tg.tiecount += 1;
    }
  }
  // The target loses slime and n pays even when the tie was refused: slime of 50 drops to 30, so
  // repeated attempts wear the defence down.
  if (tg.slime > 0) tg.slime = std::max(tg.slime - 20.0f, 0.0f);
  me.nrg -= w.CurSett.CostChem / TieShare<float>(me);
}

// Neither robot's tiecount changes here; TieActions counts again from the list. A caller walking
// the list must look at place k again, because the next end has moved into it.
void CutTieEnd(World& w, int n, int k) {
  if (!IsRobotSlot(n)) return;
  RobotRec& r = w.rob[n];
  if (!TieInUse(r, k)) return;
  const int p = r.ties[k].partner;
  // The counterpart has to be found before the removal, while place k still describes this tie.
  int l = MatchingEnd(w, n, k);
  if (l == 0) l = FirstEndToward(w.rob[p], n);  // a damaged twin: the partner's first end toward n
  RemoveEnd(w, n, k);
  if (l == 0) return;
  if (p == n && l > k) --l;  // only a damaged record ties a robot to itself
  RemoveEnd(w, p, l);
}

// Cuts one tie, the first toward other; a second tie between the same pair remains.
void CutTie(World& w, int n, int other) {
  if (!IsRobotSlot(n) || !IsRobotSlot(other)) return;
  const int j = FirstEndToward(w.rob[n], other);
  if (j != 0) {
    CutTieEnd(w, n, j);
    return;
  }
  // n holds no end toward other, yet other may hold a stray one toward n.
  const int l = FirstEndToward(w.rob[other], n);
  if (l != 0) RemoveEnd(w, other, l);
}

void CutAllTies(World& w, int n) {
  if (!IsRobotSlot(n)) return;
  RobotRec& r = w.rob[n];
  // Place 1 is cut again and again because the rest move down into it. The guard bounds the loop
  // at the length of the list.
  for (int guard = 0; guard < kMaxTies && TieInUse(r, 1); ++guard) CutTieEnd(w, n, 1);
}

// Ends with a positive countdown, such as birth ties, are passed over, so hardening and length
// changes do not reach them through this search.
int FindBackTie(const World& w, int p, int r) {
  if (!IsRobotSlot(p)) return 0;
  const RobotRec& q = w.rob[p];
  for (int k = 1; k <= kMaxTies && TieInUse(q, k); ++k)
    if (q.ties[k].partner == r && q.ties[k].countdown < 1) return k;
  return 0;
}

void HardenTie(World& w, int n, int k) {
  if (!IsRobotSlot(n)) return;
  RobotRec& r = w.rob[n];
  if (!TieInUse(r, k)) return;
  TieEnd& e = r.ties[k];
  const RobotRec& p = w.rob[e.partner];
  r.multibot = num::kTrue;
  r.mem[cell::multi] = 1;
  // The angle is kept relative to the robot's aim, so the tie turns with the robot.
  e.ang = AngleDiff(AngleTo(r.x, r.y, p.x, p.y), num::Finite(r.aim));
  // The present distance becomes the rest length, but at least 200: robots 150 apart are pushed
  // out to 200. A nonzero fixlen replaces it below and is not held to that minimum.
  e.restlen = std::max<int32_t>(num::ToLong(Distance(r, p)), 200);
  int16_t& fixang = r.mem[cell::fixang];
  if (fixang != kNoValue) {
    // Angle cells count in 1/200 radian, so 628 is 3.14, about half a turn, and 314 gives 1.57.
    // The clamped value is also written back to the cell.
    fixang = std::clamp<int16_t>(fixang, -628, 628);
    e.ang = static_cast<float>(fixang / 200.0);
  }
  if (r.mem[cell::fixlen] != 0) e.restlen = r.mem[cell::fixlen];
  // BendRobot skips ends without this mark, so the tie resists bending only from here on.
  e.angfixed = num::kTrue;
}

void BendTie(World& w, int n, int k, int16_t v) {
  if (!IsRobotSlot(n)) return;
  RobotRec& r = w.rob[n];
  if (TieInUse(r, k)) {
    const int16_t c = std::clamp<int16_t>(v, -100, 100);
    r.ties[k].bend = static_cast<float>(c / 100.0);
    // The partner's end gets the opposite sign: a v of 250 is cut to 100 and gives 1.0 here and
    // -1.0 there.
    if (const int q = MatchingEnd(w, n, k)) w.rob[r.ties[k].partner].ties[q].bend = static_cast<float>(-c / 100.0);
  }
  r.mem[cell::tieang] = 0;
}

void StretchTie(World& w, int n, int k, int16_t v) {
  if (!IsRobotSlot(n)) return;
  RobotRec& r = w.rob[n];
  if (TieInUse(r, k)) {
    const int16_t c = std::clamp<int16_t>(v, -100, 100);
    // The change lasts one spring pass, as SpringEnd adds shrink to the rest length and then
    // clears it. With a rest length of 300, a v of 50 makes that pass aim for 350. Both ends get
    // the same sign, so their springs agree.
    r.ties[k].shrink = c;
    if (const int q = MatchingEnd(w, n, k)) w.rob[r.ties[k].partner].ties[q].shrink = c;
  }
  r.mem[cell::tielen] = 0;
}

void TieMemWrite(World& w, int n) {
  if (!IsLiveRobot(w, n)) return;
  RobotRec& r = w.rob[n];
  const int16_t id = r.mem[cell::tienum];
  const int16_t loc = r.mem[cell::tieloc];
  // Only real memory cells are written here; a negative tieloc is left for TieActions.
  if (id == 0 || r.corpse != 0 || !(r.tiecount > 0) || loc < 1 || loc > kMemTop) return;
  for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k) {
    if (r.ties[k].port != id) continue;
    w.rob[r.ties[k].partner].mem[loc] = r.mem[cell::tieval];
    SetFlash(w, n, k, &TieEnd::memflash);
    // The request is cleared once a tie of the id has taken it, and the return limits it to the
    // first such tie. Without a match the three cells keep their values.
    r.mem[cell::tienum] = 0;
    r.mem[cell::tieval] = 0;
    r.mem[cell::tieloc] = 0;
    return;
  }
}

void ReadTieRefs(World& w, int n) {
  if (!IsLiveRobot(w, n)) return;
  RobotRec& r = w.rob[n];
  const int16_t id = r.mem[cell::readtie];
  if (id == 0 || !(r.tiecount > 0)) return;
  const double ca = std::cos(static_cast<double>(num::Finite(r.aim)));
  const double sa = std::sin(static_cast<double>(num::Finite(r.aim)));
  // There is no early exit, so with several ties of one id the last one's values stand. Without a
  // match the cells keep what they held before.
  for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k) {
    if (r.ties[k].port != id) continue;
    const RobotRec& p = w.rob[r.ties[k].partner];
    auto& m = r.mem;
    m[cell::trefnrg] = CappedRead(num::Finite(p.nrg));
    m[cell::trefage] = static_cast<int16_t>(p.age < 32000 ? std::max<int32_t>(p.age + 1, INT16_MIN) : 32000);
    m[cell::trefbody] = CappedRead(num::Finite(p.body));
    // Eight consecutive cells from trefup take cmdcounts 1 to 8, so both sides must keep the same
    // order.
    for (int c = 0; c < 8; ++c) m[cell::trefup + c] = p.cmdcounts[1 + c];
    const int16_t loc = m[cell::tmemloc];
    if (loc >= 1 && loc <= kMemTop) m[cell::tmemval] = p.mem[loc];
    m[cell::treffixed] = p.fixed != 0 ? 1 : 0;
    m[cell::trefaim] = num::ToShort(p.aim);
    m[cell::tpxpos] = p.mem[cell::xpos];
    m[cell::tpypos] = p.mem[cell::ypos];
    m[cell::tpownfwdv] = p.mem[cell::ownfwdv];
    m[cell::tpownbackv] = p.mem[cell::ownbackv];
    m[cell::tpownleftv] = p.mem[cell::ownleftv];
    m[cell::tpownrightv] = p.mem[cell::ownrightv];
    const double pvx = num::Finite(p.vx), pvy = num::Finite(p.vy);
    // The partner's velocity is turned into this robot's own directions and its own speed taken
    // off. At aim 0, a partner with vx 30 seen by a robot moving forward at 10 reads 20 here and
    // -20 in tpbackv.
    m[cell::tpfwdv] = num::ToShort(pvx * ca - pvy * sa - m[cell::ownfwdv]);
    m[cell::tpbackv] = Neg16(m[cell::tpfwdv]);
    m[cell::tprightv] = num::ToShort(pvx * sa + pvy * ca - m[cell::ownrightv]);
    m[cell::tpleftv] = Neg16(m[cell::tprightv]);
    m[cell::tpspeed] = p.mem[cell::vel];
    m[cell::tpbody] = num::ToShort(p.body);
    m[cell::tpshell] = num::ToShort(p.shell);
  }
}

void TieActions(World& w, int n) {
  if (!IsLiveRobot(w, n)) return;
  RobotRec& r = w.rob[n];
  auto& m = r.mem;

  // Sharing of stores within a multibot, and the organism's body.
  r.multibody = r.body;
  int count = 0;
  for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k) {
    // After the loop this is both the number of ends and the place of the last one, which tiepres
    // uses.
    count = k;
    const RobotRec& p = w.rob[r.ties[k].partner];
    // Outside a multibot nothing is shared and multibody stays the robot's own body; walls add
    // nothing to it.
    if (r.multibot == 0 || p.wall != 0) continue;
    using Share = void (*)(World&, int, int);
    // The order must match the four consecutive cells starting at sharenrg, since c indexes both.
    static constexpr Share kShares[] = {ShareNrg, ShareWaste, ShareShell, ShareSlime};
    for (int c = 0; c < 4; ++c) {
      if (m[cell::sharenrg + c] <= 0) continue;
      kShares[c](w, n, k);
      r.ties[k].shareflash = num::kTrue;
    }
    r.multibody += p.body;
  }
  // New ends are appended and removals keep the order, so the last end is the newest tie.
  m[cell::tiepres] = count > 0 ? r.ties[count].port : 0;
  for (int c = cell::sharenrg; c <= cell::shareslime; ++c) m[c] = 0;

  // Counted before deltie is obeyed, so ties cut below are still included until the next count.
  r.tiecount = static_cast<float>(count);
  m[cell::tiecount] = static_cast<int16_t>(count);
  // Losing the last tie ends the multibot. The return leaves the request cells below untouched.
  if (count == 0) {
    r.multibot = num::kFalse;
    m[cell::multi] = 0;
    return;
  }

  if (m[cell::deltie] != 0) {
    const int16_t id = m[cell::deltie];
    for (int k = 1; k <= kMaxTies && TieInUse(r, k);) {
      if (r.ties[k].port == id) {
        CutTieEnd(w, n, k);  // the next end has moved into place k
      } else {
        ++k;
      }
    }
    m[cell::deltie] = 0;
  }

  // These cells address ties by place, not by id, and the places are those left after the cuts
  // above.
  for (int k = 1; k <= kMaxTies; ++k) {
    const int16_t a = m[cell::tieang1 + k - 1];
    if (a != kNoValue && TieInUse(r, k)) r.ties[k].ang = static_cast<float>(a / 200.0);
  }
  for (int k = 1; k <= kMaxTies; ++k) {
    const int16_t len = m[cell::tielen1 + k - 1];
    // Lengths of 120 or less are ignored, which also lets 0 mean no request. The partner's end
    // gets the same length, or the two springs would pull toward different ones.
    if (len <= 120 || !TieInUse(r, k)) continue;
    r.ties[k].restlen = len;
    const int p = r.ties[k].partner;
    if (const int b = FindBackTie(w, p, n)) w.rob[p].ties[b].restlen = len;
  }

  const int16_t id = m[cell::tienum];
  if (id == 0) return;

  if (r.multibot == num::kTrue) {
    for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k) {
      if (r.ties[k].port != id) continue;
      int16_t& fa = m[cell::fixang];
      if (fa != kNoValue) {
        // A value past half a turn lands on the other side of it: 629 becomes -627, an angle of
        // -3.135. HardenTie clamps the same cell instead.
        if (fa > 628) fa = -627;
        if (fa < -628) fa = 627;
        r.ties[k].ang = static_cast<float>(fa / 200.0);
      }
      const int16_t fl = m[cell::fixlen];
      if (fl != 0) {
        r.ties[k].restlen = fl;
        const int p = r.ties[k].partner;
        if (const int b = FindBackTie(w, p, n)) w.rob[p].ties[b].restlen = fl;
      }
    }
  }
  // Reset for robots outside a multibot as well, so a request they could not use does not wait for
  // a later cycle.
  m[cell::fixang] = kNoValue;
  m[cell::fixlen] = 0;

  if (m[cell::tieang] != 0)
    for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k)
      if (r.ties[k].port == id) BendTie(w, n, k, m[cell::tieang]);
  if (m[cell::tielen] != 0)
    for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k)
      if (r.ties[k].port == id) StretchTie(w, n, k, m[cell::tielen]);

  const int16_t loc = m[cell::tieloc];
  // The whole negative range is consumed here: values other than -1, -3 and -4 move nothing, but
  // tieloc and tieval are still cleared.
  if (loc >= -1000 && loc <= -1) {
    const int16_t val = m[cell::tieval];
    if (val != 0) {
      if (loc == -1) EnergyThroughTies(w, n, id, val);
      if (loc == -3) VenomThroughTies(w, n, id, val);
      if (loc == -4) WasteThroughTies(w, n, id, val);
    }
    m[cell::tieloc] = 0;
    m[cell::tieval] = 0;
  }
}
