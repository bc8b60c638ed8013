/*
 * These tests pin down how a settings record starts, copies and counts its species. The first
 * fills a new record through SetSettingsStartValues and checks both the set values and those left
 * at zero. The others assign whole records to each other in both directions, then fill name slots
 * directly to see where SpeciesListLength stops.
 */
#include <gtest/gtest.h>

#include "common/settings_rec.h"
#include "settings/settings_defaults.h"

TEST(SettingsStartValues, AreTheLiveRecordsBeforeAnyFile) {
  SettRec s;
  SetSettingsStartValues(s, 1280, 960);
  EXPECT_EQ(s.FieldW, 1280);
  EXPECT_EQ(s.FieldH, 960);
  EXPECT_EQ(s.CostStore, 0.2f);
  EXPECT_EQ(s.ExchangeFixed, 75);
  EXPECT_EQ(s.LightLevel, 75);
  EXPECT_EQ(s.PondActive, 0);
  EXPECT_EQ(s.KineticCost, 0);
  EXPECT_EQ(s.CostCond, 0);
  EXPECT_EQ(s.CostChem, 1);
  EXPECT_EQ(s.ExchangeIsProp, -1);
  EXPECT_EQ(s.ExchangeShare, 2.5f);
  EXPECT_EQ(s.NoTies, 0);
  EXPECT_EQ(s.TieDrawMode, -1);
  EXPECT_EQ(s.CorpsesOn, 0);
  EXPECT_EQ(s.DayCycleOn, 0);
  EXPECT_EQ(s.LightGradient, 1);
  EXPECT_EQ(s.DecayKind, 2);
  EXPECT_EQ(s.DecayEvery, 5);
  EXPECT_EQ(s.DecayAmount, 10);
  EXPECT_EQ(s.CostMove, 0.5f);
  EXPECT_EQ(s.MutFactor, 1);
  EXPECT_EQ(s.AutoSimEvery, 0);
  // Fields not set here start at zero; a VegPopCap of 0 says no settings were ever applied.
  EXPECT_EQ(s.VegPopCap, 0);
  EXPECT_EQ(s.VegMin, 0);
  EXPECT_EQ(s.CycleCount, 0);
  EXPECT_EQ(s.SpeciesCount, 0);
  EXPECT_EQ(SpeciesListLength(s), 0);
  EXPECT_EQ(s.Friction, 0);
  EXPECT_TRUE(s.RecFile.empty());
}

// Slot 50 is the last of the 51, so checking it beside slot 0 shows that the copy spans the whole
// array. Text, a nested number and an array element are each changed in the source afterwards; a
// shared buffer would show up as a changed value in the copy.
TEST(SettingsRecord, ACopyIsDeep) {
  SettRec dlg;
  dlg.OptText = "notes";
  dlg.RecFile = "&#\\database\\run.txt";
  dlg.Species[0].dnafile = "Alga.txt";
  dlg.Species[0].dnadir = "&#\\robots";
  dlg.Species[0].Comment = "'a plant";
  dlg.Species[50].dnafile = "last.txt";
  dlg.Species[0].Rates[3] = 100;

  SettRec cur = dlg;  // CurSett := DlgSett
  dlg.OptText = "changed";
  dlg.RecFile.clear();
  dlg.Species[0].dnafile = "Other.txt";
  dlg.Species[0].dnadir += "\\more";
  dlg.Species[0].Comment.clear();
  dlg.Species[50].dnafile.clear();
  dlg.Species[0].Rates[3] = 7;
  EXPECT_EQ(cur.OptText, "notes");
  EXPECT_EQ(cur.RecFile, "&#\\database\\run.txt");
  EXPECT_EQ(cur.Species[0].dnafile, "Alga.txt");
  EXPECT_EQ(cur.Species[0].dnadir, "&#\\robots");
  EXPECT_EQ(cur.Species[0].Comment, "'a plant");
  EXPECT_EQ(cur.Species[50].dnafile, "last.txt");
  EXPECT_EQ(cur.Species[0].Rates[3], 100);

  dlg = cur;  // and back: DlgSett := CurSett
  cur.Species[0].dnafile = "x";
  EXPECT_EQ(dlg.Species[0].dnafile, "Alga.txt");
}

TEST(SettingsRecord, TheSpeciesListEndsAtTheFirstEmptyName) {
  struct Case {
    std::vector<int> named;  // slots with a dnafile
    int16_t speciesCount;
    int length;
  };
  // With each slot named there is no empty name to end the list, so the length has to stop at
  // kSpeciesSlots instead of reading past the array.
  std::vector<int> all;
  for (int i = 0; i < kSpeciesSlots; ++i) all.push_back(i);
  const Case cases[] = {
      {{}, 0, 0},
      {{1, 2, 3}, 4, 0},  // slot 0 empty: no species, whatever SpeciesCount says
      {{0, 1, 3}, 4, 2},
      {all, 51, kSpeciesSlots},
  };
  for (const auto& c : cases) {
    SettRec s;
    // Only dnafile is filled, because the name alone decides whether a slot counts. For slots 0, 1
    // and 3 the gap at 2 ends the list, giving 2 although SpeciesCount says 4.
    for (int i : c.named) s.Species[i].dnafile = "s" + std::to_string(i) + ".txt";
    s.SpeciesCount = c.speciesCount;
    EXPECT_EQ(SpeciesListLength(s), c.length) << c.named.size();
  }
}
