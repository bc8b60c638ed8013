// The one world object: every table the simulation works on. Functions take the
// world they work on; two worlds never share state.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/host.h"
#include "common/rng.h"
#include "common/robot_list.h"
#include "common/robot_rec.h"
#include "common/settings_rec.h"
#include "common/shot_rec.h"

// Header values of the DNA file being read, confirmed only by a matching hash.
struct DnaHeader {
  std::string name;
  int32_t generation = 0;
  int32_t mutations = 0;
};

struct World {
  World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- robot table ----
  std::vector<RobotRec> rob;  // RobTable, slots 0..5000
  int16_t TopSlot = 0;
  int16_t FocusRob = 0;
  int32_t LastSerial = 0;
  int32_t EndSentinelX = 0;
  int16_t ObjCount = 0;
  int16_t AnimalCount = 0;
  int16_t VegCount = 0;
  int16_t CorpseCount = 0;
  int32_t VegNrgSum = 0;

  // ---- robot list and x-index ----
  list RobList;
  std::array<int16_t, kRobSlots> XIndex{};
  int16_t XIndexCount = 0;

  // ---- DNA language ----
  std::array<SysvarEntry, 1001> sysvars{};  // used from 1
  int16_t MemTop = kMemTop;
  std::array<int16_t, 21> condstack{};  // the boolean stack, entries 1..20
  int16_t condtop = 0;
  int16_t curgene = 0;
  DnaHeader DnaHeadTmp;

  // ---- shots ----
  std::vector<ShotRec> Shots;  // ShotTable, slot 0 unused
  int32_t TopShot = 0;

  // ---- settings ----
  SettRec CurSett;
  SettRec DlgSett;

  // ---- run ----
  Rng rng;
  std::string MainDir;       // the program folder: data folders and the names file
  uint64_t RunNumber = 0;    // raised by every start; a pass that sees it change returns
  int16_t nopoff = 0;        // no death burst on removal (main window option)

  Host* host = &HeadlessHost();

  // ---- hooks installed by higher layers ----
  // A removed robot's database row, called while the record is still whole.
  std::function<void(World&, int)> RecordRemovedRobot;
};
