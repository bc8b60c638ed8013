#include "control/lineage.h"

#include <algorithm>

#include "common/world.h"

namespace {

int LastSlot(const World& w) { return std::clamp<int>(w.TopSlot, 0, kMaxRobs); }

}  // namespace

int Parent(const World& w, int r) {
  if (r < 1 || r > kMaxRobs) return 0;
  const int32_t ps = w.rob[r].parentserial;
  for (int i = 1; i <= LastSlot(w); ++i)
    if (w.rob[i].inuse != 0 && w.rob[i].serial == ps) return i;
  return 0;
}

double InvestedEnergy(const World& /*w*/, int /*r*/) { return 1.0; }

double score(World& w, int16_t r, int16_t reclev, int16_t& maxrec, int16_t& tipo) {
  if (r < 1 || r > kMaxRobs) return 0;
  // later: tipo 2 draws the family tree first, and tipo 3 draws the parent-child lines.
  double sum = 0;
  const int32_t serial = w.rob[r].serial;
  for (int i = 1; i <= LastSlot(w); ++i) {
    RobotRec& c = w.rob[i];
    if (c.inuse == 0 || c.parentserial != serial) continue;
    // A robot that is its own ancestor (a damaged file) must not recurse forever: the
    // depth limit stops it, since reclev only grows.
    if (reclev < maxrec) sum += score(w, static_cast<int16_t>(i), static_cast<int16_t>(reclev + 1), maxrec, tipo);
    sum += InvestedEnergy(w, i);
    if (tipo == 1) c.highlighted = -1;
  }
  if (tipo == 1) w.host->DrawAllRobs();
  return sum;
}

int16_t fittest(World& w) {
  double best = 0;
  int16_t result = 0;
  int16_t maxrec = 2, tipo = 0;
  for (int i = 1; i <= LastSlot(w); ++i) {
    const RobotRec& r = w.rob[i];
    if (r.inuse == 0 || r.isveg != 0) continue;
    const double s = score(w, static_cast<int16_t>(i), 1, maxrec, tipo);
    if (s >= best) {
      result = static_cast<int16_t>(i);
      best = s;
    }
  }
  return result;
}
