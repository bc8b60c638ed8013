// The run of the program around one world: what the user set up and what the run
// keeps between cycles, apart from the simulation itself. The program owns one, the
// benchmark a default one; a world alone (as most tests make it) runs without.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/settings_rec.h"
#include "control/autosave_timer.h"
#include "control/contests.h"
#include "control/league_state.h"
#include "storage/database.h"
#include "storage/organism_exchange.h"
#include "storage/pending_work.h"

struct World;

// What the one-second tick keeps between ticks: the cycle counts it samples, the
// organism download's schedule and the mutation multiplier's swing.
struct SecTickState {
  int32_t LastCycleSample = 0;
  int32_t PrevCycleSample = 0;
  int32_t DlBase = 0;
  int16_t SwingPhase = 0;
  int32_t SwingCycles = 0;  // cycles since the multiplier last switched phase
};

struct Session {
  explicit Session(World& world) : w(world) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  World& w;
  SettRec DlgSett;            // the settings dialog's working copy; a start copies it into CurSett
  Recording Rec;              // the recording file and the snapshot file
  AutoSaveCounters AutoSave;  // never reset by a start, so file numbers keep rising
  bool DNACheck = false;      // the settings dialog's "DNA Scripts Enabled" box
  PendingWork Pending;        // file work between passes
  std::string BackPic;        // background picture, "" for none
  ExchangeState Exchange;     // the organism exchange
  LeagueState League;         // the league's table, challengers and pairing
  ContestRoster Contest;      // the contest's species and their round wins
  SecTickState SecTick;
  // When set, one pass of the main loop writes the name of each step it takes.
  std::vector<const char*>* PassTrace = nullptr;
};
