// The world's state: what a cycle reads and writes, and what a save and the
// checksum cover. Its base is the part the DNA code works on (DnaState: the robot
// table, cell names, settings, generator, host); beside the state, the world owns
// the scratch and threads of a cycle (CycleContext). Functions take the world they
// work on; two worlds never share state. What belongs to the run of the program
// rather than to the simulation (the dialog's settings, the recording, pending file
// work, the contest's roster, the displays) is the control layer's Session.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/robot_rec.h"
#include "common/script_entry.h"
#include "dna/dna_reader.h"
#include "dna/dna_state.h"
#include "world/cycle_context.h"
#include "world/env_grid_data.h"
#include "world/neighbour_index.h"
#include "world/robot_list.h"
#include "world/shot_table.h"

// The shots are a base of their own (ShotTable) for the functions that keep them.
struct World : DnaState, ShotTable {
  World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- census of the last life pass ----
  int16_t ObjCount = 0;
  int16_t AnimalCount = 0;
  int16_t VegCount = 0;
  int16_t CorpseCount = 0;
  int32_t VegNrgSum = 0;

  // ---- robot list and neighbour index ----
  list RobList;
  // Every copy of the robots' places and the aims' cosines and sines
  // (world/neighbour_index.h): a robot moves through it alone.
  NeighbourIndex Index{rob};

  // ---- robots from DNA files ----
  // Species' DNA files as read once for this world, by path (RobotFromSpeciesFile):
  // the record of a robot just read from the file, and the file's header values.
  struct ParsedDna {
    std::string path;
    RobotRec rec;
    DnaHeader head;
  };
  std::vector<ParsedDna> DnaCache;

  // ---- robot update ----
  int16_t WasteThreshold = 0;      // 0: not set yet (400 at first use); -1: no scramble
  int16_t JustLoaded = 0;   // the first update after a load: nobody dies, no energy is 0
  int16_t JustStarted = 0;  // the first update after a start: no automatic restart yet

  // ---- the contest's clock and the automatic restart (the roster is the run's) ----
  int16_t ContestOn = 0;            // a contest runs: the update counts its clock
  int16_t ContestRound = 0;
  int16_t ContestRounds = 5;
  int16_t ContestCheckCycles = 10;  // cycles between two censuses
  float ContestTimer = 0;           // cycles since the last census
  int32_t RestartCount = 0;
  bool NothingPlaced = false;  // the last start placed no robot: no automatic restart
  int16_t AutoRestart = 0;     // a world whose animals all died starts again

  // ---- field ----
  bool Daytime = true;    // day or night; the senses show it, the vegetable feeding toggles it
  int16_t HeldRob = 0;   // the robot the mouse is dragging (0 none): it keeps its velocity

  // ---- ties, portals, exchange and league ----
  float TieSpringK = 0.01f;
  float OutPortX = 0, OutPortY = 0, InPortX = 0, InPortY = 0, PortSize = 480;
  int16_t IntActive = 0;  // the organism exchange is on: the portals take part in the cycle
  int16_t LeagueOn = 0;
  int16_t LeagueTagRef = 0;  // eye reads of slot 11's DNA, the league's DNA tag compares with it

  // ---- vegetables ----
  int32_t RepopCount = 0;     // calls counted toward the next regrowth; the remainder carries over
  int32_t DayNightCount = 0;  // feedings since day and night last switched

  // ---- environment grid ----
  EnvGrid GridObj;
  int16_t GridLayer = 0;  // the layer the field drawing refreshed last, 1..9 (0 before the first)

  // ---- settings ----
  ScriptTable ScriptTab{};  // the user scripts, entries 1..9; kept in the settings file

  // ---- run ----
  bool Active = true;        // the loop advances the world only while set; pausing clears it
  int16_t NoDeathBurst = 0;  // a removed robot leaves without its burst of shots (main window option)

  // ---- not state: the scratch and the threads of a cycle ----
  CycleContext Cycle;
};

// The world's worker threads, made on first use with its thread count.
WorkerPool& Workers(World& w);
// Sets the count of the cycle about to run: the fixed count, or the tuner's choice.
void StartCycleThreads(World& w);
// Tells the tuner how long the cycle's passes over the robots took.
void EndCycleThreads(World& w, double seconds);
// The count the cycles ran on: the fixed one, or the one the tuner used most.
int CycleThreadsUsed(const World& w);
