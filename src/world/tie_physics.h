// The forces of ties: springs, bending and swimming, and the thrust of multibots.
// The first three walk the robot list's main chain once per cycle, after the
// forces were reset; every tie is seen from both of its robots, so each acts twice.
#pragma once

struct World;

// Springs toward the rest length with damping, the countdown of every end (a new
// tie hardens at -2, a birth tie passes cells 971..990 on its way down and is cut at
// 1), and ties stretched beyond 1000 units break.
void TieSprings(World& w);
// Hardened ties push their partners toward the kept angle and turn the robot.
void TieBending(World& w);
// A tied pair moving sideways to its tie is pushed.
void TieSwim(World& w);
// ResetForces, then the three above in that order, with one walk of the main
// chain for what they share: the forces reset, the robots whose ties act found and
// the bending angles (spareang) cleared robot by robot.
void ResetForcesAndTiePhysics(World& w);
// Robot n of a multibot thrusts from its cells up/dn/sx/dx (left as they are), with
// its own speed limit, and passes the thrust on to its partners.
void MultibotThrust(World& w, int n);
