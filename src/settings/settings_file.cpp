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
#include "world/world_state.h"

namespace {

constexpr const char* kSaveFailed = "Unable to save settings: some error occurred";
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

// ---------------------------------------------------------------- the fields

// The file's fields in their order, one list for the writer and the reader alike,
// so the two can never disagree. Io is SettOut (writes each value as its line) or
// SettIn (reads it, with the field's name for the message when it is wrong).
template <class Io>
void SpeciesFields(Io& io, SpeciesRec& s) {
  io.Int(s.RegRight, "RegRight");
  io.Int(s.RegBottom, "RegBottom");
  io.Int(s.RegLeft, "RegLeft");
  io.Int(s.RegTop, "RegTop");
  io.Int(s.Rates[0], "Rates");
  io.Dir(s.dnadir, "dnadir");
  io.Int(s.Quantity, "Quantity");
  io.Text(s.dnafile, "dnafile");
  io.Flag(s.IsVeg, "IsVeg");
  io.Flag(s.Blocked, "Blocked");
  io.Int(s.SpecColor, "SpecColor");
  io.Int(s.ColourPick, "ColourPick");
  io.Int(s.StartNrg, "StartNrg");
  for (int i = 0; i < kRatesStored; ++i) io.Int(s.Rates[i], "Rates");
  for (int i = 0; i < kSkinStored; ++i) io.Int(s.Skin[i], "Skin");
}

// Everything after the species.
template <class Io>
void SettFields(Io& io, SettRec& d) {
  io.Text(d.OptText, "OptText");
  io.Count(d.SpeciesCount, "SpeciesCount");
  io.Int(d.FieldStep, "FieldStep");
  io.Int(d.FieldW, "FieldW");
  io.Int(d.FieldH, "FieldH");
  io.Int(d.VegPopCap, "VegPopCap");
  io.Flag(d.SpareBool, "SpareBool");
  io.Flag(d.NoTies, "NoTies");
  io.Int(d.CullMethod, "CullMethod");
  io.Flag(d.Toroidal, "Toroidal");
  io.Int(d.VegFeed, "VegFeed");
  io.Int(d.VegMin, "VegMin");
  io.Real(d.CostCond, "CostCond");
  io.Real(d.CostStore, "CostStore");
  io.Real(d.CostChem, "CostChem");
  io.Real(d.ExchangeShare, "ExchangeShare");
  io.Int(d.ExchangeFixed, "ExchangeFixed");
  io.Flag(d.ExchangeIsProp, "ExchangeIsProp");
  io.Real(d.Friction, "Friction");
  io.Real(d.Gravity, "Gravity");
  io.Real(d.Brownian, "Brownian");
  io.Real(d.MoveFactor, "MoveFactor");
  io.Real(d.SwimFactor, "SwimFactor");
  io.Name(SettName::AutoSimName, d.AutoSimName, "AutoSimName");
  io.Int(d.AutoSimEvery, "AutoSimEvery");
  io.Name(SettName::AutoRobName, d.AutoRobName, "AutoRobName");
  io.Int(d.AutoRobEvery, "AutoRobEvery");
  io.Real(d.MutFactor, "MutFactor");
  io.Flag(d.MutSwing, "MutSwing");
  io.Int(d.SwingHighCycles, "SwingHighCycles");
  io.Int(d.SwingLowCycles, "SwingLowCycles");
  io.Name(SettName::RecFile, d.RecFile, "RecFile");
  io.Flag(d.RecOn, "RecOn");
  io.Flag(d.RecSkipVegs, "RecSkipVegs");

  // The tail came later than the rest: an older file simply stops before it.
  if (io.More()) io.Flag(d.PondActive, "PondActive");
  if (io.More()) io.Flag(d.KineticCost, "KineticCost");
  if (io.More()) io.Int(d.LightLevel, "LightLevel");
  if (io.More()) io.Flag(d.CorpsesOn, "CorpsesOn");
  if (io.More()) io.Real(d.DecayAmount, "DecayAmount");
  if (io.More()) io.Real(d.LightGradient, "LightGradient");
  if (io.More()) io.Flag(d.DayCycleOn, "DayCycleOn");
  if (io.More()) io.Int(d.DayLength, "DayLength");
  if (io.More()) io.Int(d.DecayKind, "DecayKind");
  if (io.More()) io.Int(d.DecayEvery, "DecayEvery");
  if (io.More()) io.Real(d.CostMove, "CostMove");
  if (io.More()) io.Flag(d.F1Rules, "F1Rules");
  if (io.More()) io.Flag(d.RestartOnDeath, "RestartOnDeath");
}

// The user scripts; a file may end anywhere among them.
template <class Io>
void ScriptFields(Io& io, ScriptEntry& e) {
  if (io.More()) io.Text(e.acttext, "acttext");
  if (io.More()) io.Text(e.condtext, "condtext");
  if (io.More()) io.Int(e.slot, "slot");
  if (io.More()) io.Text(e.vartext, "vartext");
}

struct SettOut {
  SettWriter& f;
  const std::string& mainDir;
  void Int(int16_t& v, const char*) { f.Int(v); }
  void Int(int32_t& v, const char*) { f.Int(v); }
  void Count(int16_t& v, const char*) { f.Int(v); }
  void Real(float& v, const char*) { f.Real(v); }
  void Flag(int16_t& v, const char*) { f.Flag(v); }
  void Text(std::string& v, const char*) { f.Text(v); }
  void Name(SettName, std::string& v, const char*) { f.Text(v); }
  void Dir(std::string& v, const char*) {
    std::string dir = v;
    f.Text(MakeRelPath(mainDir, dir));  // a full path under the program folder is stored with the marker
  }
  bool More() const { return true; }
};

struct SettIn {
  SettReader& f;
  std::function<void(SettName, std::string)> name;  // where the three names go
  void Int(int16_t& v, const char* field) { v = f.Int16(field); }
  void Int(int32_t& v, const char* field) { v = f.Int32(field); }
  void Count(int16_t& v, const char* field) {
    const int16_t count = f.Int16(field);
    if (count < 0 || count > kSpeciesSlots) f.Fail(field, "there cannot be " + std::to_string(count) + " species");
    v = count;
  }
  void Real(float& v, const char* field) { v = f.Real(field); }
  void Flag(int16_t& v, const char* field) { v = f.Flag(field); }
  void Text(std::string& v, const char* field) { v = f.Text(field); }
  void Name(SettName which, std::string&, const char* field) { name(which, f.Text(field)); }
  void Dir(std::string& v, const char* field) { v = f.Text(field); }
  bool More() const { return !f.AtEnd(); }
};

std::string SettText(SettRec& d, const ScriptTable& scripts, const std::string& mainDir) {
  SettWriter f;
  SettOut out{f, mainDir};
  const int c = SpeciesListLength(d);
  f.Int(-2);
  f.Int(c - 1);
  for (int i = 0; i < c; ++i) SpeciesFields(out, d.Species[i]);
  d.SpeciesCount = static_cast<int16_t>(c);
  SettFields(out, d);
  ScriptTable tab = scripts;
  for (int i = 1; i <= kScriptSlots; ++i) ScriptFields(out, tab[i]);
  return f.str();
}

// Everything after the marker.
void ReadSettFields(World& w, SettRec& d, ScriptTable& scripts, SettReader& f, const SettNameHandler& names) {
  SettIn in{f, [&](SettName which, std::string value) {
              if (names) {
                names(d, which, value);
                return;
              }
              switch (which) {
                case SettName::AutoSimName: d.AutoSimName = std::move(value); break;
                case SettName::AutoRobName: d.AutoRobName = std::move(value); break;
                case SettName::RecFile: d.RecFile = std::move(value); break;
              }
            }};
  const int last = f.Int16("species count");
  if (last < -1 || last >= kSpeciesSlots)
    f.Fail("species count", "there cannot be " + std::to_string(last + 1) + " species");
  for (int i = 0; i <= last; ++i) {
    SpeciesFields(in, d.Species[i]);
    // The file has no place for the mutations switch: a species read from it mutates,
    // as one added in the dialog does; left off, no world started from a file evolves.
    d.Species[i].MutEnabled = num::kTrue;
  }
  SettFields(in, d);
  if (d.CostMove == 0) d.CostMove = w.CurSett.CostMove;
  for (int i = 1; i <= kScriptSlots; ++i) {
    scripts[i] = ScriptEntry{};
    ScriptFields(in, scripts[i]);
  }

  if (d.FieldW == 0) d.FieldW = 16000;
  if (d.FieldH == 0) d.FieldH = 12000;
  HoldSettingsInRange(d);
}

// The species list is emptied before reading: every name up to the first empty
// one is blanked, the other fields of the slots are left as they are.
void ClearSpecNames(SettRec& d) {
  for (int k = 0; k < kSpeciesSlots && !d.Species[k].dnafile.empty(); ++k) d.Species[k].dnafile.clear();
}

// Steps from opening the file to the end of the fields; an empty text on success.
std::string ReadSettOnce(World& w, SettRec& into, const std::string& path, const SettNameHandler& names) {
  namespace fs = std::filesystem;
  const std::string file = NativePath(w.MainDir, path);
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
  // Read into copies, kept only when the whole file reads: a file damaged anywhere,
  // its scripts included, changes neither the settings nor the script table.
  SettRec read = into;
  ClearSpecNames(read);  // a list read before must not mix into this file's
  ScriptTable scripts = w.ScriptTab;
  try {
    SettReader f(buf.str());
    f.Int16("marker");  // its value tells nothing; it only has to be there
    ReadSettFields(w, read, scripts, f, names);
  } catch (const SettError& e) {
    return file + ", " + e.what;
  }
  into = std::move(read);
  w.ScriptTab = std::move(scripts);
  return {};
}

}  // namespace

bool savesett(World& w, SettRec& d, const std::string& path) {
  const std::string content = SettText(d, w.ScriptTab, w.MainDir);
  if (path.empty() || !WriteFileAtomic(NativePath(w.MainDir, path), content, nullptr)) {
    w.host.dialogs->ShowMessage(kSaveFailed, "");
    return false;
  }
  return true;
}

bool ReadSett(World& w, SettRec& into, const std::string& path, const SettNameHandler& names, std::string* error) {
  const std::string err = ReadSettOnce(w, into, path, names);
  if (error) *error = err;
  return err.empty();
}
