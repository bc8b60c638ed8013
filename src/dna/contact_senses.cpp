/*
 * Clears a robot's event cells by filling ranges of its memory with zero; cells between the
 * ranges, such as 209, keep their values.
 */
#include "dna/contact_senses.h"

#include <algorithm>

#include "common/mem_cells.h"
#include "common/world.h"

namespace {
// The cell at last is zeroed too, hence the + 1.
void Zero(std::array<int16_t, kMemCells>& m, int first, int last) {
  std::fill(m.begin() + first, m.begin() + last + 1, int16_t{0});
}
}  // namespace

void ClearContactSenses(World& w, int slot) {
  auto& m = w.rob[slot].mem;
  Zero(m, cell::hitup, cell::hitsx);       // 205..208
  Zero(m, cell::shup, cell::edge);         // 210..214
  Zero(m, cell::tpxpos, cell::tpownfwdv);  // 438..448
  Zero(m, cell::trefup, cell::trefage);    // 456..465
  m[cell::trefbody] = 0;                   // 472
}
