/*
 * Works on the cell array in w.GridObj, which every function here shares through the world.
 * InitGrid fills it from w.rng, RefreshGridOnRedraw picks a layer for RefreshGrid to even out, and
 * DrawGrid paints a layer through the host. Field coordinates become cell indexes in CellOf, and
 * since the grid's access is unchecked, ValueToGrid and Gridmat test those indexes with Inside
 * first.
 */
#include "world/env_grid.h"

#include <cmath>

#include "common/numeric.h"
#include "world/world_state.h"

namespace {

// Red is the lowest byte. Each part must stay in 0..255, or it carries into the next colour: 256
// red would read as 1 green.
int32_t Rgb(int32_t r, int32_t g, int32_t b) { return r + 256 * g + 65536 * b; }

// Layers 1..8 empty, temperature 20; layers 0 and 10 are left as they are.
void ClearGrid(EnvGrid& g) {
  for (int z = 1; z <= 9; ++z) {
    const float v = z == gridlayer::Temperature ? 20.0f : 0.0f;
    for (int x = 0; x < kGridCols; ++x)
      for (int y = 0; y < kGridRows; ++y) g.at(x, y, z) = v;
  }
}

// A cell index of a field coordinate, or -1 for a NaN (which is no cell).
int32_t CellOf(double v) {
  // Flooring sends -50 to cell -1, which Inside rejects; cutting toward zero would count it in
  // cell 0.
  if (std::isnan(v)) return -1;
  return num::FloorLong(v / kGridCellUnits);
}

}  // namespace

// Takes 4 x 121 x 91 = 44044 draws from w.rng, so moving or skipping the call changes what a
// seeded run draws afterwards.
void InitGrid(World& w) {
  EnvGrid& g = w.GridObj;
  ClearGrid(g);
  // The loop order fixes the order of the draws, so a seeded run repeats its grid.
  for (int z = 1; z <= 9; ++z) {
    for (int x = 0; x < kGridCols; ++x) {
      for (int y = 0; y < kGridRows; ++y) {
        // Layer 9 matches no branch and keeps the 20 from ClearGrid.
        if (z <= 4) {
          g.at(x, y, z) = 0;
        } else if (z <= 6) {
          g.at(x, y, z) = static_cast<float>(128 + num::FloorLong(w.rng.Next() * 20.0) - 10);
        } else if (z <= 8) {
          g.at(x, y, z) = static_cast<float>(50 + num::FloorLong(w.rng.Next() * 20.0) - 10);
        }
      }
    }
  }
}

void SetMainMat(World& w, std::span<const float> dat) {
  if (w.GridObj.mats.empty()) return;
  MaterialEntry& m = w.GridObj.mats[0];
  // Slot 0 of props is never written, and a short dat leaves the remaining properties as they
  // were.
  for (size_t i = 1; i < m.props.size() && i < dat.size(); ++i) m.props[i] = dat[i];
}

void DrawGrid(World& w, int16_t z) {
  const EnvGrid& g = w.GridObj;
  // Keeps an outside z away from the unchecked access; layers 0 and 10 pass but have no colour
  // case, so they also come out black.
  const bool layer = z >= 0 && z < kGridLayers;
  int32_t color = 0;  // an unknown layer keeps the previous square's colour: black throughout
  for (int i = 0; i < kGridCols - 1; ++i) {
    for (int j = 0; j < kGridRows - 1; ++j) {
      // Components stay in 0..255; a NaN cell draws as 0.
      const int32_t v = layer ? static_cast<int32_t>(num::RoundClamp(g.at(i, j, z), 0, 255)) : 0;
      switch (z) {
        case 1: color = Rgb(v, v, 0); break;
        case 2: color = Rgb(v, v, v); break;
        case 3: color = Rgb(0, v, v); break;
        case 4: color = Rgb(v, 0, 0); break;
        case 5: color = Rgb(0, 0, v); break;
        case 6: color = Rgb(v, 0, v); break;
        case 7: color = Rgb(v, v, 125); break;
        case 8: color = Rgb(0, v, 0); break;
        case 9: color = Rgb(v, 100, 100); break;
        default: break;
      }
      const int32_t x1 = kGridCellUnits * i, y1 = kGridCellUnits * j;
      w.host.field->FillFieldRect(x1, y1, x1 + kGridCellUnits, y1 + kGridCellUnits, color);
    }
  }
}

void RefreshGrid(World& w, int16_t z) {
  if (z < 0 || z >= kGridLayers) return;
  EnvGrid& grid = w.GridObj;
  for (int x = 0; x < kGridCols; ++x) {
    for (int y = 0; y < kGridRows; ++y) {
      const float g = grid.at(x, y, z);
      // Gathers the units taken, while g stays the value before any gain, so up to four neighbours
      // can give. With 10 here and 14 to the right, the gap of 4 leaves 11 and 13; a gap of
      // exactly 3 moves nothing.
      float h = 0;
      // In place: later cells see what earlier ones took.
      if (x < kGridCols - 1 && grid.at(x + 1, y, z) - g > 3) { grid.at(x + 1, y, z) -= 1; h += 1; }
      if (x > 0 && grid.at(x - 1, y, z) - g > 3) { grid.at(x - 1, y, z) -= 1; h += 1; }
      if (y < kGridRows - 1 && grid.at(x, y + 1, z) - g > 3) { grid.at(x, y + 1, z) -= 1; h += 1; }
      if (y > 0 && grid.at(x, y - 1, z) - g > 3) { grid.at(x, y - 1, z) -= 1; h += 1; }
      grid.at(x, y, z) += h;
    }
  }
}

void RefreshGridOnRedraw(World& w) {
  if (w.CurSett.CycleCount % 10 != 0) return;
  w.GridLayer += 1;
  // After 9 the count reaches 10 and returns to 1.
  if (w.GridLayer < 1 || w.GridLayer > 9) w.GridLayer = 1;
  RefreshGrid(w, w.GridLayer);
}

void ValueToGrid(World& w, double x, double y, int16_t z, float nut) {
  const int32_t gx = CellOf(x), gy = CellOf(y);
  // A NaN let in here would stay, since it passes the limit test below and every later sum keeps
  // it.
  if (!EnvGrid::Inside(gx, gy, z) || !std::isfinite(nut)) return;
  float& c = w.GridObj.at(gx, gy, z);
  c += nut;
  if (c > 255) c = 255;
}

int32_t Gridx(double x) { return CellOf(x); }
int32_t Gridy(double y) { return CellOf(y); }

float Gridmat(const World& w, double x, double y, int16_t z) {
  const int32_t gx = CellOf(x), gy = CellOf(y);
  if (!EnvGrid::Inside(gx, gy, z)) return 0;
  return w.GridObj.at(gx, gy, z);
}

float GetMat(const World& /*w*/, double /*x*/, double /*y*/) { return 0; }

int32_t FindMat(const World& w, const std::string& name) {
  const auto& mats = w.GridObj.mats;
  // The first of two equal names wins, and the end marker itself is never found.
  for (size_t i = 0; i < mats.size() && mats[i].name != "*end*"; ++i)
    if (mats[i].name == name) return static_cast<int32_t>(i);
  return -1;
}
