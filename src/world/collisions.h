// Robots that touch push each other apart. Called by MoveRobot (motion.h) for the
// robot that moves, before its edge test; the touch senses of both robots are set
// here (SenseTouch, senses.h). Every touching pair is met twice a cycle, once when
// each of the two moves.
#pragma once
#include <cstdint>

struct World;

// Finds the robots within reach of the robot of this list node through the
// x-index, pushes each touching pair apart and sets both robots' touch cells.
void CheckCollisions(World& w, int32_t node);
// Momentum and separation of two touching robots a and b.
void CollideRobots(World& w, int a, int b);
