#include "control/lineage.h"

#include <algorithm>

#include "world/world_state.h"

namespace {

int LastSlot(const World& w) { return std::clamp<int>(w.TopSlot, 0, kMaxRobs); }

int32_t CentreX(const RobotRec& r) { return static_cast<int32_t>(std::clamp<int64_t>(int64_t{r.x} + 60, INT32_MIN, INT32_MAX)); }
int32_t CentreY(const RobotRec& r) { return static_cast<int32_t>(std::clamp<int64_t>(int64_t{r.y} + 60, INT32_MIN, INT32_MAX)); }

int32_t Midpoint(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) / 2); }

void AddLink(const RobotRec& child, const RobotRec& parent, std::vector<FamilyLine>& lines) {
  const int32_t cx = CentreX(child), cy = CentreY(child);
  const int32_t px = CentreX(parent), py = CentreY(parent);
  const int32_t mx = Midpoint(cx, px), my = Midpoint(cy, py);
  const bool swap = child.serial < parent.serial;
  lines.push_back({cx, cy, mx, my, swap ? kFamilyGrey : kFamilyWhite});
  lines.push_back({mx, my, px, py, swap ? kFamilyWhite : kFamilyGrey});
}

// In a sound world every robot is the child of at most one robot, so a walk visits
// each slot at most once. Shared or looping serials (a damaged file) could make the
// deep family-tree walk grow without bound; the budget stops it there.
struct Walk {
  int budget;
  std::vector<FamilyLine>* lines;
};

double Score(World& w, int16_t r, int16_t reclev, int16_t maxrec, int16_t tipo, Walk& walk) {
  double sum = 0;
  const int32_t serial = w.rob[r].serial;
  for (int i = 1; i <= LastSlot(w); ++i) {
    RobotRec& c = w.rob[i];
    if (c.inuse == 0 || c.parentserial != serial) continue;
    if (walk.budget <= 0) break;
    --walk.budget;
    if (reclev < maxrec)
      sum += Score(w, static_cast<int16_t>(i), static_cast<int16_t>(reclev + 1), maxrec, tipo, walk);
    sum += InvestedEnergy(w, i);
    if (tipo == 1) c.highlighted = -1;
    if (tipo == 3 && walk.lines != nullptr) AddLink(c, w.rob[r], *walk.lines);
  }
  if (tipo == 1) w.host.field->DrawAllRobs();
  return sum;
}

int16_t Discendenti(World& w, int16_t t, int16_t& disce) {
  if (disce >= 1000) return 0;
  const int32_t a = w.rob[t].serial;
  int32_t sum = 0;
  for (int32_t n = w.RobList.firstrob(); n != list::last && n >= 0 && n < list::last; n = w.RobList.nextnode(n)) {
    const int16_t c = w.RobList.robn(n);
    if (c < 1 || c > kMaxRobs || w.rob[c].parentserial != a) continue;
    // Saturated: a wrapped counter would restart the descent.
    if (disce < INT16_MAX) ++disce;
    sum = std::min<int32_t>(sum + Discendenti(w, c, disce) + 1, INT16_MAX);
  }
  return static_cast<int16_t>(sum);
}

}  // namespace

int Parent(const World& w, int r) {
  if (r < 1 || r > kMaxRobs) return 0;
  const int32_t ps = w.rob[r].parentserial;
  for (int i = 1; i <= LastSlot(w); ++i)
    if (w.rob[i].inuse != 0 && w.rob[i].serial == ps) return i;
  return 0;
}

double InvestedEnergy(const World& /*w*/, int /*r*/) { return 1.0; }

double score(World& w, int16_t r, int16_t reclev, int16_t& maxrec, int16_t& tipo,
             std::vector<FamilyLine>* lines) {
  if (r < 1 || r > kMaxRobs) return 0;
  if (tipo == 2) {
    // The tree is drawn once for the whole walk: nested calls would draw the same one.
    std::vector<FamilyLine> tree = DrawFamilyTree(w, r);
    if (lines != nullptr) lines->insert(lines->end(), tree.begin(), tree.end());
  }
  Walk walk{LastSlot(w), lines};
  return Score(w, r, reclev, maxrec, tipo == 2 ? int16_t{0} : tipo, walk);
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

int16_t discendenti(World& w, int16_t t, int16_t& disce) {
  if (t < 1 || t > kMaxRobs) return 0;
  return Discendenti(w, t, disce);
}

std::vector<FamilyLine> DrawFamilyTree(World& w, int16_t r) {
  std::vector<FamilyLine> lines;
  if (r < 1 || r > kMaxRobs) return lines;
  // Looping parent links (a damaged file) would climb forever; a true chain of
  // ancestors is never longer than the slots in use.
  int a = Parent(w, r);
  for (int steps = 0; a > 0 && steps < LastSlot(w); ++steps) {
    r = static_cast<int16_t>(a);
    a = Parent(w, r);
  }
  int16_t maxrec = 1000, tipo = 3;
  score(w, r, 1, maxrec, tipo, &lines);
  return lines;
}
