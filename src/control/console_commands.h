// The robot console without its window: the words of a typed line, the history ring,
// the output pane's text, the command interpreter that every console hands its lines
// to, and the cycle stepping of the console and the toolbar's single-cycle key.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/restart_watch.h"

struct World;

// v as decimal text, a leading blank when not negative ("  5" reads " 5", "-5").
std::string ShownNumber(int64_t v);

// ---- the words of a line ----
// Cut at every blank: two blanks in a row give an empty word, a line without blanks
// is one word. The word table holds words 1..100; words past the 100th are dropped.
inline constexpr int kConsoleWords = 100;
struct ConsoleWords {
  std::array<std::string, kConsoleWords + 1> words{};  // entry 0 stays empty
  int16_t wcount = 0;
  // Word ind of the last parsed line; "" out of 1..wcount.
  const std::string& text(int ind) const;
  void parse(const std::string& line);
  void set(std::initializer_list<const char*> ws);  // the buttons' ready-made lines
};

// ---- the history of entered lines: a ring of 101 ----
inline constexpr int kHistoryTop = 100;
struct ConsoleHistory {
  std::array<std::string, kHistoryTop + 1> cmdhistory{};
  int16_t histnext = 0;
  int16_t histcur = 0;
  void Add(const std::string& line);  // store at histnext, advance, browse from there
  const std::string& Up();            // the entry before the cursor (from 0 to 100)
  const std::string& Down();          // the entry after the cursor (from 100 to 0)
};

// ---- the output pane ----
inline constexpr size_t kConsolePaneLimit = 2500;
// CR LF and the line appended; when the text is then longer than the limit, its first
// line goes (once per line appended, so long lines may keep it above the limit).
void ConsoleAppend(std::string& pane, const std::string& txt);

// ---- the robot a console belongs to ----
// A slot is reused once its robot is removed, and slots and serials start again with
// every new or loaded simulation, so a console knows its robot by all three.
struct ConsoleRobot {
  int16_t slot = 0;
  int32_t serial = 0;
  RestartWatch run;  // taken with the robot: a start makes it another world
};
ConsoleRobot ConsoleRobotOf(const World& w, int16_t slot);
// The console's robot is still in the world.
bool ConsoleRobotLive(const World& w, const ConsoleRobot& r);
std::string ConsoleGoneText(const ConsoleRobot& r);

// The caption and the welcome line of a new console for the robot in slot.
std::string ConsoleTitle(const World& w, int16_t slot);
std::string ConsoleWelcome(const World& w, int16_t slot);

// ---- stepping the world cycle by cycle ----
// A count is clamped to this, so one command cannot tie the program up for hours.
inline constexpr int32_t kMaxConsoleCycles = 10000;
struct ConsoleStepper {
  int32_t cyc = 0;       // cycles in the current wall-clock second
  float lastsec = -1;    // the last whole second seen (-1: none yet)
  // Whole seconds since midnight; tests give their own clock.
  std::function<float()> clock;
  // While one run of cycles is under way, a further cycle command adds to it.
  bool running = false;
  int32_t remaining = 0;

  // num whole cycles, drawn, whether or not the world is paused; yields after each.
  // Stops early when the world restarts. Returns the cycles done.
  int32_t cycle(World& w, int32_t num);
};

// ---- the interpreter ----
// What the commands ask of the windows.
class ConsoleUi {
 public:
  virtual ~ConsoleUi() = default;
  // A line to the console of the robot that typed the command.
  virtual void TextOut(const std::string& line) = 0;
  // "showdna": the details window shows the selected robot and its DNA.
  virtual void ShowDna() {}
};

// The help lines, in order.
const std::vector<std::string>& ConsoleHelpLines();

// The command in words (word 1, exact case) for the console's robot. Commands on the
// robot itself do nothing but say so when the robot is gone. Unknown commands are ignored.
void ConsoleCommand(World& w, const ConsoleRobot& robot, const ConsoleWords& words, ConsoleUi& ui,
                    ConsoleStepper& stepper);

// "printmem": "N(location)->N(value)" for a cell 1..999 named by x; "" for none.
std::string ShowMemLoc(const World& w, int16_t slot, const std::string& x);
