/*
 * Edits the species slots of a settings record in place and works out the colours, skins and
 * comments they hold. The list has no separate index: it runs from slot 0 up to the first empty
 * dnafile, so naming a slot lists it and blanking a name ends the list there. Adding and deleting
 * therefore start from SpeciesListLength, while SpeciesCount is a separate number that only
 * deletion changes here. Random values come from the caller's Rng.
 */
#include "settings/type_list.h"

#include <cmath>
#include <fstream>
#include <string>

#include "common/numeric.h"
#include "common/rng.h"
#include "common/settings_rec.h"
#include "common/stored_paths.h"

namespace {

struct ColourItem {
  const char* caption;
  int32_t red, green, blue;  // -1: not a preset
};

// The order must match SpecColour, since list indexes and enum values are used interchangeably.
constexpr ColourItem kColours[kSpecColourItems] = {
    {"Green", 60, 200, 60},   {"Red", 200, 60, 60},     {"Blue", 60, 60, 200},    {"Yellow", 220, 220, 60},
    {"Purple", 150, 56, 180}, {"Cyan", 58, 207, 228},   {"Orange", 220, 213, 60}, {"Pink", 210, 160, 210},
    {"Random", -1, -1, -1},   {"Custom", -1, -1, -1},
};

constexpr const char* kDnaNotFound =
    "ATTENZIONE!! FILE DNA NON TROVATO:\r\nPROVARE A SOSITUIRLO O CERCARLO NELLA DIR ROBOTS";
// A comment is a few lines; a file that begins with megabytes of them is cut here.
constexpr size_t kMaxComment = 64 * 1024;

}  // namespace

const char* SpecColourCaption(int index) {
  return index >= 0 && index < kSpecColourItems ? kColours[index].caption : "";
}

// Green, for example, gives 60 + 200 * 256 + 60 * 65536 = 3983420.
int32_t SpecColourPreset(int index) {
  if (index < 0 || index >= kSpecColourItems || kColours[index].red < 0) return -1;
  const ColourItem& c = kColours[index];
  return c.red + c.green * 256 + c.blue * 65536;
}

int SpecColourShown(const SpeciesRec& sp) {
  // The check for >= 0 keeps the -1 of Random and Custom from matching a SpecColor of -1.
  for (int i = 0; i < kSpecColourItems; ++i)
    if (SpecColourPreset(i) >= 0 && SpecColourPreset(i) == sp.SpecColor) return i;
  if (sp.ColourPick == static_cast<int16_t>(SpecColour::Random)) return sp.ColourPick;
  return static_cast<int>(SpecColour::Custom);
}

bool SpeciesListFull(const SettRec& s) { return SpeciesListLength(s) >= kSpeciesSlots; }

// Three separate statements fix the order of the draws; within one expression C++ would leave it
// open, and the same generator state could give another colour.
int32_t RandomColour(Rng& rng) {
  const int32_t r = Random(rng, 0, 255);
  const int32_t g = Random(rng, 0, 255);
  const int32_t b = Random(rng, 0, 255);
  return r + g * 256 + b * 65536;
}

void RandomSkin(SpeciesRec& sp, Rng& rng, int16_t boxSize) {
  // With the default boxSize of 120, the even entries get 0..60 and the odd ones 0..628. Skin
  // values from 8 on are left alone.
  for (int j = 0; j <= 6; j += 2) {
    sp.Skin[j] = static_cast<int16_t>(Random(rng, 0, boxSize / 2));
    sp.Skin[j + 1] = static_cast<int16_t>(Random(rng, 0, 628));
  }
}

std::string ReadSpecComment(const std::string& mainDir, const std::string& path) {
  std::ifstream f(NativePath(mainDir, path), std::ios::binary);
  if (!f) return kDnaNotFound;
  std::string comment, line;
  while (comment.size() < kMaxComment && std::getline(f, line)) {
    // Binary mode keeps the CR of a CR LF ending, so it is dropped here; otherwise a blank line
    // would not look empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || (line[0] != '\'' && line[0] != '/')) break;
    comment += line.substr(1);
    comment += "\r\n";
  }
  // Reaching the end of the file does not set bad(), so a file without leading comments gives an
  // empty text, not the warning.
  if (f.bad()) return kDnaNotFound;
  return comment;
}

void ReadSpecComments(SettRec& s, const std::string& mainDir) {
  const int n = SpeciesListLength(s);
  for (int k = 0; k < n; ++k) {
    SpeciesRec& sp = s.Species[k];
    sp.Comment = ReadSpecComment(mainDir, sp.dnadir + "\\" + sp.dnafile);
  }
}

int additem(SettRec& s, const std::string& mainDir, const std::string& path, int32_t regionW, int32_t regionH,
            Rng& rng) {
  const int k = SpeciesListLength(s);
  if (k >= kSpeciesSlots) return -1;
  SpeciesRec& sp = s.Species[k];
  sp.RegRight = regionW;
  sp.RegBottom = regionH;
  sp.RegLeft = 0;
  sp.RegTop = 0;
  sp.dnafile = ExtractFileName(path);
  sp.dnadir = ExtractDir(path);
  sp.Comment = ReadSpecComment(mainDir, path);
  MakeRelPath(mainDir, sp.dnadir);
  sp.IsVeg = num::kFalse;
  sp.SpecColor = RandomColour(rng);
  for (int i = 0; i < 15; ++i) sp.Rates[i] = 5000;
  sp.MutEnabled = num::kTrue;
  sp.Quantity = 5;
  sp.StartNrg = 3000;
  RandomSkin(sp, rng);
  return k;
}

// Copies from b to a. SpecColor stays a's although ColourPick is copied, so a slot whose colour is
// a preset still shows that preset.
void duplitem(SettRec& s, int b, int a) {
  if (b < 0 || a < 0 || b >= kSpeciesSlots || a >= kSpeciesSlots) return;
  const SpeciesRec& from = s.Species[b];
  SpeciesRec& to = s.Species[a];
  to.RegRight = from.RegRight;
  to.RegBottom = from.RegBottom;
  to.RegLeft = from.RegLeft;
  to.RegTop = from.RegTop;
  to.IsVeg = from.IsVeg;
  to.StartNrg = from.StartNrg;
  to.Quantity = from.Quantity;
  to.Blocked = from.Blocked;
  to.ColourPick = from.ColourPick;
  for (int i = 0; i < 15; ++i) to.Rates[i] = from.Rates[i];
  to.MutEnabled = from.MutEnabled;
}

bool DeleteSpecies(SettRec& s, int sel) {
  const int n = SpeciesListLength(s);
  if (sel < 0 || sel >= n) return false;
  // Each slot takes the next one's contents; the last listed slot takes the one after
  // it, whose name is empty (slot 50 has no successor and is only blanked).
  for (int i = sel; i <= n && i < kSpeciesSlots - 1; ++i) s.Species[i] = s.Species[i + 1];
  // Only a full list needs this: with 51 species the loop stops at slot 49, leaving slot 50 a
  // duplicate of it.
  if (n == kSpeciesSlots) s.Species[kSpeciesSlots - 1].dnafile.clear();
  s.SpeciesCount = static_cast<int16_t>(s.SpeciesCount - 1);
  return true;
}

void ClearSpecList(SettRec& s) {
  for (int k = 0; k < kSpeciesSlots && !s.Species[k].dnafile.empty(); ++k) s.Species[k].dnafile.clear();
}
