/*
 * Turns a typed console line into actions on the world or on one robot, and steps the world for
 * it. A line is parsed into words, and ConsoleCommand picks the action by word 1: commands on the
 * world run at once, while commands on the robot first check that the console's robot is still the
 * one it was opened for. Stepping runs DNA, shots and robots in that order, then draws and yields
 * to the user interface, so a further command can arrive while a run is under way. The stepper's
 * running and remaining fields carry such a command into the current run.
 */
#include "control/console_commands.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "common/leading_number.h"
#include "common/numeric.h"
#include "common/robot_table.h"
#include "control/population_cap.h"
#include "dna/dna_interpreter.h"
#include "dna/sysvar_table.h"
#include "world/env_grid.h"
#include "world/robot_update.h"
#include "world/shots.h"
#include "world/vegetables.h"
#include "world/world_state.h"

std::string ShownNumber(int64_t v) { return (v >= 0 ? " " : "") + std::to_string(v); }

// ---------------------------------------------------------------- words

const std::string& ConsoleWords::text(int ind) const {
  // Callers get a reference, so the empty answer must outlive the call; a static does.
  static const std::string empty;
  if (ind < 0 || ind > wcount || ind > kConsoleWords) return empty;
  return words[static_cast<size_t>(ind)];
}

// Words are numbered from 1, and a blank always ends a word: "set  5" gives "set", "" and "5", so
// wcount is 3. A blank at the end of the line adds one more empty word.
void ConsoleWords::parse(const std::string& line) {
  for (auto& s : words) s.clear();
  wcount = 0;
  size_t from = 0;
  while (true) {
    const size_t blank = line.find(' ', from);
    const size_t end = blank == std::string::npos ? line.size() : blank;
    if (wcount < kConsoleWords) words[static_cast<size_t>(++wcount)] = line.substr(from, end - from);
    if (blank == std::string::npos) break;
    from = blank + 1;
  }
}

void ConsoleWords::set(std::initializer_list<const char*> ws) {
  for (auto& s : words) s.clear();
  wcount = 0;
  for (const char* s : ws)
    if (wcount < kConsoleWords) words[static_cast<size_t>(++wcount)] = s;
}

// ---------------------------------------------------------------- history

void ConsoleHistory::Add(const std::string& line) {
  // The cursor ends one past the new line, so the first Up returns the line just entered. With
  // histnext at 100 the line goes into entry 100 and the next one overwrites entry 0.
  cmdhistory[static_cast<size_t>(histnext)] = line;
  histnext = static_cast<int16_t>(histnext >= kHistoryTop ? 0 : histnext + 1);
  histcur = histnext;
}

const std::string& ConsoleHistory::Up() {
  histcur = static_cast<int16_t>(histcur <= 0 ? kHistoryTop : histcur - 1);
  return cmdhistory[static_cast<size_t>(histcur)];
}

const std::string& ConsoleHistory::Down() {
  histcur = static_cast<int16_t>(histcur >= kHistoryTop ? 0 : histcur + 1);
  return cmdhistory[static_cast<size_t>(histcur)];
}

// ---------------------------------------------------------------- pane

void ConsoleAppend(std::string& pane, const std::string& txt) {
  pane += "\r\n";
  pane += txt;
  if (pane.size() <= kConsolePaneLimit) return;
  const size_t cr = pane.find('\r');
  if (cr == std::string::npos) return;
  // What follows the first CR and the LF after it.
  const size_t lf = pane.find('\n', cr);
  // Both characters of the line break go with the first line, or the pane would begin with a stray
  // LF.
  pane.erase(0, lf == std::string::npos ? cr + 1 : lf + 1);
}

// ---------------------------------------------------------------- the robot

namespace {
}  // namespace

ConsoleRobot ConsoleRobotOf(const World& w, int16_t slot) {
  ConsoleRobot r;
  r.slot = slot;
  r.run = RestartWatch(w.Starts);
  if (IsRobotSlot(slot)) r.serial = w.rob[slot].serial;
  return r;
}

// The slot test comes first because it guards the indexing of rob. The serial tells a robot from a
// later one in the same slot, and the restart watch covers serials that begin again in a new run.
bool ConsoleRobotLive(const World& w, const ConsoleRobot& r) {
  return IsRobotSlot(r.slot) && !r.run.Restarted() && w.rob[r.slot].inuse != 0 && w.rob[r.slot].serial == r.serial;
}

// No blank after "Robot" here, since ShownNumber brings its own: serial 7 reads "Robot 7 is gone".
std::string ConsoleGoneText(const ConsoleRobot& r) {
  return "Robot" + ShownNumber(r.serial) + " is gone: this console no longer acts on it";
}

std::string ConsoleTitle(const World& w, int16_t slot) {
  return "Robot " + ShownNumber(IsRobotSlot(slot) ? w.rob[slot].serial : 0) + " console";
}

std::string ConsoleWelcome(const World& w, int16_t slot) {
  if (!IsRobotSlot(slot)) return "Robot  0 -  console";
  return "Robot " + ShownNumber(w.rob[slot].serial) + " - " + w.rob[slot].specfile + " console";
}

// ---------------------------------------------------------------- stepping

namespace {

// Local time in whole seconds, 0 to 86399 on an ordinary day, which a float holds exactly.
float SecondsSinceMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<float>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

// One console cycle; false when the world restarted under it.
bool ConsoleCycleOnce(World& w, ConsoleStepper& st) {
  SettRec& s = w.CurSett;
  const RestartWatch watch(w.Starts);
  st.cyc += 1;
  const int focus = w.FocusRob;
  s.CycleCount += 1;
  RunAllDna(w, Workers(w));
  StepShots(w);
  StepRobots(w);
  if (TakeRestartRequest(w)) w.host.events->StartSimulation();  // every animal died
  // After a restart the rest of the cycle would draw, feed and cull a world that these steps did
  // not run on.
  if (watch.Restarted()) return false;
  // Drawn always, also while video is off.
  RefreshGridOnRedraw(w);
  w.host.field->Redraw();
  LightFeedVegs(w, static_cast<int16_t>(s.VegFeed));
  if (w.host.windows->DetailsVisible()) w.host.windows->InfoUpdate(focus);
  const float t = st.clock ? st.clock() : SecondsSinceMidnight();
  // At midnight the clock falls from 86399 to 0; lowering lastsec with it lets the caption go on
  // at the next second instead of a day later.
  if (t < st.lastsec) st.lastsec = t;
  if (t > st.lastsec) {
    // The cycle that first sees a new second is counted in the caption: after a reset, cycles at
    // 100, 100 and 101 with lastsec 100 show 3, and counting starts again from 0.
    w.host.field->CycCaption(static_cast<float>(st.cyc));
    st.lastsec = t;
    st.cyc = 0;
  }
  if ((s.CullMethod == 1 || s.CullMethod == 2) && w.ObjCount > s.VegPopCap) popcontrol(w);
  w.host.loop->YieldToUserInterface();
  // The yield can let a start through, so the watch is asked a second time.
  return !watch.Restarted();
}

}  // namespace

int32_t ConsoleStepper::cycle(World& w, int32_t num) {
  if (num <= 0) return 0;
  num = std::min(num, kMaxConsoleCycles);
  if (running) {
    // A cycle command that came in during a yield: the run under way does it.
    remaining = std::min(remaining + num, kMaxConsoleCycles);
    return 0;
  }
  running = true;
  remaining = num;
  int32_t done = 0;
  while (remaining > 0) {
    // Counted down before the cycle runs, so a command arriving in its yield adds to what is
    // really left. With "cycle 5" and a "cycle 3" during the second yield, remaining goes from 3
    // to 6 and the outer call returns 8; the inner one returns 0.
    --remaining;
    ++done;
    if (!ConsoleCycleOnce(w, *this)) break;
  }
  // A restart drops the cycles still owed, including those added during the run.
  remaining = 0;
  running = false;
  return done;
}

// ---------------------------------------------------------------- interpreter

const std::vector<std::string>& ConsoleHelpLines() {
  static const std::vector<std::string> lines = {
      "",
      "This console works as an input/output interface for a single robot.",
      "It could be used for robot debugging and manipulation.",
      "One of the most useful features of the r.c. is that it shows",
      "which parts of the dna are executed in each cycle. Just press the single",
      "cycle button to try. To watch the entire dna, just click the button at",
      "the extreme right in the console.",
      "",
      "Other commands are:",
      "printeye : prints the eye cells status",
      "printtouch : prints the touch cells status",
      "printtaste : prints the taste (hit) cells status",
      "printmem (or ?) (.var|n): prints value of .var or location n",
      "set (.var|n) value : stores value in variable .var or location n",
      "energy e : sets the robot's energy at e",
      "cycle n : executes n cycles",
      "execrob : executes all robots without doing a cycle",
      "showdna : brings up the robot details window showing the robot's dna",
  };
  return lines;
}

std::string ShowMemLoc(const World& w, int16_t slot, const std::string& x) {
  if (!IsRobotSlot(slot)) return {};
  // A number is tried first; only when it comes out as 0 is the word looked up as a variable.
  // Location 5 holding -3 shows as " 5->-3".
  int32_t loc = num::ToShort(LeadingNumber(x));
  if (loc == 0) loc = LookupVar(w, slot, x);
  if (loc <= 0 || loc >= 1000) return {};
  return ShownNumber(loc) + "->" + ShownNumber(w.rob[slot].mem[static_cast<size_t>(loc)]);
}

namespace {

std::string Cells(const RobotRec& r, std::initializer_list<std::pair<const char*, int>> parts) {
  std::string out;
  for (const auto& [label, cell] : parts) out += label + ShownNumber(r.Mem(cell));
  return out;
}

// A typed number for a value that must be a real number: nothing for "nan" or "inf".
bool FiniteNumber(const std::string& text, double& v) {
  v = LeadingNumber(text);
  return std::isfinite(v);
}

}  // namespace

void ConsoleCommand(World& w, const ConsoleRobot& robot, const ConsoleWords& words, ConsoleUi& ui,
                    ConsoleStepper& stepper) {
  const std::string& c = words.text(1);
  // Commands on the world work from any console.
  if (c == "cycle") {
    stepper.cycle(w, num::ToShort(LeadingNumber(words.text(2))));
    return;
  }
  if (c == "play") {
    w.Active = true;
    return;
  }
  if (c == "pause") {
    w.Active = false;
    return;
  }
  if (c == "execrob") {
    RunAllDna(w, Workers(w));
    return;
  }
  if (c == "showdna") {
    ui.ShowDna();
    return;
  }
  if (c == "help") {
    for (const std::string& l : ConsoleHelpLines()) ui.TextOut(l);
    return;
  }
  // A new robot command needs its name here as well as a branch below, ahead of the last else,
  // which takes whatever remains as printmem.
  const bool onRobot = c == "printeye" || c == "printtouch" || c == "printtaste" || c == "energy" || c == "set" ||
                       c == "printmem" || c == "?";
  if (!onRobot) return;
  if (!ConsoleRobotLive(w, robot)) {
    ui.TextOut(ConsoleGoneText(robot));
    return;
  }
  // Bound only after the live check, which also proves the slot a valid index.
  RobotRec& r = w.rob[robot.slot];
  if (c == "printeye") {
    std::string out;
    for (int k = 501; k <= 509; ++k) out += ShownNumber(r.Mem(k));
    ui.TextOut(out);
  } else if (c == "printtouch") {
    // The last two cells are out of numeric order on purpose of the labels: Sx reads 208 and Dx
    // reads 207.
    ui.TextOut(Cells(r, {{"Up:", 205}, {" Dn:", 206}, {" Sx:", 208}, {" Dx:", 207}}));
  } else if (c == "printtaste") {
    ui.TextOut(Cells(r, {{"Up:", 210}, {" Dn:", 211}, {" Sx:", 213}, {" Dx:", 212}}));
  } else if (c == "energy") {
    double v = 0;
    // A non-finite energy would poison every sum it enters.
    if (!FiniteNumber(words.text(2), v) || std::fabs(v) > 3.0e38) {
      ui.TextOut("energy needs a finite number");
      return;
    }
    r.nrg = static_cast<float>(v);
  } else if (c == "set") {
    double v = 0;
    if (!FiniteNumber(words.text(3), v)) {
      ui.TextOut("set needs a finite number");
      return;
    }
    const int32_t loc = LookupVar(w, robot.slot, words.text(2));
    // A location outside 0..1000 stores nothing.
    if (loc >= 0 && loc <= 1000) r.mem[static_cast<size_t>(loc)] = num::ToShort(v);
    const std::string shown = ShowMemLoc(w, robot.slot, words.text(2));
    if (!shown.empty()) ui.TextOut(shown);
  } else {  // printmem, ?
    const std::string shown = ShowMemLoc(w, robot.slot, words.text(2));
    if (!shown.empty()) ui.TextOut(shown);
  }
}
