#include "storage/internet_settings.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "common/atomic_file.h"
#include "common/leading_number.h"
#include "common/numeric.h"
#include "common/text_lines.h"
#include "storage/binary_io.h"

namespace {

constexpr const char* kFileName = "/intsett.ini";
// Ten short lines; anything far larger is not this file.
constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr double kMinPeriod = 5000;

std::string FilePath(const std::string& mainDir) { return mainDir + kFileName; }

// The plain decimal form of a value: no exponent, no trailing zeros.
std::string PlainDecimal(double v) {
  // Whole numbers below 1e15 print without a fraction. Others get six decimals and are then
  // trimmed, so 12.5 goes from "12.500000" to "12.5".
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// At most n UTF-8 characters of s (continuation bytes do not count).
std::string FirstChars(const std::string& s, int n) {
  int chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // The cut falls where character n + 1 begins, so a multi-byte character is kept whole or
    // dropped whole.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == n) return s.substr(0, i);
  }
  return s;
}

// A box's text as one line of the file holds it: no control characters (a line
// break would shift every later line) and no byte order marks (a reader skips one
// at the start of the file), then no blanks around it (a reader trims them). The
// save writes it and the load reads it so, so what one writes the other reads.
std::string LineText(std::string_view line) {
  static constexpr std::string_view kBom = "\xEF\xBB\xBF";
  std::string t = StripControlChars(std::string(line));
  // From the start each time: taking one out may join the bytes of another.
  for (size_t at = t.find(kBom); at != std::string::npos; at = t.find(kBom)) t.erase(at, kBom.size());
  return std::string(TrimBlanks(t));
}

std::string NickText(std::string_view line) {
  return std::string(TrimBlanks(FirstChars(LineText(line), kIntNickMaxChars)));
}

// A check-box line: only 0 and 1 are states this program writes.
bool ReadCheck(std::string_view line, int16_t& out) {
  // On a line without a number, or with one like 2, out keeps the value it had, which is how a
  // damaged line falls back to its default.
  bool found = false;
  const double v = LeadingNumber(line, &found);
  if (!found || (v != 0 && v != 1)) return false;
  out = static_cast<int16_t>(v);
  return true;
}

std::string CheckLine(int16_t state) { return state == 1 ? " 1 " : " 0 "; }

}  // namespace

IntSettText IntSettLoad(const std::string& mainDir) {
  IntSettText t;
  t.NoVegs = 1;  // the first start never transfers vegetables
  std::string text;
  if (ReadTextFile(FilePath(mainDir), kMaxFileBytes, text) != TextReadResult::Ok) return t;
  const std::vector<std::string_view> lines = SplitLines(text);
  auto line = [&](size_t n) { return LineText(lines[n - 1]); };
  const size_t count = lines.size();
  if (count >= 1) t.Nick = NickText(lines[0]);
  if (count >= 2) t.Server = line(2);
  // Lines 3 to 5 hold placeholders of settings the exchange does not use.
  if (count >= 6) t.CyclesText = line(6);
  if (count >= 7) ReadCheck(line(7), t.WhenUpload);
  if (count >= 8) t.MinCellsText = line(8);
  if (count >= 9) ReadCheck(line(9), t.ActiveCheck);
  if (count >= 10) ReadCheck(line(10), t.NoVegs);
  return t;
}

std::string IntSettSave(const std::string& mainDir, const IntSettText& t) {
  const std::string lines[10] = {NickText(t.Nick),         LineText(t.Server),
                                 "Pwdbox",                 "Proxybox",
                                 "proxyn",                 LineText(t.CyclesText),
                                 CheckLine(t.WhenUpload),  LineText(t.MinCellsText),
                                 CheckLine(t.ActiveCheck), CheckLine(t.NoVegs)};
  std::string data;
  for (const std::string& l : lines) data += l + "\r\n";
  std::string err;
  if (!WriteFileAtomic(FilePath(mainDir), data, &err)) return err.empty() ? "intsett.ini cannot be written" : err;
  return {};
}

namespace {

// Clamps to 5000 up to the largest 32-bit value, so the later conversion to a 32-bit number stays
// in range.
double PeriodValue(const std::string& text) {
  double v = LeadingNumber(text);
  if (v < kMinPeriod) v = kMinPeriod;
  return std::fmin(v, static_cast<double>(INT32_MAX));
}

double MinCellsValue(const std::string& text) {
  double v = LeadingNumber(text);
  // Only negative values are replaced: -3 becomes 1, while 0 stays 0.
  if (v < 0) v = 1;
  return std::fmin(v, static_cast<double>(INT16_MAX));
}

}  // namespace

void ApplyIntSett(const IntSettText& t, ExchangeSettings& s) {
  s.IntNick = t.Nick;
  s.IntServer = t.Server;
  s.IntActive = t.ActiveCheck == 1;
  s.IntDlOnUpload = t.WhenUpload == 1;
  s.IntDlInterval = num::ToLong(PeriodValue(t.CyclesText));
  s.NoVegTransfer = t.NoVegs == 1;
  s.MinCells = num::ToShort(MinCellsValue(t.MinCellsText));
}

std::string NormCyclesText(const std::string& text) { return PlainDecimal(PeriodValue(text)); }

// minCells may be null when only the text is wanted; both results come from the same clamped
// value.
std::string NormMinCellsText(const std::string& text, int16_t* minCells) {
  const double v = MinCellsValue(text);
  if (minCells) *minCells = num::ToShort(v);
  return PlainDecimal(v);
}
