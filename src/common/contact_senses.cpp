#include "common/contact_senses.h"

#include <algorithm>

#include "common/mem_cells.h"
#include "common/robot_rec.h"

namespace {
void Zero(std::array<int16_t, kMemCells>& m, CellRange c) {
  std::fill(m.begin() + c.first, m.begin() + c.last + 1, int16_t{0});
}
}  // namespace

void ClearContactSenses(RobotRec& r) {
  auto& m = r.mem;
  Zero(m, kHitDirCells);
  Zero(m, kShotDirCells);
  Zero(m, kTiePartnerCells);
  Zero(m, kTieRefCells);
  m[cell::trefbody] = 0;
}
