#include "world/shot_effects.h"

#include <algorithm>
#include <cmath>

#include "common/mem_cells.h"
#include "common/numeric.h"
#include "common/rng.h"
#include "common/robot_table.h"
#include "world/shots.h"
#include "world/world_state.h"

namespace {

constexpr int16_t kEnergy = -2;
constexpr int16_t kWaste = -4;
constexpr int16_t kPoison = -5;
constexpr float kStoreCap = 32000.0f;
constexpr int kGeneCutCell = 340;  // never written by a shot

// What a hit needs from its shot, taken before the effect can reuse the slot.
struct Hit {
  int32_t x, y;
  int16_t vx, vy;
  int16_t shooter;
  int16_t shottype;
  int16_t shotval;
  int16_t hitloc, hitval;
  float shotnrg, range;
  bool sameSpecies;  // only when asked for
};

// Copies shot s and ends it. False when t or s is not a slot. Whether the shot
// comes from t's species is worked out only for the effects that ask.
bool TakeHit(World& w, int t, int s, Hit& h, bool species = false) {
  if (!IsRobotSlot(t) || s < 1 || s >= static_cast<int>(w.Shots.size())) return false;
  const ShotRec& sh = w.Shots[s];
  h.x = sh.x;
  h.y = sh.y;
  h.vx = sh.vx;
  h.vy = sh.vy;
  h.shooter = sh.shooter;
  h.shottype = sh.shottype;
  h.shotval = sh.shotval;
  h.hitloc = sh.hitloc;
  h.hitval = sh.hitval;
  h.shotnrg = sh.shotnrg;
  h.range = sh.range;
  h.sameSpecies = species && sh.fromspecies == w.rob[t].specfile;
  EndShot(w, s);
  return true;
}

// The carried value scaled by the part of its energy the shot still has.
int32_t HitAmount(const Hit& h) {
  if (!(h.range > 0) || !std::isfinite(h.range)) return 0;
  return num::ToLong(static_cast<double>(h.shotnrg) / h.range * h.shotval);
}

// What an energy-taking hit takes: the hit amount, or the fixed exchange.
int32_t ExchangeAmount(const World& w, const Hit& h) {
  return w.CurSett.ExchangeIsProp != 0 ? HitAmount(h) : w.CurSett.ExchangeFixed;
}

// A shot sent back by target t from where the incoming one is: toward the shooter,
// carried along by the target's own motion.
void Respond(World& w, int t, const Hit& h, int16_t type, int32_t value, int32_t colour) {
  const RobotRec& r = w.rob[t];
  const double tvx = num::Finite(static_cast<double>(r.vx));
  const double tvy = num::Finite(static_cast<double>(r.vy));
  const int32_t vx = num::ToLong(tvx + (h.vx - tvx) / -2.0);
  const int32_t vy = num::ToLong(tvy + (h.vy - tvy) / -2.0);
  SpawnShot(w, h.x, h.y, vx, vy, type, t, value, h.range, colour);
}

// A kill for the robot in the shooter's slot; a corpse hit is not one.
void CreditKill(World& w, int t, const Hit& h) {
  if (w.rob[t].corpse != 0 || !IsRobotSlot(h.shooter)) return;
  RobotRec& k = w.rob[h.shooter];
  if (k.inuse == 0) return;
  if (k.killcount < INT32_MAX) ++k.killcount;
  k.mem[cell::kills] = static_cast<int16_t>(static_cast<uint16_t>(k.killcount & 0xFFFF));
}

void FollowBody(RobotRec& r) { r.radius = r.body / 800.0f; }

// A cell named by a shot or a robot, kept in 1..1000; 0 or below draws one.
int16_t TargetCell(World& w, int loc) {
  if (loc <= 0) return static_cast<int16_t>(Random(w.rng, 1, kMemTop));
  return static_cast<int16_t>(std::min(loc, kMemTop));
}

// The target's poison spent on repelling a shot, the rest of the work as waste.
void SpendPoison(RobotRec& r, double amount) {
  r.poison = static_cast<float>(std::max(0.0, r.poison - 0.9 * amount));
  r.mem[cell::poison] = num::ToDna(r.poison);
  r.waste = static_cast<float>(r.waste + 0.1 * amount);
}

}  // namespace

void FeedShotHit(World& w, int t, int s) {
  Hit h;
  if (!TakeHit(w, t, s, h)) return;
  RobotRec& r = w.rob[t];
  int32_t a = ExchangeAmount(w, h);
  if (r.corpse != 0)
    a = num::ToLong(a * 0.5);
  else if (r.nrg < a)
    a = num::ToLong(r.nrg);
  if (a >= r.poison) {
    Respond(w, t, h, kEnergy, a, kShotWhite);
    r.nrg = static_cast<float>(r.nrg - 0.9 * a);
    r.body = static_cast<float>(r.body - 0.01 * a);
    FollowBody(r);
  } else {
    Respond(w, t, h, kPoison, a, kShotYellow);
    r.waste = static_cast<float>(r.waste + 0.1 * a);
    r.poison = static_cast<float>(std::max(0.0, r.poison - 0.9 * a));
    r.mem[cell::poison] = num::ToDna(r.poison);
  }
  if (r.body < 0 || r.nrg < 0) CreditKill(w, t, h);
}

void EnergyShotHit(World& w, int t, int s) {
  Hit h;
  if (!TakeHit(w, t, s, h)) return;
  RobotRec& r = w.rob[t];
  if (r.corpse != 0) return;
  const int32_t a = HitAmount(h);
  r.nrg = std::min(static_cast<float>(r.nrg + 0.8 * a), kStoreCap);
  r.body = std::min(static_cast<float>(r.body + 0.019 * a), kStoreCap);
  r.waste = static_cast<float>(r.waste + 0.001 * a);
  FollowBody(r);
}

void VenomShotHit(World& w, int t, int s) {
  Hit h;
  if (!TakeHit(w, t, s, h, true)) return;
  RobotRec& r = w.rob[t];
  int32_t a = HitAmount(h);
  if (h.hitloc == kGeneCutCell || a < 1) return;

  if (h.sameSpecies) {
    r.venom = std::min(static_cast<float>(r.venom + a), kStoreCap);
    r.mem[cell::venom] = num::ToDna(r.venom);
    return;
  }
  // The shell takes 20 venom per point before any reaches the robot.
  const double shell = num::Finite(static_cast<double>(r.shell));
  if (20.0 * shell > a) {
    r.shell = static_cast<float>(shell - a / 20.0);
    return;
  }
  r.shell = 0;
  a = num::ToLong(a - 20.0 * shell);
  if (a < 1) return;
  r.paralyzed = num::kTrue;
  r.paraleft = std::min(static_cast<float>(r.paraleft + a), kStoreCap);
  r.paraloc = TargetCell(w, h.hitloc == kMemTop ? kMemTop - 1 : h.hitloc);
  r.paraval = h.hitval;
}

void WasteShotHit(World& w, int t, int s) {
  Hit h;
  if (!TakeHit(w, t, s, h)) return;
  RobotRec& r = w.rob[t];
  r.waste = static_cast<float>(r.waste + HitAmount(h));
}

void PoisonShotHit(World& w, int t, int s) {
  Hit h;
  if (!TakeHit(w, t, s, h, true)) return;
  RobotRec& r = w.rob[t];
  if (!h.sameSpecies) {
    r.poisoned = num::kTrue;
    r.poisleft = std::min(static_cast<float>(r.poisleft + HitAmount(h)), kStoreCap);
    r.poisonloc = TargetCell(w, h.hitloc);
  } else {
    r.poison = std::min(static_cast<float>(r.poison + h.shotval), kStoreCap);
    r.mem[cell::poison] = num::ToDna(r.poison);
  }
}

void BodyShotHit(World& w, int t, int s) {
  Hit h;
  if (!TakeHit(w, t, s, h)) return;
  RobotRec& r = w.rob[t];
  int64_t a = ExchangeAmount(w, h);

  // The shell takes 20 per point first.
  const double shell = num::Finite(static_cast<double>(r.shell));
  const int64_t shellPts = num::RoundClamp(shell, INT32_MIN, INT32_MAX);
  const bool stopped = a < num::RoundClamp(20.0 * shell, INT32_MIN, INT32_MAX);
  r.shell = static_cast<float>(std::max(0.0, shell - a / 20.0));
  if (stopped) return;
  a -= 20 * shellPts;
  if (a <= 0) return;

  if (r.corpse != 0) {
    a = std::min<int64_t>(4 * a, num::RoundClamp(10.0 * r.body, INT32_MIN, INT32_MAX));
    r.body = static_cast<float>(r.body - a / 10.0);
  } else {
    double nrg = num::Finite(r.nrg - 0.2 * a);
    double body = num::Finite(r.body - 0.08 * a);
    // What the robot could not pay from one store is taken from the other.
    double d = 0;
    if (nrg < 0) {
      d = num::RoundEven(-nrg);
      nrg = 0;
    }
    if (body < 0) {
      d = num::RoundEven(-10.0 * body + d);
      body = 0;
    }
    if (d > 0) {
      if (d < nrg) {
        nrg -= d;
        d = 0;
      } else if (nrg > 0 && nrg < d) {
        d = num::RoundEven(d - nrg);
        nrg = 0;
      }
    }
    if (body > 0 && d < 10.0 * body) {
      body -= d;
      d = 0;
    } else if (body > 0 && d > 10.0 * body) {
      d = num::RoundEven(d - body);
      body = 0;
    }
    if (d > 0) a -= static_cast<int64_t>(d);
    r.nrg = static_cast<float>(nrg);
    r.body = static_cast<float>(body);
  }
  FollowBody(r);
  if (r.body < 0 || r.nrg < 0) {
    r.dead = num::kTrue;
    CreditKill(w, t, h);
  }
  Respond(w, t, h, kEnergy, static_cast<int32_t>(std::clamp<int64_t>(a, INT32_MIN, INT32_MAX)), kShotWhite);
}

void MemoryShotHit(World& w, int t, int s) {
  Hit h;
  if (!TakeHit(w, t, s, h)) return;
  const int cellno = h.shottype;
  if (cellno < 1 || cellno > kMemTop || cellno == kGeneCutCell) return;
  RobotRec& r = w.rob[t];
  int16_t value = h.shotval;
  if (cellno == cell::fdbody || cellno == cell::strbody || cellno == cell::strvenom) value = 100;
  if (cellno == cell::strpoison && value > 100) value = 100;

  const double strength = h.shotnrg / 2.0;
  if (strength > r.poison) {
    r.SetMem(cellno, value);
    return;
  }
  // Enough poison repels the shot straight back.
  SpawnShot(w, h.x, h.y, -static_cast<int32_t>(h.vx), -static_cast<int32_t>(h.vy), kPoison, t,
            num::ToLong(strength), h.range, kShotYellow);
  SpendPoison(r, strength);
}

void DumpWaste(World& w, int n) {
  if (!IsRobotSlot(n)) return;
  RobotRec& r = w.rob[n];
  int32_t amount = r.waste < 200 ? num::ToLong(r.waste) : 200;
  if (r.waste > 32000) {
    r.waste = 31500;
    amount = 500;
  }
  r.waste = static_cast<float>(r.waste - amount);
  r.nrg = static_cast<float>(r.nrg - ShotChemCost(w, n));
  LaunchShot(w, n, kWaste, amount, 1.0f);
  r.pwaste = static_cast<float>(r.pwaste + amount / 1000.0);
}

void DeathPoff(World& w, int n) {
  if (!IsRobotSlot(n)) return;
  const RobotRec& r = w.rob[n];
  const double rvx = num::Finite(static_cast<double>(r.vx));
  const double rvy = num::Finite(static_cast<double>(r.vy));
  for (int i = 1; i <= 20; ++i) {
    const double angle = 32.0 * i / 100.0;
    const int32_t speed = Random(w.rng, 3, 4);
    const int32_t vx = num::ToLong(num::RoundEven(speed * std::cos(angle)) + rvx);
    const int32_t vy = num::ToLong(num::RoundEven(-speed * std::sin(angle)) + rvy);
    const int32_t px = Random(w.rng, r.x, static_cast<double>(r.x) + 120);
    const int32_t py = Random(w.rng, r.y, static_cast<double>(r.y) + 120);
    const int32_t colour = Random(w.rng, 1, 2) == 2 ? PaleColor(r.robcol) : r.robcol;
    SpawnShot(w, px, py, vx, vy, kEnergy, 0, 0, 240.0f, colour);
  }
}

int32_t PaleColor(int32_t colour) {
  const uint32_t c = static_cast<uint32_t>(colour);
  int32_t out = 0;
  for (int k = 0; k < 3; ++k) {
    const int v = static_cast<int>((c >> (8 * k)) & 0xFF);
    const int pale = static_cast<int>(num::RoundEven((255 - v) / 2.0 + v));
    out |= pale << (8 * k);
  }
  return out;
}
