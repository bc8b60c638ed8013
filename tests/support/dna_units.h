// One instruction of each kind, for tests that spell a DNA out unit by unit.
#pragma once
#include "common/dna_unit.h"

namespace dnaunits {
constexpr DnaUnit N(int16_t v) { return {dk::number, v}; }
constexpr DnaUnit M(int16_t v) { return {dk::memread, v}; }
constexpr DnaUnit C(int16_t v) { return {dk::command, v}; }
constexpr DnaUnit Q(int16_t v) { return {dk::condition, v}; }
constexpr DnaUnit F(int16_t v) { return {dk::flow, v}; }
constexpr DnaUnit L(int16_t v) { return {dk::logic, v}; }
}  // namespace dnaunits
