#include "settings/settings_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>

#include "common/atomic_file.h"
#include "common/numeric.h"
#include "common/settings_rec.h"
#include "common/stored_paths.h"
#include "common/string_table.h"
#include "common/world.h"

namespace {

constexpr const char* kSaveFailed = "Unable to save settings: some error occurred";
const std::string kCannotLocate = TextOf(txt::MsgNoSettings);
const std::string kWarningTitle = TextOf(txt::MsgWarning);
constexpr const char* kSettFilter = "Settings file(*.set)|*.set";
// A settings file of 51 species and long texts stays far below this; anything
// larger is not a settings file.
constexpr std::uintmax_t kMaxSettFileSize = 4u << 20;
constexpr int kRatesStored = 14;  // Rates(0..13)
constexpr int kSkinStored = 13;   // Skin(0..12)

// ---------------------------------------------------------------- writing

class SettWriter {
 public:
  void Int(int64_t v) { Line(std::to_string(v)); }
  void Real(float v) {
    // The shortest text that reads back as the same single-precision value.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, num::Finite(v));
    Line(std::string(buf, r.ptr));
  }
  void Flag(int16_t v) { Line(v != 0 ? "#TRUE#" : "#FALSE#"); }
  void Text(const std::string& s) {
    // The form has no escape: a double quote becomes an apostrophe and a line
    // break a blank, so the value still reads back as one text.
    std::string t = s;
    for (char& c : t) {
      if (c == '"') c = '\'';
      if (c == '\r' || c == '\n') c = ' ';
    }
    Line("\"" + t + "\"");
  }
  const std::string& str() const { return out_; }

 private:
  void Line(const std::string& s) {
    out_ += s;
    out_ += "\r\n";
  }
  std::string out_;
};

void WriteSpecies(SettWriter& f, const SpeciesRec& s, const std::string& mainDir) {
  f.Int(s.RegRight);
  f.Int(s.RegBottom);
  f.Int(s.RegLeft);
  f.Int(s.RegTop);
  f.Int(s.Rates[0]);
  std::string dir = s.dnadir;
  f.Text(MakeRelPath(mainDir, dir));  // a full path under the program folder is stored with the marker
  f.Int(s.Quantity);
  f.Text(s.dnafile);
  f.Flag(s.IsVeg);
  f.Flag(s.Blocked);
  f.Int(s.SpecColor);
  f.Int(s.ColourPick);
  f.Int(s.StartNrg);
  for (int i = 0; i < kRatesStored; ++i) f.Int(s.Rates[i]);
  for (int i = 0; i < kSkinStored; ++i) f.Int(s.Skin[i]);
}

void ScriptsSave(SettWriter& f, const ScriptTable& tab) {
  for (int i = 1; i <= kScriptSlots; ++i) {
    f.Text(tab[i].acttext);
    f.Text(tab[i].condtext);
    f.Int(tab[i].slot);
    f.Text(tab[i].vartext);
  }
}

std::string SettText(SettRec& d, const ScriptTable& scripts, const std::string& mainDir) {
  SettWriter f;
  const int c = SpeciesListLength(d);
  f.Int(-2);
  f.Int(c - 1);
  for (int i = 0; i < c; ++i) WriteSpecies(f, d.Species[i], mainDir);

  f.Text(d.OptText);
  d.SpeciesCount = static_cast<int16_t>(c);
  f.Int(d.SpeciesCount);
  f.Int(d.FieldStep);
  f.Int(d.FieldW);
  f.Int(d.FieldH);
  f.Int(d.VegPopCap);
  f.Flag(d.SpareBool);
  f.Flag(d.NoTies);
  f.Int(d.CullMethod);
  f.Flag(d.Toroidal);
  f.Int(d.VegFeed);
  f.Int(d.VegMin);
  f.Real(d.CostCond);
  f.Real(d.CostStore);
  f.Real(d.CostChem);
  f.Real(d.ExchangeShare);
  f.Int(d.ExchangeFixed);
  f.Flag(d.ExchangeIsProp);
  f.Real(d.Friction);
  f.Real(d.Gravity);
  f.Real(d.Brownian);
  f.Real(d.MoveFactor);
  f.Real(d.SwimFactor);
  f.Text(d.AutoSimName);
  f.Int(d.AutoSimEvery);
  f.Text(d.AutoRobName);
  f.Int(d.AutoRobEvery);
  f.Real(d.MutFactor);
  f.Flag(d.MutSwing);
  f.Int(d.SwingHighCycles);
  f.Int(d.SwingLowCycles);
  f.Text(d.RecFile);
  f.Flag(d.RecOn);
  f.Flag(d.RecSkipVegs);

  f.Flag(d.PondActive);
  f.Flag(d.KineticCost);
  f.Int(d.LightLevel);
  f.Flag(d.CorpsesOn);
  f.Real(d.DecayAmount);
  f.Real(d.LightGradient);
  f.Flag(d.DayCycleOn);
  f.Int(d.DayLength);
  f.Int(d.DecayKind);
  f.Int(d.DecayEvery);
  f.Real(d.CostMove);
  f.Flag(d.F1Rules);
  f.Flag(d.RestartOnDeath);

  ScriptsSave(f, scripts);
  return f.str();
}

// ---------------------------------------------------------------- reading

struct SettError {
  std::string what;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The values of the file, one per line. Lines end with CR LF or LF; blank lines
// between values are skipped, so a file that ends with blank lines is at its end.
class SettReader {
 public:
  explicit SettReader(std::string text) : text_(std::move(text)) {
    if (text_.rfind("\xEF\xBB\xBF", 0) == 0) pos_ = 3;  // a byte-order mark left by an editor
    SkipBlank();
  }

  bool AtEnd() const { return pos_ >= text_.size(); }

  int16_t Int16(const char* field) { return static_cast<int16_t>(Int(field, INT16_MIN, INT16_MAX)); }
  int32_t Int32(const char* field) { return static_cast<int32_t>(Int(field, INT32_MIN, INT32_MAX)); }

  float Real(const char* field) {
    std::string_view v = Next(field);
    if (v.size() > 1 && v.front() == '+' && v[1] != '-') v.remove_prefix(1);
    float r = 0;
    const auto res = std::from_chars(v.data(), v.data() + v.size(), r, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != v.data() + v.size() || !std::isfinite(r))
      Fail(field, "a number was expected");
    return r;
  }

  int16_t Flag(const char* field) {
    std::string v(Next(field));
    for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (v == "#TRUE#") return num::kTrue;
    if (v == "#FALSE#") return num::kFalse;
    Fail(field, "#TRUE# or #FALSE# was expected");
    return 0;
  }

  std::string Text(const char* field) {
    const std::string_view v = Next(field);
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') Fail(field, "a text in double quotes was expected");
    return std::string(v.substr(1, v.size() - 2));
  }

  [[noreturn]] void Fail(const char* field, const std::string& what) const {
    throw SettError{"line " + std::to_string(line_) + " (" + field + "): " + what};
  }

 private:
  int64_t Int(const char* field, int64_t lo, int64_t hi) {
    std::string_view v = Next(field);
    if (v.size() > 1 && v.front() == '+' && v[1] != '-') v.remove_prefix(1);
    int64_t r = 0;
    const auto res = std::from_chars(v.data(), v.data() + v.size(), r);
    if (res.ec != std::errc() || res.ptr != v.data() + v.size()) Fail(field, "a whole number was expected");
    if (r < lo || r > hi) Fail(field, "the number " + std::to_string(r) + " is out of range");
    return r;
  }

  std::string_view Next(const char* field) {
    if (AtEnd()) {
      line_ = nextLine_;
      Fail(field, "the file ends before this value");
    }
    const std::size_t eol = std::min(text_.find('\n', pos_), text_.size());
    const std::string_view v = Trim(std::string_view(text_).substr(pos_, eol - pos_));
    line_ = nextLine_;
    pos_ = eol + 1;
    ++nextLine_;
    SkipBlank();
    return v;
  }

  void SkipBlank() {
    while (pos_ < text_.size()) {
      const std::size_t eol = std::min(text_.find('\n', pos_), text_.size());
      if (!Trim(std::string_view(text_).substr(pos_, eol - pos_)).empty()) return;
      pos_ = eol + 1;
      ++nextLine_;
    }
  }

  std::string text_;
  std::size_t pos_ = 0;
  int line_ = 0;      // the line of the value read last
  int nextLine_ = 1;  // the line at pos_
};

void ReadSpecies(SettReader& f, SpeciesRec& s) {
  s.RegRight = f.Int32("RegRight");
  s.RegBottom = f.Int32("RegBottom");
  s.RegLeft = f.Int32("RegLeft");
  s.RegTop = f.Int32("RegTop");
  s.Rates[0] = f.Int32("Rates");
  s.dnadir = f.Text("dnadir");
  s.Quantity = f.Int16("Quantity");
  s.dnafile = f.Text("dnafile");
  s.IsVeg = f.Flag("IsVeg");
  s.Blocked = f.Flag("Blocked");
  s.SpecColor = f.Int32("SpecColor");
  s.ColourPick = f.Int16("ColourPick");
  s.StartNrg = f.Int16("StartNrg");
  for (int i = 0; i < kRatesStored; ++i) s.Rates[i] = f.Int32("Rates");
  for (int i = 0; i < kSkinStored; ++i) s.Skin[i] = f.Int16("Skin");
}

void ScriptsLoad(SettReader& f, ScriptTable& tab) {
  for (int i = 1; i <= kScriptSlots; ++i) {
    ScriptEntry& e = tab[i];
    e = ScriptEntry{};
    if (!f.AtEnd()) e.acttext = f.Text("acttext");
    if (!f.AtEnd()) e.condtext = f.Text("condtext");
    if (!f.AtEnd()) e.slot = f.Int16("slot");
    if (!f.AtEnd()) e.vartext = f.Text("vartext");
  }
}

// Everything after the marker.
void ReadSettFields(World& w, SettRec& d, SettReader& f, const SettNameHandler& names) {
  const int last = f.Int16("species count");
  if (last < -1 || last >= kSpeciesSlots)
    f.Fail("species count", "there cannot be " + std::to_string(last + 1) + " species");
  for (int i = 0; i <= last; ++i) ReadSpecies(f, d.Species[i]);

  auto name = [&](SettName which, std::string value) {
    if (names) {
      names(d, which, value);
      return;
    }
    switch (which) {
      case SettName::AutoSimName: d.AutoSimName = std::move(value); break;
      case SettName::AutoRobName: d.AutoRobName = std::move(value); break;
      case SettName::RecFile: d.RecFile = std::move(value); break;
    }
  };

  d.OptText = f.Text("OptText");
  const int16_t count = f.Int16("SpeciesCount");
  if (count < 0 || count > kSpeciesSlots) f.Fail("SpeciesCount", "there cannot be " + std::to_string(count) + " species");
  d.SpeciesCount = count;
  d.FieldStep = f.Int16("FieldStep");
  d.FieldW = f.Int32("FieldW");
  d.FieldH = f.Int32("FieldH");
  d.VegPopCap = f.Int16("VegPopCap");
  d.SpareBool = f.Flag("SpareBool");
  d.NoTies = f.Flag("NoTies");
  d.CullMethod = f.Int16("CullMethod");
  d.Toroidal = f.Flag("Toroidal");
  d.VegFeed = f.Int32("VegFeed");
  d.VegMin = f.Int16("VegMin");
  d.CostCond = f.Real("CostCond");
  d.CostStore = f.Real("CostStore");
  d.CostChem = f.Real("CostChem");
  d.ExchangeShare = f.Real("ExchangeShare");
  d.ExchangeFixed = f.Int16("ExchangeFixed");
  d.ExchangeIsProp = f.Flag("ExchangeIsProp");
  d.Friction = f.Real("Friction");
  d.Gravity = f.Real("Gravity");
  d.Brownian = f.Real("Brownian");
  d.MoveFactor = f.Real("MoveFactor");
  d.SwimFactor = f.Real("SwimFactor");
  name(SettName::AutoSimName, f.Text("AutoSimName"));
  d.AutoSimEvery = f.Int16("AutoSimEvery");
  name(SettName::AutoRobName, f.Text("AutoRobName"));
  d.AutoRobEvery = f.Int16("AutoRobEvery");
  d.MutFactor = f.Real("MutFactor");
  d.MutSwing = f.Flag("MutSwing");
  d.SwingHighCycles = f.Int32("SwingHighCycles");
  d.SwingLowCycles = f.Int32("SwingLowCycles");
  name(SettName::RecFile, f.Text("RecFile"));
  d.RecOn = f.Flag("RecOn");
  d.RecSkipVegs = f.Flag("RecSkipVegs");

  // The tail came later than the rest: an older file simply stops before it.
  if (!f.AtEnd()) d.PondActive = f.Flag("PondActive");
  if (!f.AtEnd()) d.KineticCost = f.Flag("KineticCost");
  if (!f.AtEnd()) d.LightLevel = f.Int16("LightLevel");
  if (!f.AtEnd()) d.CorpsesOn = f.Flag("CorpsesOn");
  if (!f.AtEnd()) d.DecayAmount = f.Real("DecayAmount");
  if (!f.AtEnd()) d.LightGradient = f.Real("LightGradient");
  if (!f.AtEnd()) d.DayCycleOn = f.Flag("DayCycleOn");
  if (!f.AtEnd()) d.DayLength = f.Int16("DayLength");
  if (!f.AtEnd()) d.DecayKind = f.Int16("DecayKind");
  if (!f.AtEnd()) d.DecayEvery = f.Int16("DecayEvery");
  if (!f.AtEnd()) d.CostMove = f.Real("CostMove");
  if (d.CostMove == 0) d.CostMove = w.CurSett.CostMove;
  if (!f.AtEnd()) d.F1Rules = f.Flag("F1Rules");
  if (!f.AtEnd()) d.RestartOnDeath = f.Flag("RestartOnDeath");

  ScriptsLoad(f, w.ScriptTab);

  if (d.FieldW == 0) d.FieldW = 16000;
  if (d.FieldH == 0) d.FieldH = 12000;
  HoldSettingsInRange(d);
}

// Steps from opening the file to the end of the fields; an empty text on success.
std::string ReadSettOnce(World& w, SettRec& into, const std::string& path, const SettNameHandler& names) {
  namespace fs = std::filesystem;
  const std::string file = NativePath(w, path);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return file + ": no such file";
  const auto size = fs::file_size(file, ec);
  if (ec) return file + ": cannot be read";
  if (size > kMaxSettFileSize) return file + ": far too large for a settings file";
  std::ifstream in(file, std::ios::binary);
  if (!in) return file + ": cannot be opened";
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) return file + ": cannot be read";
  try {
    SettReader f(buf.str());
    f.Int16("marker");  // its value tells nothing; it only has to be there
    ReadSettFields(w, into, f, names);
  } catch (const SettError& e) {
    return file + ", " + e.what;
  }
  return {};
}

// The species list is emptied before reading: every name up to the first empty
// one is blanked, the other fields of the slots are left as they are.
void ClearSpecNames(SettRec& d) {
  for (int k = 0; k < kSpeciesSlots && !d.Species[k].dnafile.empty(); ++k) d.Species[k].dnafile.clear();
}

}  // namespace

bool savesett(World& w, SettRec& d, const std::string& path) {
  const std::string content = SettText(d, w.ScriptTab, w.MainDir);
  if (path.empty() || !WriteFileAtomic(NativePath(w, path), content, nullptr)) {
    w.host->ShowMessage(kSaveFailed, "");
    return false;
  }
  return true;
}

bool ReadSett(World& w, SettRec& into, std::string& path, const SettNameHandler& names, std::string* error) {
  ClearSpecNames(into);
  std::string err = ReadSettOnce(w, into, path, names);
  if (!err.empty()) {
    w.host->ShowMessage(kCannotLocate, kWarningTitle);
    const std::string other = w.host->ChooseOpenFile("", NativePath(w, w.MainDir) + "/settings", kSettFilter);
    if (!other.empty()) {
      path = other;
      // The first file's species must not mix into the second's list.
      ClearSpecNames(into);
      err = ReadSettOnce(w, into, path, names);
      if (!err.empty()) w.host->ShowMessage(kCannotLocate, kWarningTitle);
    }
  }
  if (error) *error = err;
  return err.empty();
}
