// A fingerprint of a world, for determinism checks and the benchmark.
#pragma once
#include <cstdint>

struct RobotTable;

// Of every live robot, in slot order: slot, position, energy, body, memory and DNA.
uint64_t WorldChecksum(const RobotTable& w);
