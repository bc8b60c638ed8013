// The robot list: one node per live robot in two doubly linked chains, the main
// chain in insertion order and the x chain in order of x, between two sentinels.
// Nodes are kept in a table indexed by robot slot, so adding or removing a robot
// allocates nothing and a node index stays valid for as long as the world lives.
#pragma once
#include <array>
#include <cstdint>
#include <limits>

#include "common/robot_rec.h"
#include "common/robot_table.h"

struct node {
  int16_t robn = 0;
  float xpos = 0;
  int32_t pp = 0, pn = 0;    // main chain
  int32_t orp = 0, orn = 0;  // x chain
  bool linked = false;
};

class list {
 public:
  static constexpr int32_t head = kRobSlots;      // sentinel at xpos -10000
  static constexpr int32_t last = kRobSlots + 1;  // sentinel at xpos kEndX
  // Beyond every x a robot can have: a node compared with the end never moves past it.
  static constexpr float kEndX = std::numeric_limits<float>::max();

  list() { deleteall(); }

  void deleteall();
  // New node for slot ind, at the end of the main chain and before the first node
  // of the x chain whose xpos is not below xpos. A slot already listed is moved.
  int32_t addrobot(int16_t ind, int32_t xpos);
  // addrobot, finding the place in the x chain by a walk from node `from` (another
  // listed robot's, such as a newborn's parent) rather than from the head: the same
  // place, in a few steps when from lies near xpos. From the head when from is not
  // a listed node.
  int32_t addrobot(int16_t ind, int32_t xpos, int32_t from);
  // addrobot for each of n slots in turn, with the same result, in time n log n
  // when the x chain is in order and no slot is listed yet.
  void addrobots(const int16_t* inds, const int32_t* xs, int n);
  void delrobot(int32_t n);
  void stay(int32_t n, int32_t x);
  int32_t nextnode(int32_t n) const { return nodes_[n].pn; }
  int32_t prevnode(int32_t n) const { return nodes_[n].pp; }
  int32_t nextorder(int32_t n) const { return nodes_[n].orn; }
  int32_t prevorder(int32_t n) const { return nodes_[n].orp; }
  int32_t firstrob() const { return nodes_[head].pn; }
  int32_t firstorder() const { return nodes_[head].orn; }
  int32_t firstnode() const { return nodes_[head].pn; }
  int32_t firstprox(int32_t n, int16_t dist) const;
  int32_t firstpos(int16_t rsize, float xpos) const;
  // The node of slot ind, or last when it has none.
  int32_t searchrob(int16_t ind) const;

  const node& at(int32_t n) const { return nodes_[n]; }
  int16_t robn(int32_t n) const { return nodes_[n].robn; }
  float xpos(int32_t n) const { return nodes_[n].xpos; }
  int count() const { return count_; }

  // The slots added since the last ForgetRecent (the x-index rebuild): robots the
  // index does not hold yet. Overflowed when more were added than fit.
  void ForgetRecent() {
    recentCount_ = 0;
    recentOverflow_ = false;
  }
  int recentCount() const { return recentCount_; }
  int16_t recent(int i) const { return recent_[i]; }
  bool recentOverflow() const { return recentOverflow_; }

 private:
  void unlinkOrder(int32_t n);
  void insertOrderBefore(int32_t n, int32_t m);
  void insertOrderAfter(int32_t n, int32_t m);

  std::array<node, kRobSlots + 2> nodes_{};
  int count_ = 0;
  std::array<int16_t, kRobSlots> recent_{};
  int recentCount_ = 0;
  bool recentOverflow_ = false;
};

// Gives robot n the number 1 + the largest serial of the robots in the list.
void NextSerial(RobotTable& t, const list& robots, int n);
