// The settings dialog's use of its two editors: the start-region mini-map and the
// mutation-rates dialog.
#include "control/session.h"
#include "common/settings_rec.h"
#include "world/world_state.h"
#include "windows/settings_dialog.h"
#include "windows/region_editor.h"
#include "windows/mutation_rates_dialog.h"

QWidget* SettingsDialog::MakeRegionEditor() { return new RegionEditor; }

void SettingsDialog::ShowRegion(int k) { static_cast<RegionEditor*>(RegionMap)->ShowSpecies(&s_.DlgSett, k); }

void SettingsDialog::EditMutationRates() {
  if (SelectedSpecies < 0 || SelectedSpecies >= kSpeciesSlots) return;
  SpeciesRec& sp = s_.DlgSett.Species[SelectedSpecies];
  MutationRatesDialog& rates = MutationRatesDialog::Instance();
  for (int i = 0; i < 15; ++i) rates.SetRate(i, sp.Rates[i]);
  rates.mutations = sp.MutEnabled;
  rates.exec();
  // The dialog decides what it hands back: the rates unchanged after Cancel.
  for (int i = 0; i < 15; ++i) sp.Rates[i] = rates.Rate(i);
  sp.MutEnabled = rates.mutations;
}
