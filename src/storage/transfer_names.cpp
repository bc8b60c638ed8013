/*
 * Builds the file name of an organism to be sent and sifts the names that come back in a server
 * listing. MakeTransferName packs the date, the cell count and the live settings into one string;
 * ParseTransferList puts each line through IsTransferName before it reads the cell count at a
 * fixed offset. OldestTransfers ranks names by the number TransferDate reads from them. Writer and
 * readers share the offsets 2, 8 and 10, so these must change together.
 */
#include "storage/transfer_names.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

#include "common/numeric.h"
#include "common/rng.h"
#include "world/world_state.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole part (rounded down) of v x 100, as decimal text. The product is taken
// in single precision, as the settings are, so 0.1 gives 10 and -0.1 gives -10.
std::string Hundredths(float v) {
  // In double precision -0.1f times 100 lies just below -10 and would round down to -11.
  const float p = v * 100.0f;
  const double x = std::floor(static_cast<double>(p));
  if (!std::isfinite(x)) return "0";
  // The clamp keeps the value within int64_t; casting a larger one would be undefined.
  return std::to_string(static_cast<int64_t>(std::clamp(x, -1e15, 1e15)));
}

}  // namespace

std::string MakeTransferName(World& w, int cells, std::tm day) {
  const SettRec& s = w.CurSett;
  char date[16];
  // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 (124, 2, 5) gives 240305.
  std::snprintf(date, sizeof date, "%02d%02d%02d", day.tm_year % 100, (day.tm_mon + 1) % 100, day.tm_mday % 100);
  std::string n = "dt";
  n += date;
  n += "cn" + std::to_string(cells);
  n += "mf" + Hundredths(s.MoveFactor);
  n += "fr" + Hundredths(s.Friction);
  n += "gr" + Hundredths(s.Gravity);
  n += "bm" + Hundredths(s.Brownian);
  n += "sf" + Hundredths(s.SwimFactor);
  n += "ac" + Hundredths(s.CostCond);
  n += "sc" + Hundredths(s.CostStore);
  n += "ce" + Hundredths(s.CostChem);
  if (s.ExchangeIsProp != 0)
    n += "et" + Hundredths(s.ExchangeShare) + "tt1";
  else
    n += "et" + std::to_string(int32_t{s.ExchangeFixed} * 100) + "tt2";
  n += "rc" + std::to_string(Random(w.rng, 0, 99999));
  n += ".zmf";
  return n;
}

std::string MakeTransferName(World& w, int cells) {
  const std::time_t now = std::time(nullptr);
  std::tm day{};
  localtime_r(&now, &day);
  return MakeTransferName(w, cells, day);
}

bool IsTransferName(std::string_view n) {
  if (n.size() < 16 || n.size() > kMaxTransferNameChars) return false;
  if (n.substr(0, 2) != "dt" || n.substr(8, 2) != "cn" || n.substr(n.size() - 4) != ".zmf") return false;
  for (size_t i = 2; i < 8; ++i)
    if (!IsDigit(n[i])) return false;
  if (!IsDigit(n[10])) return false;
  for (size_t i = 0; i < n.size(); ++i) {
    const char c = n[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // This list keeps slashes, colons and blanks out of what becomes a local file name.
    if (!letter && !IsDigit(c) && c != '-' && c != '.') return false;
    if (c == '.' && i + 1 < n.size() && n[i + 1] == '.') return false;
  }
  return true;
}

std::vector<std::string> ParseTransferList(std::string_view listing, int minCells) {
  std::vector<std::string> names;
  size_t at = 0;
  while (names.size() < kMaxTransferList) {
    const size_t eol = listing.find('\n', at);
    if (eol == std::string_view::npos) break;  // an unended last line is not read
    std::string_view line = listing.substr(at, eol - at);
    at = eol + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() < 2) break;
    if (!IsTransferName(line)) continue;
    // The cells: the digits after the first "cn" (there at offset 8 in every name of ours).
    int64_t cells = 0;
    // IsTransferName has made sure of a digit at offset 10. Reading stops once the count reaches
    // 1000000, so a long run of digits cannot overflow it.
    for (size_t i = 10; i < line.size() && IsDigit(line[i]) && cells < 1000000; ++i) cells = cells * 10 + (line[i] - '0');
    if (cells < minCells) continue;
    names.emplace_back(line);
  }
  return names;
}

int32_t TransferDate(std::string_view name) {
  if (name.size() < 8) return 0;
  int32_t v = 0;
  for (size_t i = 2; i < 8; ++i) {
    if (!IsDigit(name[i])) return 0;
    v = v * 10 + (name[i] - '0');
  }
  return v;
}

std::vector<std::string> OldestTransfers(const std::vector<std::string>& list) {
  // 2 names give 0.5 and so 0; 6 give 1.5 and so 2; 10 give 2.5 and so 2.
  const auto n = static_cast<int>(std::nearbyint(static_cast<double>(list.size()) / 4.0));
  std::vector<int32_t> dates;
  dates.reserve(list.size());
  for (const std::string& s : list) dates.push_back(TransferDate(s));
  std::vector<std::string> chosen;
  for (int k = 0; k < n; ++k) {
    int best = -1;
    for (size_t i = 0; i < dates.size(); ++i)
      if (dates[i] > 0 && (best < 0 || dates[i] <= dates[best])) best = static_cast<int>(i);
    if (best < 0) break;
    chosen.push_back(list[best]);
    // Zero marks the name as taken. Undated names hold 0 too, so both are passed over and fewer
    // than n names may come back.
    dates[best] = 0;
  }
  return chosen;
}
