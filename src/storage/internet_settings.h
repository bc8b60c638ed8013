// The organism exchange's own settings file, "intsett.ini" in the program folder:
// ten lines of text (nickname, server, three unused placeholders, the download
// period, download-after-upload, the fewest cells, sharing on, no vegetables).
// The settings dialog reads and writes it; the exchange takes its values at start.
#pragma once
#include <cstdint>
#include <string>

// The texts and check-box states of the internet frame, as the file holds them.
// A check box is 0 (unticked) or 1 (ticked).
struct IntSettText {
  std::string Nick = "name", Server = "Server", CyclesText = "100000", MinCellsText = "0";
  int16_t WhenUpload = 0, ActiveCheck = 0, NoVegs = 0;
};

// Reads mainDir's intsett.ini. A missing file gives the design values with
// NoVegs ticked (the first start); a short file keeps them for the lines it
// lacks, and a check-box line that is not 0 or 1 keeps its first-start state.
// Never fails.
IntSettText IntSettLoad(const std::string& mainDir);

// Writes the ten lines (CR LF) to mainDir's intsett.ini, replacing it whole.
// A text is written as a line holds it: without control characters and byte
// order marks, then without surrounding blanks, the nickname cut to its
// kIntNickMaxChars; a check box other than 1 is unticked. Loading the file gives
// exactly what was written. Empty on success, else the reason.
std::string IntSettSave(const std::string& mainDir, const IntSettText& t);

// What the exchange runs with.
struct ExchangeSettings {
  std::string IntNick, IntServer;
  bool IntActive = false;
  int32_t IntDlInterval = 0;
  bool IntDlOnUpload = false, NoVegTransfer = false;
  int16_t MinCells = 0;
};

// The exchange settings from the frame's texts, as the dialog applies them when it
// loads. The period and the fewest cells get the same floors as their boxes do
// on losing focus, so a hand-edited file cannot ask for a download every cycle.
void ApplyIntSett(const IntSettText& t, ExchangeSettings& s);

// The period box on losing focus: below 5000 becomes 5000, and the text is
// rewritten as its plain decimal value (at most the 32-bit range).
std::string NormCyclesText(const std::string& text);
// The fewest-cells box on losing focus: below 0 becomes 1, the text is rewritten
// as its plain decimal value (at most the 16-bit range), and *minCells (when
// given) takes that value rounded to a whole number.
std::string NormMinCellsText(const std::string& text, int16_t* minCells);

// The longest nickname the box takes.
inline constexpr int kIntNickMaxChars = 10;
