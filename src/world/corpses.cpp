#include "world/corpses.h"

#include <cmath>

#include "common/numeric.h"
#include "world/shots.h"
#include "world/world_state.h"

namespace {
// The least mass a robot may have; motion and tie springs divide by it.
constexpr float kMinMass = 0.6f;
}  // namespace

void DecayCorpse(World& w, int n) {
  if (n < 1 || n > kMaxRobs) return;
  RobotRec& r = w.rob[n];
  if (r.inuse == 0 || r.corpse == 0) return;

  // A corpse is skipped by the steps that keep mass in range, so keep it here.
  if (!(r.mass >= kMinMass)) r.mass = kMinMass;

  const SettRec& s = w.CurSett;
  const int32_t count = static_cast<int32_t>(r.decaycount) + 1;
  if (count < s.DecayEvery) {
    r.decaycount = static_cast<int16_t>(count);
    return;
  }
  r.decaycount = 0;

  const float amount = num::Finite(s.DecayAmount);
  if (s.DecayKind == 2 || s.DecayKind == 3) {
    w.Index.SetAim(n, 2.0f * w.rng.Next() * 3.141f);
    r.aimx = std::cos(r.aim);
    r.aimy = std::sin(r.aim);
    // The shot costs the corpse nothing; LaunchShot takes its energy from multibody.
    LaunchShot(w, n, s.DecayKind == 2 ? -4 : -2, num::ToLong(amount), 1.0f);
  }
  r.body -= amount / 10.0f;
  r.radius = r.body / 800.0f;
  if (r.body < 1.0f) r.dead = num::kTrue;
}
