// Ties between robots: making and cutting them, and the tie commands a robot's DNA
// gives through its memory cells.
//
// The ends in use are always the first ones of ties(1..4); the list ends at the
// first end whose partner is not a robot slot. For an end E at index j of robot r
// with partner p and twin k, p's end k has partner r, twin j, the same port and the
// opposite passive flag. Every operation here keeps that.
#pragma once
#include <cmath>
#include <cstdint>

#include "common/robot_rec.h"
#include "common/robot_table.h"

struct World;
struct TieEnd;

// Whether end k (0 never) of robot r is in use: a real partner slot. Inline: every
// walk over a robot's ties asks it once per end and once more at the end.
inline bool TieInUse(const RobotRec& r, int k) {
  if (k < 1 || k > kMaxTies) return false;
  return IsRobotSlot(r.ties[k].partner);
}
// The number of ends in use (0..4).
int TieEndCount(const RobotRec& r);

// How a multibot member's costs are divided and its values multiplied: tiecount + 1,
// never below 1 even with a damaged tie count. T is the precision of the caller's
// arithmetic, since a float and a double sum can round differently.
template <typename T>
T TieShare(const RobotRec& r) {
  const T d = static_cast<T>(r.tiecount) + T{1};
  return (std::isfinite(d) && d >= T{1}) ? d : T{1};
}

// Tries to tie robot n to target t with the given rest length, countdown and id.
// Always dissolves some of the target's slime and charges the chemical cost.
void TieRobots(World& w, int n, int t, int32_t length, int16_t countdown, int16_t id);
// Removes one tie between robots n and other, on both ends.
void CutTie(World& w, int n, int other);
// Removes the tie at end k of robot n, on both ends; the later ends move down.
void CutTieEnd(World& w, int n, int k);
// Cuts every tie of robot n.
void CutAllTies(World& w, int n);
// The index of p's first end toward r that is not a birth tie (countdown below 1),
// or 0.
int FindBackTie(const World& w, int p, int r);
// End k of robot n becomes rigid: its angle and length are taken as they stand.
void HardenTie(World& w, int n, int k);
// A bend of v/100 radians (v limited to -100..100) on end k and the opposite bend on
// its twin, for this cycle; clears the cell tieang.
void BendTie(World& w, int n, int k, int16_t v);
// A length change of v (limited to -100..100) on end k and its twin, for this cycle;
// clears the cell tielen.
void StretchTie(World& w, int n, int k, int16_t v);
// Writes tieval into cell tieloc of the partner of the tie tienum.
void TieMemWrite(World& w, int n);
// Copies data of the partner of the tie readtie into the tie reference cells.
void ReadTieRefs(World& w, int n);
// The per-cycle tie work of one robot: sharing, counting, cutting by id, angles and
// lengths, bends and stretches, and the transfers of energy, venom and waste.
void TieActions(World& w, int n);
