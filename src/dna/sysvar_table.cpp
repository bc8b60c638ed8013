#include "dna/sysvar_table.h"

#include "common/leading_number.h"
#include "common/numeric.h"
#include "common/stored_paths.h"
#include "common/string_table.h"
#include "common/text_lines.h"
#include "dna/dna_state.h"

namespace {

// A names file is a few kilobytes; anything far larger is not one.
constexpr size_t kMaxSysvarFileBytes = 1 << 20;

// One comma-separated field starting at i: leading blanks skipped, a field in
// double quotes taken up to the closing quote, an unquoted one without trailing
// blanks. i moves past the field's comma.
std::string_view NextField(std::string_view line, size_t& i) {
  while (i < line.size() && line[i] == ' ') ++i;
  std::string_view field;
  if (i < line.size() && line[i] == '"') {
    const size_t close = line.find('"', i + 1);
    const size_t stop = close == std::string_view::npos ? line.size() : close;
    field = line.substr(i + 1, stop - i - 1);
    i = stop;
    const size_t comma = line.find(',', i);
    i = comma == std::string_view::npos ? line.size() : comma + 1;
    return field;
  }
  const size_t comma = line.find(',', i);
  const size_t stop = comma == std::string_view::npos ? line.size() : comma;
  field = TrimBlanks(line.substr(i, stop - i));
  i = comma == std::string_view::npos ? line.size() : comma + 1;
  return field;
}

}  // namespace

bool LoadSysvarsFrom(DnaState& w, const std::string& path) {
  std::string text;
  if (ReadTextFile(NativePath(w.MainDir, path), kMaxSysvarFileBytes, text) != TextReadResult::Ok) return false;

  int entry = 0;
  int skipped = 0;
  int firstSkipped = 0;
  bool overflow = false;
  int lineNo = 0;
  for (std::string_view line : SplitLines(text)) {
    ++lineNo;
    if (TrimBlanks(line).empty()) continue;
    size_t i = 0;
    const std::string_view name = NextField(line, i);
    const std::string_view number = NextField(line, i);
    bool found = false;
    const double v = LeadingNumber(number, &found);
    const double cellno = found ? num::RoundEven(v) : -1.0;
    // A cell outside the memory would become an index into it later: never stored.
    if (name.empty() || !found || !(cellno >= 0.0 && cellno <= 1000.0)) {
      if (skipped++ == 0) firstSkipped = lineNo;
      continue;
    }
    if (entry == kMaxSysvars) {
      overflow = true;
      break;
    }
    ++entry;
    w.sysvars.Set(entry, {std::string(name), static_cast<int16_t>(cellno)});
  }

  // A file without a single name would leave every DNA word meaning nothing.
  if (entry == 0) return false;
  if (skipped > 0 || overflow) {
    std::string msg = "The variables file (" + std::string(kSysvarFileName) + ")";
    if (skipped > 0)
      msg += " has " + std::to_string(skipped) + " line(s) without a name and a cell number 0..1000 (first: line " +
             std::to_string(firstSkipped) + "); they were skipped.";
    if (overflow) msg += std::string(skipped > 0 ? " It" : "") + " holds more than 1000 names; the rest were ignored.";
    w.host.dialogs->ShowMessage(msg, TextOf(txt::MsgWarning), MsgIcon::Warning);
  }
  return true;
}

bool ReadSysvarFile(DnaState& w, std::string* error) {
  const std::string path = w.MainDir + "\\" + kSysvarFileName;
  if (LoadSysvarsFrom(w, path)) return true;
  if (error) *error = path + ": missing, unreadable or without a single name";
  return false;
}

int32_t LookupVar(const DnaState& w, int slot, std::string_view text) {
  if (text.empty() || text.front() != '.') return num::ToLong(LeadingNumber(text));
  const std::string_view name = text.substr(1);
  const int entry = w.sysvars.LastNamed(name);
  int32_t result = entry != 0 ? w.sysvars[entry].address : 0;
  if (slot >= 0 && slot < static_cast<int>(w.rob.size())) {
    const RobotRec& r = w.rob[slot];
    for (int i = 1; i <= kMaxDefs; ++i)
      if (r.defs[i].name == name) result = r.defs[i].value;
  }
  return result;
}

std::string SysvarText(const DnaState& w, int number) {
  const int entry = w.sysvars.LastOfCell(number);
  return entry == 0 ? std::to_string(number) : "." + w.sysvars[entry].name;
}
