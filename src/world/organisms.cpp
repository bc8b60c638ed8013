/*
 * Finds the robots joined by ties, directly or through one another, and moves, highlights or
 * removes them as one group. ListOrganism runs the search on a zero-terminated list, OrganismOf
 * seeds it with one robot, and the other functions walk the returned copy up to its first 0. A
 * number that is no robot slot gives an empty list, so no robot is touched.
 */
#include "world/organisms.h"

#include <algorithm>

#include "common/numeric.h"
#include "common/robot_table.h"
#include "world/robot_removal.h"
#include "world/ties.h"
#include "world/world_state.h"

namespace {

int Sign(int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

void ListOrganism(World& w, OrgList& members) {
  members[kMaxOrgMembers] = 0;
  int used = 0;
  while (used < kMaxOrgMembers && members[used] != 0) ++used;
  // The list is also the search queue: with 1 tied to 2 and 2 to 3, {1} grows to {1, 2}, then {1,
  // 2, 3}.
  for (int i = 0; i < kMaxOrgMembers && IsRobotSlot(members[i]); ++i) {
    const RobotRec& a = w.rob[members[i]];
    for (int k = 1; k <= kMaxTies && TieInUse(a, k); ++k) {
      const int16_t s = a.ties[k].partner;
      if (std::find(members.begin(), members.begin() + used, s) != members.begin() + used) continue;
      if (used >= kMaxOrgMembers) continue;  // full: the rest are left out
      members[used++] = s;
    }
  }
}

OrgList OrganismOf(World& w, int n) {
  OrgList members{};
  if (!IsRobotSlot(n)) return members;
  members[0] = static_cast<int16_t>(n);
  ListOrganism(w, members);
  return members;
}

void MoveOrganism(World& w, int n, int32_t x, int32_t y) {
  const OrgList members = OrganismOf(w, n);
  if (members[0] == 0) return;
  // The member nearest to the point; on equal distances the later one.
  int nearest = members[0];
  double best = 1e12;
  for (int i = 0; i < kMaxOrgMembers && members[i] != 0; ++i) {
    const RobotRec& m = w.rob[members[i]];
    const double dx = static_cast<double>(m.x) - x, dy = static_cast<double>(m.y) - y;
    const double d = dx * dx + dy * dy;
    if (d <= best) {
      best = d;
      nearest = members[i];
    }
  }
  // Fixed before the loop, because the nearest robot moves in it too.
  const int64_t dx = static_cast<int64_t>(x) - w.rob[nearest].x;
  const int64_t dy = static_cast<int64_t>(y) - w.rob[nearest].y;
  for (int i = 0; i < kMaxOrgMembers && members[i] != 0; ++i) {
    const RobotRec& m = w.rob[members[i]];
    // Each axis stops one unit short: from x 100 to 150, dx is 50 and every member shifts by 49.
    // Move does not reorder the x-index.
    w.Index.Move(members[i], num::SatCoord(m.x + dx - Sign(dx)), num::SatCoord(m.y + dy - Sign(dy)));
  }
}

void SelectOrganism(World& w, int n) {
  const OrgList members = OrganismOf(w, n);
  for (int i = 0; i < kMaxOrgMembers && members[i] != 0; ++i) w.rob[members[i]].highlighted = num::kTrue;
}

void RemoveOrganism(World& w, int n) {
  const OrgList members = OrganismOf(w, n);
  // Saved so that a value already set by the caller survives.
  const int16_t before = w.NoDeathBurst;
  w.NoDeathBurst = num::kTrue;
  for (int i = 0; i < kMaxOrgMembers && members[i] != 0; ++i) RemoveRobot(w, members[i]);
  w.NoDeathBurst = before;
}
