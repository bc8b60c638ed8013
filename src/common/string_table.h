// The program's string table: every window caption, label and common message
// text under its number, in English. Windows look their texts up by the numbers
// their controls carry; code that needs a message text asks by number too.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The numbers of the texts that code asks for by name.
namespace txt {
inline constexpr int32_t LblCycles = 14001;
inline constexpr int32_t LblObjects = 14002;
inline constexpr int32_t LblRobots = 14003;
inline constexpr int32_t LblVegs = 14004;
inline constexpr int32_t LblBorn = 14005;
inline constexpr int32_t LblTotCycles = 14006;
inline constexpr int32_t LblTimeRun = 14007;
inline constexpr int32_t MsgQuit = 20001;
inline constexpr int32_t MsgWarning = 20004;
inline constexpr int32_t MsgNoSysvars = 20005;
inline constexpr int32_t MsgNoSettings = 20006;
inline constexpr int32_t MsgChooseDna = 20010;
inline constexpr int32_t MsgPropsFor = 20011;
inline constexpr int32_t MsgNone = 20012;
inline constexpr int32_t MsgCannotFind = 20013;
inline constexpr int32_t MsgNotValidRobot = 20014;
inline constexpr int32_t MsgDnaNotSaved = 20015;
inline constexpr int32_t MsgSaveDna = 20016;
inline constexpr int32_t MsgSaveSim = 20017;
inline constexpr int32_t MsgLoadSim = 20018;
}  // namespace txt

struct StringEntry {
  int32_t number;
  std::string_view text;  // empty: a number the program keeps but whose wording it does not carry
};

// The whole table, sorted by number.
std::span<const StringEntry> StringTable();

// The text under a number; nothing when the table holds no text under it.
std::optional<std::string_view> FindText(int32_t number);

// The text under a number, or an empty text when there is none.
std::string TextOf(int32_t number);

// The message texts that the windows and the core keep by name, filled once at
// start-up. Each one stays empty when its number has no text.
struct LocalTextsRec {
  // status bar labels
  std::string LblCycles, LblObjects, LblRobots, LblVegs, LblBorn, LblTotCycles, LblTimeRun;
  // messages and dialog titles
  std::string MsgQuit, MsgWarning, MsgNoSysvars, MsgNoSettings, MsgChooseDna, MsgPropsFor, MsgNone,
      MsgCannotFind, MsgNotValidRobot, MsgDnaNotSaved, MsgSaveDna, MsgSaveSim, MsgLoadSim;
};

// One named text: its field in LocalTextsRec and the number it is loaded from.
struct LocalTextSlot {
  std::string_view name;
  int32_t number;
  std::string LocalTextsRec::*field;
};

// The named texts in the order they are loaded.
std::span<const LocalTextSlot> LocalTextSlots();

// The program's named texts (empty until LoadLocalTexts runs).
LocalTextsRec& LocalTexts();

// Fills every named text from the table; a number without a text leaves its
// name empty and the loading goes on.
void LoadLocalTexts(LocalTextsRec& into);
void LoadLocalTexts();  // into LocalTexts()
