// The event senses (hits, shots, touches, edge) that the world writes as things
// happen; they are cleared after the robot's DNA has run, so each event is seen by
// exactly one run of the DNA.
#pragma once

struct World;

// Zeroes the hit and shot directions, the edge touch, the tie partner and tie
// reference cells and trefbody of the robot.
void ClearContactSenses(World& w, int slot);
