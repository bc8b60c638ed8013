#include "dna/dna_reader.h"

#include <cmath>
#include <vector>

#include "common/leading_number.h"
#include "common/numeric.h"
#include "common/robot_table.h"
#include "common/stored_paths.h"
#include "common/string_table.h"
#include "common/text_lines.h"
#include "dna/dna_bookkeeping.h"
#include "dna/dna_hash.h"
#include "dna/dna_state.h"
#include "dna/dna_words.h"
#include "dna/sysvar_table.h"

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Mid(s, from) of the file format: the text from the from-th character (1-based).
std::string_view From(std::string_view s, size_t from) { return s.size() >= from ? s.substr(from - 1) : std::string_view{}; }

bool IsHeaderLine(std::string_view trimmed) { return StartsWith(trimmed, "'#") || StartsWith(trimmed, "/#"); }

// A value that fits the 16-bit instruction, after rounding half to even.
bool FitsShort(double v, int16_t& out) {
  if (!std::isfinite(v)) return false;
  const double r = num::RoundEven(v);
  if (r < INT16_MIN || r > INT16_MAX) return false;
  out = static_cast<int16_t>(r);
  return true;
}

bool FitsShort(int32_t v, int16_t& out) {
  if (v < INT16_MIN || v > INT16_MAX) return false;
  out = static_cast<int16_t>(v);
  return true;
}

bool FitsLong(double v, int32_t& out) {
  if (!std::isfinite(v)) return false;
  const double r = num::RoundEven(v);
  if (r < INT32_MIN || r > INT32_MAX) return false;
  out = static_cast<int32_t>(r);
  return true;
}

int16_t SaturateShort(int32_t v) {
  return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : (v > INT16_MAX ? INT16_MAX : v));
}

// Text has no place for control bytes other than tab and the line ends; a file
// with them is binary, whatever else it holds. Bytes 0x80 and above are letters
// of the 8-bit code page and welcome.
bool LooksLikeText(std::string_view text) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    if (c == 0x7f) return false;
  }
  return true;
}

bool HasEnd(const RobotRec& r) {
  for (int i = 1; i < r.pos && i < static_cast<int>(r.dna.size()); ++i)
    if (r.dna[i] == kEndUnit) return true;
  return false;
}

// Stores u at the robot's pos, growing the array as needed.
bool Append(RobotRec& r, DnaUnit u) {
  if (r.pos < 1 || r.pos > kMaxDnaLength) return false;
  if (r.dna.empty()) r.dna.resize(101);
  if (r.pos >= static_cast<int>(r.dna.size())) r.dna.resize(static_cast<size_t>(r.pos) + 2);
  r.dna[r.pos] = u;
  ++r.pos;
  return true;
}

}  // namespace

DnaFault ParseDnaFile(DnaState& w, const std::string& path, int slot, DnaHeader& head, std::string& error,
                      std::string& warning) {
  if (!IsRobotSlot(slot)) {
    error = path + TextOf(txt::MsgNotValidRobot);
    return DnaFault::Invalid;
  }
  RobotRec& r = w.rob[slot];
  // Each file starts from empty header values: nothing of the previous file's
  // name or generation may be confirmed by this file's hash.
  head = DnaHeader{};

  std::string text;
  const TextReadResult got = ReadTextFile(NativePath(w.MainDir, path), kMaxDnaFileBytes, text);
  if (got == TextReadResult::Missing) {
    error = TextOf(txt::MsgCannotFind) + path;
    return DnaFault::Missing;
  }
  const auto invalid = [&] {
    error = path + TextOf(txt::MsgNotValidRobot);
    return DnaFault::Invalid;
  };
  if (got != TextReadResult::Ok || !LooksLikeText(text)) return invalid();

  DnaHasher hash(kDnaHashLength);
  for (const std::string_view line : SplitLines(text)) {
    const std::string_view trimmed = TrimBlanks(line);
    if (IsHeaderLine(trimmed)) {
      if (!ReadDnaHeader(w, slot, trimmed, hash, head, warning)) return invalid();
    } else {
      const std::string_view body = TrimBlanks(line.substr(0, line.find('\'')));
      if (body.empty() || body.front() == '/') {
        // a comment line
      } else if (StartsWith(body, "def")) {
        if (!ParseDef(w, slot, body)) return invalid();
      } else if (StartsWith(body, "shp")) {
        const char last = body.back();
        r.shape = static_cast<int16_t>(last >= '0' && last <= '9' ? last - '0' : 0);
      } else {
        size_t i = 0;
        while (i < body.size()) {
          const size_t blank = body.find(' ', i);
          const size_t stop = blank == std::string_view::npos ? body.size() : blank;
          if (stop > i && !ParseWord(w, slot, body.substr(i, stop - i))) return invalid();
          i = stop + 1;
        }
      }
    }
    hash.Add(line);
  }

  // The scans stop at the end instruction: a DNA without one gets it here.
  if (!HasEnd(r) && !Append(r, kEndUnit)) return invalid();
  return DnaFault::None;
}

bool ReadDnaHeader(DnaState& w, int slot, std::string_view line, const DnaHasher& hashSoFar, DnaHeader& head,
                   std::string& warning) {
  if (!IsRobotSlot(slot)) return false;
  RobotRec& r = w.rob[slot];
  const std::string_view rest = From(line, 3);
  // One line gives one value: a robot named "hash: ..." is still just a name.
  if (StartsWith(rest, "name:")) {
    head.name = std::string(From(rest, 7));
    r.specfile = head.name;
  } else if (StartsWith(rest, "generation:")) {
    if (!FitsLong(LeadingNumber(From(rest, 12)), head.generation)) return false;
  } else if (StartsWith(rest, "mutations:")) {
    if (!FitsLong(LeadingNumber(From(rest, 11)), head.mutations)) return false;
  } else if (StartsWith(rest, "hash:")) {
    if (rest.size() < 6) return false;
    if (hashSoFar.Result() == From(rest, 7)) {
      if (!head.name.empty()) r.specfile = head.name;
      r.generation = SaturateShort(head.generation);
      r.mutcount = SaturateShort(head.mutations);
    } else {
      warning = head.name + "'s dna hashing incorrect - ignoring parameters";
    }
  }
  return true;
}

bool ParseDef(DnaState& w, int slot, std::string_view line) {
  if (!IsRobotSlot(slot)) return false;
  RobotRec& r = w.rob[slot];
  std::string_view rest = From(line, 5);
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
  const size_t blank = rest.find(' ');
  const std::string_view name = rest.substr(0, blank);
  const std::string_view valueText = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
  int16_t value = 0;
  if (!FitsShort(LeadingNumber(valueText), value)) return false;
  // The table holds 50 defs; further def lines are read and dropped.
  if (r.defcount < 1 || r.defcount > kMaxDefs) return true;
  r.defs[r.defcount].name = std::string(name);
  r.defs[r.defcount].value = value;
  ++r.defcount;
  return true;
}

bool ParseWord(DnaState& w, int slot, std::string_view word) {
  if (!IsRobotSlot(slot)) return false;
  if (word.empty()) return true;
  RobotRec& r = w.rob[slot];
  DnaUnit u;
  if (const auto keyword = KeywordUnit(word)) {
    u = *keyword;
  } else if (word.front() == '.') {
    u.kind = dk::number;
    if (!FitsShort(LookupVar(w, slot, word), u.value)) return false;
  } else if (word.front() == '*') {
    u.kind = dk::memread;
    const std::string_view cell = word.substr(1);
    // A numbered read is range-checked before LookupVar saturates it.
    if (cell.empty() || cell.front() != '.') {
      if (!FitsShort(LeadingNumber(cell), u.value)) return false;
    } else if (!FitsShort(LookupVar(w, slot, cell), u.value)) {
      return false;
    }
  } else {
    u.kind = dk::number;
    if (!FitsShort(LeadingNumber(word), u.value)) return false;
  }
  return Append(r, u);
}
