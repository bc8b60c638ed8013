// The event senses (hits, shots, touches, edge) that the world writes as things
// happen; they are cleared after the robot's DNA has run, so each event is seen by
// exactly one run of the DNA.
#pragma once

struct World;

// Zeroes cells 205..208, 210..214, 438..448, 456..465 and 472 of the robot.
void ClearContactSenses(World& w, int slot);
