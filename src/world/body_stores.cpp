#include "world/body_stores.h"

#include <algorithm>
#include <cmath>

#include "common/mem_cells.h"
#include "common/numeric.h"
#include "common/robot_table.h"
#include "world/ties.h"
#include "world/world_state.h"

namespace {

constexpr float kStoreCap = 32000.0f;

// The record of the live robot in slot n, or null.
RobotRec* LiveRecord(World& w, int n) { return IsLiveRobot(w, n) ? &w.rob[n] : nullptr; }

// Energy a robot can spend: what it holds, none when it holds nothing.
float Spendable(const RobotRec& r) { return r.nrg > 0.0f ? r.nrg : 0.0f; }

// Shell and slime: grow for energy (a tenth of the growth as waste), shrink for free.
void MakeLayer(RobotRec& r, float& store, int cellno, float floor) {
  const float old = static_cast<float>(num::RoundEven(num::Finite(store)));
  float target = num::Finite(store) + static_cast<float>(r.mem[cellno]);
  if (target > kStoreCap) target = kStoreCap;
  if (target < floor) target = floor;
  float gain = target - old;
  if (gain < 0.0f) gain = 0.0f;

  // Growth is paid for in full: a robot short of energy grows only what it can pay.
  const float div = TieShare<float>(r);
  const float afford = Spendable(r) * div;
  if (gain > 0.0f && gain >= afford) {
    target -= gain - afford;
    if (target < 0.0f) target = 0.0f;
    gain = afford;
    r.nrg = std::min(r.nrg, 0.0f);  // all of it spent; a debt stays as it was
  } else {
    r.nrg -= gain / div;
  }
  r.waste += gain / 10.0f;
  store = target;
  r.mem[cellno] = 0;
}

// Venom and poison: a request up to the energy is stored whole, a larger one is cut
// to half the energy; a negative request gives the store up as waste.
void StoreChem(RobotRec& r, float& store, int reqcell, int readcell) {
  float v = static_cast<float>(r.mem[reqcell]);
  if (v > 0.0f && v > r.nrg) {
    // Half of what is held; with no energy nothing is stored (never a removal).
    v = static_cast<float>(num::RoundEven(Spendable(r) / 2.0f));
  }
  if (v <= 0.0f) {
    // Only what is held can be given up, and only that becomes waste.
    const float held = store > 0.0f ? store : 0.0f;
    const float given = std::min(-v, held);
    store -= given;
    if (store < 0.0f) store = 0.0f;
    r.waste += given / 100.0f;
  } else {
    store += v;
    r.nrg -= v;
    r.waste += v / 100.0f;
    if (store > kStoreCap) store = kStoreCap;
  }
  r.mem[readcell] = num::ToShort(store);
  r.mem[reqcell] = 0;
}

// One store split between robot n and the partner of its tie end k.
void ShareStore(World& w, int n, int k, float RobotRec::*field, int cellno) {
  RobotRec* me = LiveRecord(w, n);
  if (me == nullptr) return;
  int16_t pct = me->mem[cellno];
  if (pct >= 100) pct = 99;
  if (pct < 0) pct = 0;
  me->mem[cellno] = pct;

  if (k < 1 || k > kMaxTies) return;
  const int p = me->ties[k].partner;
  if (p == n) return;  // a tie to itself would count the store twice
  RobotRec* other = LiveRecord(w, p);
  if (other == nullptr) return;

  // The pair's sum is split as it stands: a debt (an energy below 0) is shared too,
  // so sharing never makes a store out of nothing.
  const float mine = num::Finite(me->*field);
  const float theirs = num::Finite(other->*field);
  const int64_t total = num::ToLong(static_cast<double>(theirs) + mine);
  const double toPartner = static_cast<double>(total) * (100 - pct) / 100.0;
  const double toMe = static_cast<double>(total) * pct / 100.0;
  other->*field = static_cast<float>(std::min(toPartner, static_cast<double>(kStoreCap)));
  me->*field = static_cast<float>(std::min(toMe, static_cast<double>(kStoreCap)));
}

}  // namespace

void MakeShell(World& w, int n) {
  RobotRec* r = LiveRecord(w, n);
  if (r == nullptr) return;
  MakeLayer(*r, r->shell, cell::mkshell, 1.0f);
}

void MakeSlime(World& w, int n) {
  RobotRec* r = LiveRecord(w, n);
  if (r == nullptr) return;
  MakeLayer(*r, r->slime, cell::mkslime, 0.0f);
}

void StoreBody(World& w, int n) {
  RobotRec* r = LiveRecord(w, n);
  if (r == nullptr) return;
  float v = std::min(static_cast<float>(r->mem[cell::strbody]), 100.0f);
  v = std::min(v, Spendable(*r));
  if (v > 0.0f) {
    r->nrg -= v;
    r->body = std::min(r->body + v / 10.0f, kStoreCap);
    r->radius = r->body / 800.0f;
  }
  r->mem[cell::strbody] = 0;
}

void FeedBody(World& w, int n) {
  RobotRec* r = LiveRecord(w, n);
  if (r == nullptr) return;
  float v = std::min(static_cast<float>(r->mem[cell::fdbody]), 100.0f);
  // A robot eats only the body it has: ten energy for each body point.
  const float edible = r->body > 0.0f ? r->body * 10.0f : 0.0f;
  if (v > 0.0f && edible > 0.0f) {
    if (v >= edible) {
      v = edible;
      r->body = 0.0f;
    } else {
      r->body -= v / 10.0f;
    }
    r->nrg = std::min(r->nrg + v, kStoreCap);
    r->radius = r->body / 800.0f;
  }
  r->mem[cell::fdbody] = 0;
}

void StoreVenom(World& w, int n) {
  RobotRec* r = LiveRecord(w, n);
  if (r == nullptr) return;
  StoreChem(*r, r->venom, cell::strvenom, cell::venom);
}

void StorePoison(World& w, int n) {
  RobotRec* r = LiveRecord(w, n);
  if (r == nullptr) return;
  StoreChem(*r, r->poison, cell::strpoison, cell::poison);
}

void ShareNrg(World& w, int n, int k) { ShareStore(w, n, k, &RobotRec::nrg, cell::sharenrg); }
void ShareWaste(World& w, int n, int k) { ShareStore(w, n, k, &RobotRec::waste, cell::sharewaste); }
void ShareShell(World& w, int n, int k) { ShareStore(w, n, k, &RobotRec::shell, cell::shareshell); }
void ShareSlime(World& w, int n, int k) { ShareStore(w, n, k, &RobotRec::slime, cell::shareslime); }
