#include "world/vegetables.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/mem_cells.h"
#include "common/numeric.h"
#include "common/rng.h"
#include "common/stored_paths.h"
#include "world/robot_from_file.h"
#include "world/robot_removal.h"
#include "world/world_state.h"

namespace {

constexpr float kStoreCap = 32000.0f;
constexpr int kVegSearchSpecies = 41;  // the first vegetable species is sought among 0..40
constexpr int16_t kNoRequest = 32000;  // an angle cell that asks for nothing

}  // namespace

void RegrowVegs(World& w) {
  const SettRec& s = w.CurSett;
  w.RepopCount += 1;
  if (w.RepopCount < s.RegrowWait) return;
  for (int i = 0; i < s.RegrowCount; ++i) {
    if (!w.Active) continue;  // a paused run grows nothing
    const int32_t x = Random(w.rng, 0, s.FieldW);
    const int32_t y = Random(w.rng, 0, s.FieldH);
    int16_t species = -1;
    AddSpeciesRobot(w, species, static_cast<float>(x), static_cast<float>(y));
    // Counted whether or not a robot came of it, so one pass cannot regrow forever.
    if (w.VegCount < INT16_MAX) w.VegCount += 1;
  }
  // With no wait every call regrows; the count is then kept from running away.
  if (s.RegrowWait <= 0) {
    w.RepopCount = 0;
  } else {
    w.RepopCount -= s.RegrowWait;
  }
}

void LightFeedVegs(World& w, int16_t amount) {
  const SettRec& s = w.CurSett;
  if (w.DayNightCount < INT32_MAX) w.DayNightCount += 1;
  if (w.DayNightCount > s.DayLength && s.DayCycleOn != 0) {
    w.Daytime = !w.Daytime;
    w.DayNightCount = 0;
    w.host.field->ShowDayNight(w.Daytime);
  }
  const double light = w.Daytime ? 1.0 : 0.0;
  if (!w.Daytime && s.DayCycleOn == num::kTrue) return;

  for (int32_t nd = w.RobList.firstnode(); nd != list::last; nd = w.RobList.nextnode(nd)) {
    RobotRec& r = w.rob[w.RobList.robn(nd)];
    if (r.inuse == 0 || r.isveg == 0 || !(r.nrg > 0.0f)) continue;
    int16_t d = amount;
    if (s.PondActive != 0) {
      // Depth bands of 2000 units, the first one centred on the surface.
      double e = num::RoundEven(static_cast<double>(r.y) / 2000.0 + 1.0);
      if (e < 1.0) e = 1.0;
      d = num::ToShort(s.LightLevel / std::pow(e, static_cast<double>(s.LightGradient)) * light + 1.0);
    }
    if (d < 0) d = 0;
    r.nrg = std::min(r.nrg + d, kStoreCap);
    r.body = std::min(r.body + d / 10.0f, kStoreCap);
    r.radius = r.body / 800.0f;
  }
}

void VegDigestWaste(World& w, int n) {
  if (n < 1 || n > kMaxRobs) return;
  RobotRec& r = w.rob[n];
  if (r.inuse == 0 || !(r.waste > 0.0f)) return;
  const float half = r.waste / 2.0f;
  if (half + r.nrg >= kStoreCap) return;
  r.nrg += half;
  r.waste -= half;
}

void CullLonelyVegs(World& w, int32_t distance) {
  if (distance < 0) return;
  const double range = distance;
  const double r2 = num::RoundEven(range * range);
  list& l = w.RobList;

  int32_t nd = l.firstorder();
  while (nd != list::last) {
    // Taken before a removal unlinks this node.
    const int32_t next = l.nextorder(nd);
    const int v = l.robn(nd);
    const RobotRec& veg = w.rob[v];
    if (veg.inuse != 0 && veg.isveg != 0) {
      const float vx = l.xpos(nd);
      int64_t best = 100000000;
      auto consider = [&](int32_t m) {
        const RobotRec& o = w.rob[l.robn(m)];
        if (o.inuse == 0 || o.isveg != 0) return;
        const int64_t dx = static_cast<int64_t>(o.x) - veg.x;
        const int64_t dy = static_cast<int64_t>(o.y) - veg.y;
        best = std::min(best, dx * dx + dy * dy);
      };
      for (int32_t m = l.nextorder(nd); m != list::last && std::fabs(l.xpos(m) - vx) < range;
           m = l.nextorder(m)) {
        consider(m);
      }
      for (int32_t m = l.prevorder(nd); m != list::head && std::fabs(l.xpos(m) - vx) < range;
           m = l.prevorder(m)) {
        consider(m);
      }
      if (r2 < static_cast<double>(best)) RemoveRobot(w, v);
    }
    nd = next;
  }
}

int16_t AddSpeciesRobot(World& w, int16_t& n, float x, float y, bool freshFile) {
  SettRec& s = w.CurSett;
  if (n == -1) {
    for (int i = 0; i < kVegSearchSpecies; ++i) {
      if (s.Species[i].IsVeg != 0) {
        n = static_cast<int16_t>(i);
        break;
      }
    }
    if (n == -1) return 0;
  }
  if (n < 0 || n >= kSpeciesSlots) return 0;
  const SpeciesRec& sp = s.Species[n];
  if (sp.dnafile.empty()) return 0;

  std::string dir = sp.dnadir;
  MakeAbsPath(w.MainDir, dir);
  std::string path = dir + "\\" + sp.dnafile;
  const int t = freshFile ? RobotFromFile(w, path) : RobotFromSpeciesFile(w, path);
  if (t < 1 || t > kMaxRobs) return 0;  // unreadable file, or no free slot

  RobotRec& r = w.rob[t];
  r.isveg = sp.IsVeg;
  r.fixed = sp.Blocked;
  r.corpse = 0;
  r.dead = 0;
  r.body = 1000.0f;
  r.radius = r.body / 800.0f;
  // Never 0: motion divides by it before the first update sets it.
  r.mass = 1.0f + r.body / 10000.0f + r.shell / 200.0f;
  r.mutcount = 0;
  r.newmuts = 0;
  r.generation = 0;
  r.sons = 0;
  r.parentserial = 0;
  w.Index.SetAim(t, w.rng.Next());
  r.aimx = std::cos(r.aim);
  r.aimy = std::sin(r.aim);

  // A clean memory, except the DNA's own command counts (copies of cmdcounts),
  // which the DNA reads and which only change with the DNA.
  r.mem.fill(0);
  for (int i = 1; i <= 11; ++i) r.mem[cell::myup - 1 + i] = r.cmdcounts[i];
  r.mem[cell::setaim] = kNoRequest;
  r.mem[cell::fixang] = kNoRequest;
  r.mem[cell::tieang1] = kNoRequest;
  r.mem[cell::tieang2] = kNoRequest;
  r.mem[cell::tieang3] = kNoRequest;
  r.mem[cell::tieang4] = kNoRequest;
  if (sp.Blocked != 0) r.mem[cell::fixpos] = 1;

  if (r.shape == 0) r.shape = static_cast<int16_t>(num::FloorDna(3.0 * w.rng.Next() + 3.0));

  w.Index.Move(t, num::ToCoord(num::Finite(x)), num::ToCoord(num::Finite(y)));
  r.nrg = sp.StartNrg;
  for (int i = 0; i < kMutRates; ++i) r.mutrates[i] = sp.Rates[i];
  r.MutEnabled = sp.MutEnabled;
  for (int i = 1; i < kSkinSlots; ++i) r.Skin[i] = sp.Skin[i];
  r.robcol = sp.SpecColor;

  w.RobList.addrobot(static_cast<int16_t>(t), r.x);
  return static_cast<int16_t>(t);
}
