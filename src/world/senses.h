// The senses: the world around a robot turned into its memory cells, which its DNA
// reads in the next cycle.
//
// Order within one robot update (StepRobots):
//   life pass    MoveRobot -> CheckCollisions sets the touch cells of both robots
//                of every contact (SenseTouch).
//   then         the neighbour index is rebuilt (NeighbourIndex::Rebuild).
//   sense pass   for each robot that is neither corpse nor wall: UpdateSenses; then,
//                for a robot whose DNA reads no eye cell, EyeScan with range 600
//                before a tie and 480 before a mating.
//   births       SeeRobot makes parent and child see each other.
// The shot update calls SenseShotHit for a robot that a shot hits; the DNA
// interpreter clears the event cells after the DNA has run (ClearContactSenses).
#pragma once
#include <cstdint>

struct World;

// Range of the eyes in the per-cycle sense update.
inline constexpr int kEyeRange = 1440;

// Sun, eyes, reference, energy, body, position, fixed and day cells of the robot of
// this list node.
void UpdateSenses(World& w, int32_t node);
// Clears the eye cells (kEyeCells) and fills them from every robot in view within range.
void EyeScan(World& w, int32_t node, int range);
// The eye scans of the coming senses loop, handed to the other cores: each writes
// only its own robot's result, which UpdateSenses waits for and takes in place of
// scanning. Needs the x-index sorted and the bands built, and nothing moving or
// leaving until the scans end: the loop writes none of what they read, and it ends
// them before any yield that may let the user interface run.
void ScanEyesAhead(World& w);
// Whether scans handed over are still running; FinishEyesAhead ends them.
bool EyesAheadRunning(World& w);
void FinishEyesAhead(World& w);
// Ends the scans and drops their results (the loop ended, or was abandoned).
void ForgetEyesAhead(World& w);
// Walk the x-index to the left (right) of robot n while robots lie closer in x than
// bound, and look at every one within range.
void ScanLeft(World& w, int bound, int n, int range);
void ScanRight(World& w, int bound, int n, int range);
// Whether robot n sees candidate c at squared distance D; D comes back as the
// approximate distance.
void SeeRobot(World& w, int n, int c, int32_t& D);
// The eye value of candidate c (distance u) into the eyes it covers; sets eyetarget
// when it takes eye 5.
void FillEyes(World& w, int n, int c, int offset, int halfwidth, int32_t u);
// Data of robot t, the one in eye 5, into robot n's reference cells.
void ReadRefVars(World& w, int n, int t);
// Touch quarter cells of robot n for a contact at point (px, py).
void SenseTouch(World& w, int n, int32_t px, int32_t py);
// Shot direction cells of robot n for a shot of this kind coming from (px, py).
void SenseShotHit(World& w, int n, int32_t px, int32_t py, int16_t kind);
// The sun cell: 1 while the robot faces up.
void SenseSun(World& w, int n);
