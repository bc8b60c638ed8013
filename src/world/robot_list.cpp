/*
 * Keeps the robots in two linked chains over one node table, where a robot's node index is its
 * slot number. The main chain holds insertion order and the x chain ascending x, so neighbour
 * searches can stop early. Two sentinels close both chains, which spares linking and unlinking any
 * end cases. A robot enters through the adding methods, is re-sorted by stay after it moves, and
 * leaves through delrobot.
 */
#include "world/robot_list.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/numeric.h"

// The sentinels' outer links point back to themselves, so stepping past either end stays there.
void list::deleteall() {
  for (auto& n : nodes_) n = node{};
  node& h = nodes_[head];
  node& l = nodes_[last];
  h.robn = 0;
  h.xpos = -10000;
  l.robn = 0;
  l.xpos = kEndX;
  h.pn = h.orn = last;
  h.pp = h.orp = head;
  l.pp = l.orp = head;
  l.pn = l.orn = last;
  h.linked = l.linked = true;
  count_ = 0;
  ForgetRecent();
}

void list::unlinkOrder(int32_t n) {
  node& a = nodes_[n];
  nodes_[a.orp].orn = a.orn;
  nodes_[a.orn].orp = a.orp;
}

void list::insertOrderBefore(int32_t n, int32_t m) {
  node& a = nodes_[n];
  a.orn = m;
  a.orp = nodes_[m].orp;
  nodes_[a.orp].orn = n;
  nodes_[m].orp = n;
}

void list::insertOrderAfter(int32_t n, int32_t m) {
  node& a = nodes_[n];
  a.orp = m;
  a.orn = nodes_[m].orn;
  nodes_[a.orn].orp = n;
  nodes_[m].orn = n;
}

int32_t list::addrobot(int16_t ind, int32_t xpos) { return addrobot(ind, xpos, head); }

int32_t list::addrobot(int16_t ind, int32_t xpos, int32_t from) {
  if (ind < 1 || ind > kMaxRobs) return last;
  const int32_t n = ind;
  // Unlinking first keeps a slot from standing in a chain twice or being counted twice; it then
  // rejoins at the main chain's end.
  if (nodes_[n].linked) delrobot(n);
  if (from < 0 || from >= head || from == n || !nodes_[from].linked) from = head;
  node& a = nodes_[n];
  a.robn = ind;
  a.xpos = static_cast<float>(xpos);
  a.linked = true;
  // main chain: append before last
  a.pn = last;
  a.pp = nodes_[last].pp;
  nodes_[a.pp].pn = n;
  nodes_[last].pp = n;
  // x chain: before the first node whose xpos is not below. The chain ascends, so
  // from a node not below that first one lies to the left, else to the right.
  int32_t m = from;
  // With x values 10, 20, 20, 30 and a new 20, a start at 30 walks left to the first 20, the same
  // place a walk from the head finds.
  if (from != head && !(nodes_[from].xpos < a.xpos)) {
    while (nodes_[m].orp != head && !(nodes_[nodes_[m].orp].xpos < a.xpos)) m = nodes_[m].orp;
  } else {
    m = nodes_[from].orn;
    while (m != last && nodes_[m].xpos < a.xpos) m = nodes_[m].orn;
  }
  insertOrderBefore(n, m);
  ++count_;
  if (recentCount_ < kRobSlots) recent_[recentCount_++] = ind;
  else recentOverflow_ = true;
  return n;
}

void list::addrobots(const int16_t* inds, const int32_t* xs, int n) {
  bool bulk = true;
  std::vector<bool> seen(kRobSlots, false);
  for (int i = 0; i < n && bulk; ++i) {
    const int16_t ind = inds[i];
    if (ind < 1 || ind > kMaxRobs || nodes_[ind].linked || seen[ind]) bulk = false;
    else seen[ind] = true;
  }
  // The merge below passes over the chain once, so it needs ascending order; otherwise the robots
  // are added singly.
  for (int32_t m = nodes_[head].orn; bulk && m != last && nodes_[m].orn != last; m = nodes_[m].orn)
    if (nodes_[nodes_[m].orn].xpos < nodes_[m].xpos) bulk = false;
  if (!bulk) {
    for (int i = 0; i < n; ++i) addrobot(inds[i], xs[i]);
    return;
  }
  std::vector<int> order(n);
  // The main chain takes the robots in the order given, before sorting.
  for (int i = 0; i < n; ++i) {
    const int32_t k = inds[i];
    node& a = nodes_[k];
    a.robn = inds[i];
    a.xpos = static_cast<float>(xs[i]);
    a.linked = true;
    a.pn = last;
    a.pp = nodes_[last].pp;
    nodes_[a.pp].pn = k;
    nodes_[last].pp = k;
    ++count_;
    if (recentCount_ < kRobSlots) recent_[recentCount_++] = inds[i];
    else recentOverflow_ = true;
    order[i] = i;
  }
  // One by one, each robot goes before every robot of its x already there: so x
  // ascending, and the later robot first among equal x.
  std::sort(order.begin(), order.end(), [&](int p, int q) {
    const float xp = nodes_[inds[p]].xpos, xq = nodes_[inds[q]].xpos;
    return xp < xq || (xp == xq && p > q);
  });
  // m is not reset between robots, since each x is at least the one before.
  int32_t m = nodes_[head].orn;
  for (const int i : order) {
    const int32_t k = inds[i];
    while (m != last && nodes_[m].xpos < nodes_[k].xpos) m = nodes_[m].orn;
    insertOrderBefore(k, m);
  }
}

void list::delrobot(int32_t n) {
  // Sentinels and unlinked nodes are ignored, so the result of a failed searchrob can be passed
  // straight in.
  if (n == head || n == last || n < 0 || n > last || !nodes_[n].linked) return;
  node& a = nodes_[n];
  nodes_[a.pp].pn = a.pn;
  nodes_[a.pn].pp = a.pp;
  unlinkOrder(n);
  // The links stay as they were: a walk whose current robot is removed while the
  // loop yields goes on from the robot that followed it.
  a.linked = false;
  --count_;
}

void list::stay(int32_t n, int32_t x) {
  if (n < 0 || n >= head || !nodes_[n].linked) return;
  node& a = nodes_[n];
  a.xpos = static_cast<float>(x);
  // Only a robot that has strictly passed a neighbour is relinked; equal x keeps its place. The
  // search runs outward from that neighbour and so never meets n itself.
  if (a.xpos > nodes_[a.orn].xpos) {
    int32_t m = a.orn;
    while (m != last && nodes_[m].xpos < a.xpos) m = nodes_[m].orn;
    unlinkOrder(n);
    insertOrderBefore(n, m);
  } else if (a.xpos < nodes_[a.orp].xpos) {
    int32_t m = a.orp;
    while (m != head && nodes_[m].xpos > a.xpos) m = nodes_[m].orp;
    unlinkOrder(n);
    insertOrderAfter(n, m);
  }
}

// Walks left from n while nodes are within dist, and returns n itself if none are. With n at 500
// and dist 100, a node at 400 is included and one at 399 ends the walk.
int32_t list::firstprox(int32_t n, int16_t dist) const {
  const double p = std::nearbyint(nodes_[n].xpos);
  int32_t m = nodes_[n].orp;
  while (m != head && p <= dist + nodes_[m].xpos) m = nodes_[m].orp;
  return nodes_[m].orn;
}

// For rsize 120 and xpos 500, nodes below 380 are skipped; the result is last when none remains.
int32_t list::firstpos(int16_t rsize, float xpos) const {
  int32_t m = head;
  do {
    m = nodes_[m].orn;
  } while (m != last && rsize + nodes_[m].xpos < xpos);
  return m;
}

int32_t list::searchrob(int16_t ind) const {
  if (ind < 1 || ind > kMaxRobs || !nodes_[ind].linked) return last;
  return ind;
}

void NextSerial(RobotTable& t, const list& robots, int n) {
  // Starting from 0 gives the first robot of an empty list serial 1.
  int32_t top = 0;
  for (int32_t nd = robots.firstrob(); nd != list::last; nd = robots.nextnode(nd)) {
    const int r = robots.robn(nd);
    if (t.rob[r].serial > top) top = t.rob[r].serial;
  }
  t.rob[n].serial = num::CountUp(top, 1);
}
