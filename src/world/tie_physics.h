// The forces of ties: springs, bending and swimming, and the thrust of multibots.
#pragma once

struct World;

void TieSprings(World& w);
void TieBending(World& w);
void TieSwim(World& w);
// Robot n of a multibot thrusts with its whole organism.
void MultibotThrust(World& w, int n);
