// Organisms: the groups of robots joined by ties. Collecting one, moving it as a
// whole, highlighting it and removing it.
#pragma once
#include <array>
#include <cstdint>

struct World;

inline constexpr int kOrgSlots = 51;       // member list entries 0..50
inline constexpr int kMaxOrgMembers = 50;  // entry 50 always stays 0

// Entry 0 holds the starting robot and the others 0; after ListOrganism entries
// 0..n-1 hold the members in breadth-first order over ties and entry n is 0.
using OrgList = std::array<int16_t, kOrgSlots>;

// Fills the list from its entry 0.
void ListOrganism(World& w, OrgList& members);
// The members of robot n's organism (just n when it has no ties; empty for no robot).
OrgList OrganismOf(World& w, int n);
// Shifts robot n's organism so that its member nearest to (x, y) comes within one
// unit of that point; the others keep their places relative to it.
void MoveOrganism(World& w, int n, int32_t x, int32_t y);
// Highlights every member of robot n's organism.
void SelectOrganism(World& w, int n);
// Removes every member of robot n's organism, without death bursts.
void RemoveOrganism(World& w, int n);
