// The event senses (hits, shots, touches, edge) that the world writes into a
// robot's cells as things happen; the DNA turn clears them after the robot's DNA
// has run, so each event is seen by exactly one run of the DNA. They sit with the
// cell map, below both.
#pragma once

struct RobotRec;

// Zeroes the hit and shot directions, the edge touch, the tie partner and tie
// reference cells and trefbody of the robot.
void ClearContactSenses(RobotRec& r);
