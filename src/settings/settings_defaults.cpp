/*
 * Writes a fixed set of starting costs, exchange, light and decay settings into a record, together
 * with the caller's field size.
 */
#include "settings/settings_defaults.h"

#include "common/numeric.h"
#include "common/settings_rec.h"

// The size is stored as given, without limits, and FieldStep is not derived from it.
void SetSettingsStartValues(SettRec& s, int32_t fieldW, int32_t fieldH) {
  s.FieldW = fieldW;
  s.FieldH = fieldH;
  s.CostStore = 0.2f;
  s.ExchangeFixed = 75;
  s.LightLevel = 75;
  s.PondActive = num::kFalse;
  s.KineticCost = num::kFalse;
  s.CostCond = 0;
  s.CostChem = 1;
  s.ExchangeIsProp = num::kTrue;
  s.ExchangeShare = 2.5f;
  s.NoTies = num::kFalse;
  s.TieDrawMode = num::kTrue;
  s.CorpsesOn = num::kFalse;
  s.DayCycleOn = num::kFalse;
  s.LightGradient = 1;
  s.DecayKind = 2;
  s.DecayEvery = 5;
  s.DecayAmount = 10;
  s.CostMove = 0.5f;
  s.MutFactor = 1;
  s.AutoSimEvery = 0;
}
