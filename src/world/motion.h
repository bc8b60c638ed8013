// Moving robots: forces, thrust and turning from the command cells, friction and
// the speed limit, the field edges, and the repair of the x-index after a move.
//
// Order within one robot update (StepRobots):
//   preparation  StopMomentum (only when NoMomentum is -1), then ResetForces; the
//                tie forces are added after ResetForces.
//   life pass    for each robot of the main chain: ApplyThrust (not for corpses),
//                the thinking cost, then MoveRobot, then RobList.stay(node, new x).
//                MoveRobot runs CheckCollisions (collisions.h) and then CheckEdges.
// The paralysis and poison countdowns run inside ApplyThrust.
#pragma once
#include <cstdint>

struct World;
struct RobotRec;

// Brownian motion and gravity into every robot's force accumulator (ax, ay), then
// the in-portal's push.
void ResetForces(World& w);
// Brownian motion and gravity into robot r's accumulator: a draw for x, then one for y.
void ResetForce(World& w, RobotRec& r);
// Every robot of the list stops (vx, vy := 0).
void StopMomentum(World& w);
// Mass and speed limit, turning from aimsx/aimdx/setaim, thrust from up/dn/sx/dx,
// the movement cost, the paralysis and poison countdowns. Clears the thrust and
// turn cells and eyetarget.
void ApplyThrust(World& w, int n);
// Friction, force, buoyancy and the speed limit into the velocity, collisions,
// edges, the move itself, the x-index repair and the velocity cells. Takes the
// robot's list node.
void MoveRobot(World& w, int32_t node);
// Stops the robot at the field's edges, or wraps its organism to the far side.
void CheckEdges(World& w, int t);

// The mass a robot divides by: 1 + body/10000 + shell/200, never below 0.6 and
// never NaN or infinite.
float RobotMass(float body, float shell);
// The speed cap of a mass: 30 / (mass / 2).
double SpeedCapOf(float mass);
// A stored mass made safe to divide by (not finite counts as 1, below 0.6 as 0.6).
float UsableMass(float m);

// cos(a)(x1 - x2) + sin(a)(y1 - y2), rounded: the x part of the vector made of
// (x1 - x2) along the facing direction a and (y1 - y2) to its right.
int16_t ForwardComponent(float a, int16_t x1, int16_t x2, int16_t y1, int16_t y2);
// -sin(a)(x1 - x2) + cos(a)(y1 - y2), rounded: the y part of the same vector.
int16_t SideComponent(float a, int16_t x1, int16_t x2, int16_t y1, int16_t y2);
// The same with cos(a) and sin(a) given.
int16_t ForwardComponent(double ca, double sa, int16_t x1, int16_t x2, int16_t y1, int16_t y2);
int16_t SideComponent(double ca, double sa, int16_t x1, int16_t x2, int16_t y1, int16_t y2);

// +1 when robot a lies at or right of (below) robot b, else -1; the Rev forms
// compare b with a.
int XSign(const World& w, int a, int b);
int YSign(const World& w, int a, int b);
int XSignRev(const World& w, int a, int b);
int YSignRev(const World& w, int a, int b);
