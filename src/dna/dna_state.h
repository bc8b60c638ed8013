// What the DNA code reads and writes: the robot table, the cell names, the
// settings, the generator and the host it reports to, and the scratch of the DNA
// turn. The world's state derives from it, so a caller that holds the world passes
// the world.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/host.h"
#include "common/restart_watch.h"
#include "common/rng.h"
#include "common/robot_table.h"
#include "common/settings_rec.h"
#include "common/sysvar_names.h"

// What the DNA interpreter keeps between instructions of one gene: the boolean
// stack and the gene running. Each thread running DNA has its own.
struct DnaScratch {
  std::array<int16_t, 21> condstack{};  // the boolean stack, entries 1..20
  int16_t condtop = 0;
  int16_t curgene = 0;
};

// Where the part of the DNA turn that runs on all cores left a robot's turn.
struct DnaPause {
  static constexpr int16_t kDone = -1;  // the turn ended there
  static constexpr int16_t kWhole = 0;  // it runs whole in slot order
  int16_t gene = kWhole;                // otherwise the gene that stopped in front of a draw,
  int32_t at = 0;                       // at this place of its body
};

struct DnaState : RobotTable {
  Host host;  // the program around the world; headless in every part until one is given
  Rng rng;
  SettRec CurSett;
  // The program folder: the names file, and DNA files stored with the "&#" marker.
  std::string MainDir;
  SysvarTable sysvars;  // used from 1
  int16_t MemTop = kMemTop;
  // The selected robot; the gene-activity window shows its genes as they run.
  int16_t FocusRob = 0;
  WorldStarts Starts;  // counted by every start; work under way watches it (RestartWatch)

  // ---- the last mutation round, for the user scripts ----
  std::string MutRemovedVars;  // the last round's cell names taken out of the DNA, each after a blank
  std::string MutAddedVars;    // the last round's cell names put into the DNA, each after a blank

  // ---- scratch of the DNA turn ----
  DnaScratch Interp;                // the interpreter's scratch for turns run on this thread
  std::vector<DnaPause> DnaPaused;  // by slot: where the part of RunAllDna on all cores left the turn
};
