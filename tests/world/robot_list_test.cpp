#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "world/robot_list.h"

namespace {

std::vector<float> MainChainX(const list& l) {
  std::vector<float> v;
  for (int32_t n = l.firstrob(); n != list::last; n = l.nextnode(n)) v.push_back(l.xpos(n));
  return v;
}
std::vector<float> XChain(const list& l) {
  std::vector<float> v;
  for (int32_t n = l.firstorder(); n != list::last; n = l.nextorder(n)) v.push_back(l.xpos(n));
  return v;
}
std::vector<int> XChainSlots(const list& l) {
  std::vector<int> v;
  for (int32_t n = l.firstorder(); n != list::last; n = l.nextorder(n)) v.push_back(l.robn(n));
  return v;
}
// Both chains walked backwards give the same robots as forwards.
void ExpectLinksConsistent(const list& l) {
  std::vector<int32_t> fwd, back;
  for (int32_t n = l.firstrob(); n != list::last; n = l.nextnode(n)) fwd.push_back(n);
  for (int32_t n = l.prevnode(list::last); n != list::head; n = l.prevnode(n)) back.insert(back.begin(), n);
  EXPECT_EQ(fwd, back);
  fwd.clear();
  back.clear();
  for (int32_t n = l.firstorder(); n != list::last; n = l.nextorder(n)) fwd.push_back(n);
  for (int32_t n = l.prevorder(list::last); n != list::head; n = l.prevorder(n)) back.insert(back.begin(), n);
  EXPECT_EQ(fwd, back);
  EXPECT_EQ(static_cast<int>(fwd.size()), l.count());
}

}  // namespace

TEST(RobotList, EmptyListHasOnlyItsSentinels) {
  list l;
  EXPECT_EQ(l.firstnode(), list::last);
  EXPECT_EQ(l.firstrob(), list::last);
  EXPECT_EQ(l.firstorder(), list::last);
  EXPECT_EQ(l.searchrob(5), list::last);
  EXPECT_EQ(l.at(list::head).xpos, -10000);
  EXPECT_GT(l.at(list::last).xpos, 4e9f);  // beyond every x a robot can have
  EXPECT_EQ(l.prevnode(list::head), list::head);
  EXPECT_EQ(l.prevorder(list::head), list::head);
  EXPECT_EQ(l.nextnode(list::last), list::last);
  EXPECT_EQ(l.nextorder(list::last), list::last);
  EXPECT_EQ(l.prevnode(list::last), list::head);
}

TEST(RobotList, AddKeepsInsertionOrderAndXOrder) {
  list l;
  l.addrobot(1, 300);
  l.addrobot(2, 100);
  l.addrobot(3, 200);
  EXPECT_EQ(MainChainX(l), (std::vector<float>{300, 100, 200}));
  EXPECT_EQ(XChain(l), (std::vector<float>{100, 200, 300}));
  l.addrobot(4, 200);  // goes before the robot already at 200
  EXPECT_EQ(XChainSlots(l), (std::vector<int>{2, 4, 3, 1}));
  EXPECT_EQ(l.searchrob(3), l.nextnode(l.nextnode(l.firstrob())));
  EXPECT_EQ(l.robn(l.searchrob(4)), 4);
  ExpectLinksConsistent(l);
}

TEST(RobotList, StayMovesANodeToItsPlace) {
  list l;
  l.addrobot(1, 100);
  l.addrobot(2, 200);
  l.addrobot(3, 300);
  l.stay(l.searchrob(1), 250);
  EXPECT_EQ(XChain(l), (std::vector<float>{200, 250, 300}));

  // Moving right it goes before equal positions, moving left after them.
  l.stay(l.searchrob(2), 300);
  EXPECT_EQ(XChainSlots(l), (std::vector<int>{1, 2, 3}));
  l.stay(l.searchrob(3), 250);
  EXPECT_EQ(XChainSlots(l), (std::vector<int>{1, 3, 2}));
  // Far moves stop at the sentinels.
  l.stay(l.searchrob(2), -9000);
  l.stay(l.searchrob(1), 9000000);
  EXPECT_EQ(XChainSlots(l), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(MainChainX(l), (std::vector<float>{9000000, -9000, 250}));  // main chain untouched
  ExpectLinksConsistent(l);
}

// Robots far right of any field the settings make (a file may hold them) still keep
// the x chain in order when they move, at either end of it.
TEST(RobotList, StayKeepsTheOrderAtAnyX) {
  list l;
  l.addrobot(1, 300000000);
  l.addrobot(2, 500000000);
  l.addrobot(3, INT32_MAX);
  l.stay(l.searchrob(3), 200000000);  // from the far end to before the others
  EXPECT_EQ(XChainSlots(l), (std::vector<int>{3, 1, 2}));
  l.stay(l.searchrob(2), 100);
  l.stay(l.searchrob(3), INT32_MAX);
  EXPECT_EQ(XChainSlots(l), (std::vector<int>{2, 1, 3}));
  l.stay(l.searchrob(1), -2000000000);
  EXPECT_EQ(XChainSlots(l), (std::vector<int>{1, 2, 3}));
  ExpectLinksConsistent(l);
}

TEST(RobotList, FirstproxAndFirstpos) {
  list l;
  l.addrobot(1, 100);
  l.addrobot(2, 250);
  l.addrobot(3, 400);
  const int32_t at500 = l.addrobot(4, 500);
  EXPECT_EQ(l.xpos(l.firstprox(at500, 300)), 250);
  EXPECT_EQ(l.firstprox(at500, 50), at500);  // nothing within reach: the node itself
  EXPECT_EQ(l.xpos(l.firstprox(at500, 10000)), 100);

  list m;
  m.addrobot(1, 50);
  m.addrobot(2, 80);
  m.addrobot(3, 200);
  EXPECT_EQ(m.xpos(m.firstpos(60, 130)), 80);
  EXPECT_EQ(m.firstpos(60, 1000), list::last);
  EXPECT_EQ(m.xpos(m.firstpos(0, -5000)), 50);
}

TEST(RobotList, DelrobotUnlinksFromBothChains) {
  list l;
  for (int16_t i = 1; i <= 5; ++i) l.addrobot(i, 100 * (6 - i));
  l.delrobot(l.searchrob(3));
  EXPECT_EQ(l.searchrob(3), list::last);
  EXPECT_EQ(MainChainX(l), (std::vector<float>{500, 400, 200, 100}));
  EXPECT_EQ(XChain(l), (std::vector<float>{100, 200, 400, 500}));
  // Unlinking last (what searchrob gives for a robot not listed) changes nothing.
  l.delrobot(l.searchrob(3));
  l.delrobot(list::last);
  l.delrobot(list::head);
  EXPECT_EQ(l.count(), 4);
  ExpectLinksConsistent(l);

  // A slot listed again gets a fresh node at the end of the main chain.
  l.addrobot(3, 150);
  EXPECT_EQ(MainChainX(l), (std::vector<float>{500, 400, 200, 100, 150}));
  EXPECT_EQ(XChain(l), (std::vector<float>{100, 150, 200, 400, 500}));
  // Adding a listed slot moves it instead of listing it twice.
  l.addrobot(5, 600);
  EXPECT_EQ(l.count(), 5);
  EXPECT_EQ(XChain(l), (std::vector<float>{150, 200, 400, 500, 600}));
  ExpectLinksConsistent(l);

  l.deleteall();
  EXPECT_EQ(l.firstrob(), list::last);
  EXPECT_EQ(l.firstorder(), list::last);
  EXPECT_EQ(l.count(), 0);
}

TEST(RobotList, AWalkGoesOnWhenItsCurrentRobotIsRemoved) {
  list l;
  for (int16_t i = 1; i <= 6; ++i) l.addrobot(i, i * 10);
  std::vector<int> seen;
  for (int32_t n = l.firstnode(); n != list::last; n = l.nextnode(n)) {
    seen.push_back(l.robn(n));
    if (l.robn(n) % 2 == 0) l.delrobot(n);  // removed while the loop stands on it
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(MainChainX(l), (std::vector<float>{10, 30, 50}));
  ExpectLinksConsistent(l);
}

// Adding many robots at once gives the list that adding them one by one gives:
// both chains, equal x included, onto an empty list or one that holds robots.
TEST(RobotList, AddingTogetherEqualsAddingOneByOne) {
  struct Case {
    const char* what;
    std::vector<int32_t> before;  // robots already listed, slots 1..
    std::vector<int32_t> xs;      // robots added, the next slots
    bool relist;                  // add a listed slot again in the batch
  };
  const Case cases[] = {
      {"empty", {}, {50, 20, 20, 90, 20, 0, 50}, false},
      {"onto robots", {20, 60, 60}, {60, 10, 20, 100, 60}, false},
      {"nothing", {5}, {}, false},
      {"a listed slot", {30, 40}, {35, 30}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list one, many;
    int16_t slot = 1;
    for (int32_t x : c.before) {
      one.addrobot(slot, x);
      many.addrobot(slot, x);
      ++slot;
    }
    std::vector<int16_t> slots;
    for (size_t i = 0; i < c.xs.size(); ++i) slots.push_back(c.relist && i == 0 ? 1 : slot++);
    for (size_t i = 0; i < c.xs.size(); ++i) one.addrobot(slots[i], c.xs[i]);
    many.addrobots(slots.data(), c.xs.data(), static_cast<int>(slots.size()));
    EXPECT_EQ(XChainSlots(many), XChainSlots(one));
    EXPECT_EQ(MainChainX(many), MainChainX(one));
    ExpectLinksConsistent(many);
    ASSERT_EQ(many.recentCount(), one.recentCount());
    for (int i = 0; i < one.recentCount(); ++i) EXPECT_EQ(many.recent(i), one.recent(i));
  }
}

// A robot added by a walk from another robot's node takes the place that the walk
// from the head gives: left and right of the start, past and among equal x, at both
// ends and beyond them (a newborn past a wrapping edge), and from the head when the
// start is no listed node.
TEST(RobotList, AddingFromANodeEqualsAddingFromTheHead) {
  struct Case {
    const char* what;
    std::vector<int32_t> before;  // robots already listed, slots 1..
    int32_t from;                 // the node walked from (a slot)
    int32_t x;                    // the robot added, slot 20 (or `slot`)
    int16_t slot = 20;
  };
  const std::vector<int32_t> row{100, 200, 200, 200, 300, 300};
  const Case cases[] = {
      {"equal to the start, among equals", row, 3, 200},
      {"equal to the start, first of equals", row, 2, 200},
      {"equal to the start, last of equals", row, 4, 200},
      {"left of the start, past equals", row, 5, 150},
      {"right of the start, past equals", row, 1, 250},
      {"left, onto equals", row, 6, 200},
      {"right, onto equals", row, 1, 300},
      {"just left of the start", row, 5, 299},
      {"just right of the start", row, 5, 301},
      {"at the left end", row, 4, 100},
      {"at the right end", row, 2, 300},
      {"below every robot", row, 6, 50},
      {"above every robot", row, 1, 400},
      {"far below, past the head's x", row, 5, -2000000000},
      {"far above", row, 2, 2000000000},
      {"the only robot", {500}, 1, 400},
      {"the only robot, right", {500}, 1, 600},
      {"the only robot, equal", {500}, 1, 500},
      {"from a free slot", row, 9, 250},
      {"from slot 0", row, 0, 250},
      {"from past the table", row, kRobSlots + 5, 250},
      {"a listed slot from itself", row, 3, 250, 3},
      {"a listed slot from another", row, 1, 250, 3},
      {"a listed slot from its neighbour", row, 4, 100, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list fromHead, fromNode;
    int16_t slot = 1;
    for (int32_t x : c.before) {
      fromHead.addrobot(slot, x);
      fromNode.addrobot(slot, x);
      ++slot;
    }
    EXPECT_EQ(fromNode.addrobot(c.slot, c.x, c.from), fromHead.addrobot(c.slot, c.x));
    EXPECT_EQ(XChainSlots(fromNode), XChainSlots(fromHead));
    EXPECT_EQ(MainChainX(fromNode), MainChainX(fromHead));
    ExpectLinksConsistent(fromNode);
  }
}

TEST(NextSerial, GivesOneAboveTheLargestListedNumberAndLeavesLastSerial) {
  auto t = std::make_unique<RobotTable>();
  auto l = std::make_unique<list>();
  for (int16_t n : {1, 2, 3}) l->addrobot(n, 1000);
  t->rob[1].serial = 12;
  t->rob[2].serial = 41;
  t->rob[3].serial = 7;
  t->LastSerial = 900;
  t->rob[20].serial = 5000;  // not in the list: not counted
  NextSerial(*t, *l, 3);
  EXPECT_EQ(t->rob[3].serial, 42);
  EXPECT_EQ(t->LastSerial, 900);

  l->deleteall();
  NextSerial(*t, *l, 3);
  EXPECT_EQ(t->rob[3].serial, 1);
}
