// Ties between robots: making and cutting them, and the tie commands a robot's DNA
// gives through its memory cells.
#pragma once
#include <cstdint>

struct World;

// Tries to tie robot n to target t with the given rest length, countdown and id.
void TieRobots(World& w, int n, int t, int32_t length, int16_t countdown, int16_t id);
// Removes the tie between robots n and other, on both ends.
void CutTie(World& w, int n, int other);
// Cuts every tie of robot n.
void CutAllTies(World& w, int n);
// Writes tieval into cell tieloc of the partner of the tie tienum.
void TieMemWrite(World& w, int n);
// Copies data of the partner of the tie readtie into the tie reference cells.
void ReadTieRefs(World& w, int n);
// The per-cycle tie work of one robot.
void TieActions(World& w, int n);
