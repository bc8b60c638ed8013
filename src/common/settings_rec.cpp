#include "common/settings_rec.h"

int SpeciesListLength(const SettRec& s) {
  int n = 0;
  while (n < kSpeciesSlots && !s.Species[n].dnafile.empty()) ++n;
  return n;
}
