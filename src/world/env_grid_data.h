// The environment grid's data: a coarse map of material amounts over the field,
// 121 by 91 cells of 100 by 100 field units in eleven layers. The world holds one
// (GridObj); the operations on it are in world/env_grid.h.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kGridCols = 121;       // cell columns x 0..120
inline constexpr int kGridRows = 91;        // cell rows y 0..90
inline constexpr int kGridLayers = 11;      // layers z 0..10
inline constexpr int kGridCellUnits = 100;  // field units per cell side

// The layers in use; 0 and 10 are never written, 2..4 hold nothing.
namespace gridlayer {
inline constexpr int16_t Waste = 1;
inline constexpr int16_t Oxygen = 5;
inline constexpr int16_t CarbonDioxide = 6;
inline constexpr int16_t Silica = 7;
inline constexpr int16_t Calcium = 8;
inline constexpr int16_t Temperature = 9;
}  // namespace gridlayer

// One entry of the material table: a name and properties 1..10.
struct MaterialEntry {
  std::string name;
  std::array<float, 11> props{};
};

struct EnvGrid {
  // Singles indexed by layer, column and row; all zero until InitGrid.
  std::vector<float> cells = std::vector<float>(static_cast<size_t>(kGridLayers) * kGridCols * kGridRows, 0.0f);
  // Material descriptions, ending with the entry named "*end*"; entry 0 is the
  // main material. Nothing in the running simulation reads it.
  std::vector<MaterialEntry> mats = {MaterialEntry{}, MaterialEntry{"*end*", {}}};

  static bool Inside(int x, int y, int z) {
    return x >= 0 && x < kGridCols && y >= 0 && y < kGridRows && z >= 0 && z < kGridLayers;
  }
  // Unchecked access, for loops that stay inside the grid; callers with outside
  // indexes check Inside first.
  float& at(int x, int y, int z) { return cells[(static_cast<size_t>(z) * kGridCols + x) * kGridRows + y]; }
  float at(int x, int y, int z) const { return cells[(static_cast<size_t>(z) * kGridCols + x) * kGridRows + y]; }
};
