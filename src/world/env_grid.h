// The environment grid's operations: seeding at a new simulation, the slow
// spreading of one layer, and drawing one layer as coloured squares. No robot
// reads or writes the grid.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "world/env_grid_data.h"

struct World;

// Clears and seeds every layer: waste and layers 2..4 zero, oxygen and carbon
// dioxide 118..137, silica and calcium 40..59, temperature 20. Draws one random
// value per cell of layers 5..8, layer by layer, column by column.
void InitGrid(World& w);
// Copies dat[1..10] into the properties of material entry 0.
void SetMainMat(World& w, std::span<const float> dat);
// Draws layer z as 120 by 90 filled squares (the last column and row are not drawn).
void DrawGrid(World& w, int16_t z);
// One spreading pass over layer z, in place: a neighbour holding more than 3 above
// a cell gives it one unit. The layer's total is unchanged. Layers outside 0..10
// are left alone.
void RefreshGrid(World& w, int16_t z);
// The field drawing's share of the grid: on cycles that are a multiple of 10 the
// next layer of 1..9 (in turn, carried over between simulations) gets one pass.
void RefreshGridOnRedraw(World& w);
// Adds nut to the cell under field point (x, y) of layer z, at most 255. A point
// outside the grid changes nothing.
void ValueToGrid(World& w, double x, double y, int16_t z, float nut);
// The cell column and row of a field coordinate, Int(v / 100); -1 for a NaN.
int32_t Gridx(double x);
int32_t Gridy(double y);
// The value of the cell under field point (x, y) in layer z; 0 outside the grid.
float Gridmat(const World& w, double x, double y, int16_t z);
// A stub the grid carries: limits x and y to 100 and gives the empty value, 0.
float GetMat(const World& w, double x, double y);
// The index of the named material entry, -1 when the name is not in the table.
int32_t FindMat(const World& w, const std::string& name);
