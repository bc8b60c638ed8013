#include "world/world_validate.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/robot_table.h"
#include "world/world_state.h"
#include "world/motion.h"

namespace {

std::string Num(long long v) { return std::to_string(v); }
std::string Robot(int n) { return "robot " + Num(n); }
std::string Node(int32_t n) { return n == list::head ? "the head" : n == list::last ? "the end" : "node " + Num(n); }

// Bit for bit, with every NaN the same NaN: a cache must give what the formula gives.
bool Same(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}
bool Same(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}

// Every live slot at or below TopSlot, and every slot below FreeHint live.
std::string CheckSlotTable(const World& w) {
  if (w.TopSlot < 0 || w.TopSlot > kMaxRobs) return "the top slot " + Num(w.TopSlot) + " is outside the table";
  if (w.FreeHint < 1 || w.FreeHint > kMaxRobs) return "the free-slot hint " + Num(w.FreeHint) + " is outside the table";
  for (int n = 1; n <= kMaxRobs; ++n) {
    const bool live = w.rob[n].inuse != 0;
    if (live && n > w.TopSlot) return Robot(n) + " lives above the top slot " + Num(w.TopSlot);
    if (!live && n < w.FreeHint) return "slot " + Num(n) + " is free below the free-slot hint " + Num(w.FreeHint);
  }
  return {};
}

// The sentinels, then each chain walked both ways: every node a live robot's own,
// linked, met once, its back link the node before it; both chains as long as the
// list's count and the number of live robots. The x chain ascends in xpos.
std::string CheckList(const World& w, int liveCount) {
  const list& l = w.RobList;
  const node& h = l.at(list::head);
  const node& e = l.at(list::last);
  if (h.xpos != -10000.0f || e.xpos != list::kEndX) return "a sentinel of the robot list has moved";
  if (h.pp != list::head || h.orp != list::head || e.pn != list::last || e.orn != list::last)
    return "a sentinel of the robot list points past itself";
  if (l.count() != liveCount)
    return "the robot list counts " + Num(l.count()) + " robots, the table has " + Num(liveCount) + " live";

  struct Chain {
    const char* name;
    int32_t node::*next;
    int32_t node::*prev;
    bool ordered;
  };
  for (const Chain& c : {Chain{"main chain", &node::pn, &node::pp, false}, Chain{"x chain", &node::orn, &node::orp, true}}) {
    std::array<bool, kRobSlots> seen{};
    int steps = 0;
    int32_t before = list::head;
    for (int32_t n = h.*c.next; n != list::last; before = n, n = l.at(n).*c.next) {
      const std::string where = std::string("the ") + c.name + "'s " + Node(n);
      if (!IsRobotSlot(n)) return std::string("the ") + c.name + " leads to " + Num(n) + " after " + Node(before);
      const node& a = l.at(n);
      if (seen[n]) return where + " comes twice";
      seen[n] = true;
      if (++steps > liveCount) return std::string("the ") + c.name + " is longer than the live robots";
      if (!a.linked) return where + " is not linked";
      if (a.robn != n) return where + " names robot " + Num(a.robn);
      if (!IsLiveRobot(w, n)) return where + " is a free slot";
      if (a.*c.prev != before) return where + " points back to " + Node(a.*c.prev) + ", not " + Node(before);
      if (c.ordered) {
        if (before != list::head && !(a.xpos >= l.at(before).xpos))
          return where + " at x " + Num(static_cast<long long>(a.xpos)) + " follows " + Node(before) + " at x " +
                 Num(static_cast<long long>(l.at(before).xpos));
      }
    }
    if (e.*c.prev != before) return std::string("the end of the ") + c.name + " points back to " + Node(e.*c.prev);
    if (steps != liveCount)
      return std::string("the ") + c.name + " holds " + Num(steps) + " robots, the table has " + Num(liveCount) + " live";
  }
  return {};
}

// The slots the list took in since the x-index was last rebuilt: robots the index
// does not hold yet, or holds only as the slot's previous occupant. All of them,
// when more came than the list could note.
std::array<bool, kRobSlots> NewSinceRebuild(const World& w) {
  const list& l = w.RobList;
  std::array<bool, kRobSlots> recent{};
  if (l.recentOverflow()) recent.fill(true);
  for (int i = 0; i < l.recentCount(); ++i)
    if (IsRobotSlot(l.recent(i))) recent[l.recent(i)] = true;
  return recent;
}

// Robot n's place as the record and the packed copy hold it.
std::string CheckPosition(const World& w, int n) {
  const RobotRec& r = w.rob[n];
  const NeighbourIndex::XY& p = w.Index.Pos(n);
  if (p.x != r.x || p.y != r.y)
    return Robot(n) + " is at " + Num(r.x) + "," + Num(r.y) + " but its packed copy at " + Num(p.x) + "," + Num(p.y);
  return {};
}

// The index: robot slots, each once, -1 after the count; over the robots it holds
// that are still live and not new since, ascending in x and each one's xrank its
// own rank; and every live robot not in it one that is new since the rebuild.
std::string CheckIndex(const World& w, const std::array<bool, kRobSlots>& recent) {
  const int count = w.Index.Count();
  if (count < 0 || count > kMaxRobs) return "the x-index counts " + Num(count) + " entries";
  std::array<bool, kRobSlots> inIndex{};
  int32_t lastX = 0;
  int lastRank = -1;
  for (int i = 0; i < count; ++i) {
    const int n = w.Index.SlotAt(i);
    if (!IsRobotSlot(n)) return "x-index rank " + Num(i) + " holds " + Num(n);
    if (inIndex[n]) return Robot(n) + " is in the x-index twice";
    inIndex[n] = true;
    if (!IsLiveRobot(w, n) || recent[n]) continue;  // removed since the rebuild, or its slot taken again
    if (w.rob[n].xrank != i) return Robot(n) + " at x-index rank " + Num(i) + " has rank " + Num(w.rob[n].xrank);
    const int32_t x = w.Index.Pos(n).x;
    if (lastRank >= 0 && x < lastX)
      return Robot(n) + " at x " + Num(x) + ", rank " + Num(i) + ", follows robot " + Num(w.Index.SlotAt(lastRank)) +
             " at x " + Num(lastX);
    lastX = x;
    lastRank = i;
  }
  for (int i = count; i < kRobSlots; ++i)
    if (w.Index.SlotAt(i) != -1) return "x-index rank " + Num(i) + ", past the count " + Num(count) + ", holds " + Num(w.Index.SlotAt(i));
  for (int n = 1; n <= kMaxRobs; ++n)
    if (IsLiveRobot(w, n) && !inIndex[n] && !recent[n])
      return Robot(n) + " is neither in the x-index nor new since it was built";
  return {};
}

// The rows, while the movement loop has them open: row i holds the packed place
// of the robot at rank i, and each slot knows its row.
std::string CheckRows(const World& w) {
  const XRows& rows = w.Index.Rows();
  if (!rows.valid) return {};
  if (rows.count < 0 || rows.count > w.Index.Count()) return "the rows count " + Num(rows.count) + " entries";
  std::array<bool, kRobSlots> hasRow{};
  for (int i = 0; i < rows.count; ++i) {
    const int n = w.Index.SlotAt(i);
    if (!IsRobotSlot(n)) return "row " + Num(i) + " stands for slot " + Num(n);
    hasRow[n] = true;
    if (rows.rankOf[n] != i) return Robot(n) + " at rank " + Num(i) + " knows row " + Num(rows.rankOf[n]);
    if (rows.x[i] != w.Index.Pos(n).x || rows.y[i] != w.Index.Pos(n).y)
      return Robot(n) + "'s row " + Num(i) + " holds " + Num(rows.x[i]) + "," + Num(rows.y[i]) + ", not " +
             Num(w.Index.Pos(n).x) + "," + Num(w.Index.Pos(n).y);
  }
  for (int n = 1; n <= kMaxRobs; ++n)
    if (!hasRow[n] && rows.rankOf[n] != -1) return "slot " + Num(n) + " has row " + Num(rows.rankOf[n]) + " but no rank";
  return {};
}

// The cosine and sine kept for the last angle asked of robot n, and its mass and
// speed cap kept for the last body and shell, each as its formula gives it.
std::string CheckCaches(const World& w, int n) {
  const AimTrig& t = w.Index.KeptTrig(n);
  const float ad = std::bit_cast<float>(t.bitsD);
  if (!Same(t.cd, std::cos(static_cast<double>(ad))) || !Same(t.sd, std::sin(static_cast<double>(ad))))
    return Robot(n) + "'s kept cosine and sine are not those of its angle " + std::to_string(ad);
  const float af = std::bit_cast<float>(t.bitsF);
  if (!Same(t.cf, std::cos(af)) || !Same(t.sf, std::sin(af)))
    return Robot(n) + "'s kept single cosine and sine are not those of its angle " + std::to_string(af);
  const MassMemo& m = w.rob[n].massmemo;
  const float mass = RobotMass(std::bit_cast<float>(m.body), std::bit_cast<float>(m.shell));
  if (!Same(m.mass, mass)) return Robot(n) + "'s kept mass " + std::to_string(m.mass) + " is not " + std::to_string(mass);
  if (!Same(m.maxvel, SpeedCapOf(m.mass))) return Robot(n) + "'s kept speed cap is not that of its mass";
  return {};
}

}  // namespace

std::string Validate(const World& w) {
  std::string why = CheckSlotTable(w);
  if (!why.empty()) return why;
  int live = 0;
  for (int n = 1; n <= kMaxRobs; ++n) live += w.rob[n].inuse != 0;
  if (!(why = CheckList(w, live)).empty()) return why;
  const std::array<bool, kRobSlots> recent = NewSinceRebuild(w);
  for (int n = 1; n <= kMaxRobs; ++n) {
    if (!IsLiveRobot(w, n)) continue;
    if (!(why = CheckPosition(w, n)).empty()) return why;
    if (!(why = CheckCaches(w, n)).empty()) return why;
  }
  if (!(why = CheckIndex(w, recent)).empty()) return why;
  return CheckRows(w);
}

void ValidateAfterCycle(const World& w) {
  if constexpr (kValidateEachCycle) {
    const std::string why = Validate(w);
    if (why.empty()) return;
    std::fprintf(stderr, "The world disagrees with itself after cycle %ld: %s\n",
                 static_cast<long>(w.CurSett.CycleCount), why.c_str());
    std::abort();
  }
}
