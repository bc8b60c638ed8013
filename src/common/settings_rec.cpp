/*
 * Counts species only up to the first gap, ignoring any behind it, and clamps out-of-range
 * settings in place: a FieldW of 0 becomes 1.
 */
#include "common/settings_rec.h"

#include <algorithm>

int SpeciesListLength(const SettRec& s) {
  int n = 0;
  while (n < kSpeciesSlots && !s.Species[n].dnafile.empty()) ++n;
  return n;
}

void HoldSettingsInRange(SettRec& s) {
  s.FieldW = std::clamp(s.FieldW, 1, kMaxFieldSide);
  s.FieldH = std::clamp(s.FieldH, 1, kMaxFieldSide);
  for (SpeciesRec& sp : s.Species) {
    for (int32_t* edge : {&sp.RegLeft, &sp.RegRight, &sp.RegTop, &sp.RegBottom})
      *edge = std::clamp(*edge, -num::kMaxCoord, num::kMaxCoord);
  }
}
