/*
 * Reads and writes a league's rank table as text, one robot per row, and gathers the members' DNA
 * files beside it. Reading passes over the header, then turns rows into slots by position, filling
 * each with fixed starting values, the world's field size and a random skin, or emptying it.
 * Writing keeps the old header, renders slots in the layout the reader cuts apart, copies in DNA
 * files the league folder lacks, and replaces the table last. Both check the league name before
 * touching the disk and report failures through the host's dialogs.
 */
#include "storage/league_file.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

#include "common/atomic_file.h"
#include "common/rng.h"
#include "common/stored_paths.h"
#include "common/text_lines.h"
#include "settings/dialog_values.h"
#include "world/world_state.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxTableBytes = 1 << 20;  // a table of 31 rows is a few kilobytes
constexpr size_t kMaxLineBytes = 4096;
constexpr size_t kMaxDnaCopyBytes = 8 << 20;
// The limit counts bytes and includes the extension: a robot from a table row is checked with
// ".txt" added, so its own name may have at most 96.
constexpr size_t kMaxNameBytes = 100;

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// A line of a table file: single-byte text, no control characters but the tab.
bool SoundLine(std::string_view line) {
  if (line.size() > kMaxLineBytes) return false;
  // The bytes are taken as unsigned because, where char is signed, those from 0x80 up would be
  // negative, fall below 0x20 and get accented names refused.
  for (unsigned char c : line)
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  return true;
}

std::string LeaguesDir(const World& w) { return NativePath(w.MainDir, w.MainDir) + "/Leagues"; }

// The name less its last four characters (the extension).
std::string LessExtension(const std::string& file) {
  // "Alga.txt" gives "Alga". The cut is by length, not by looking for a dot, and a name under four
  // bytes gives an empty string.
  return file.size() < 4 ? std::string() : file.substr(0, file.size() - 4);
}

// Both forms are four characters wide, "9 - " and "10- ", because the reader finds the robot name
// by skipping exactly four.
std::string RankPrefix(int k) { return std::to_string(k) + (k <= 9 ? " - " : "- "); }

// A folder that is really a folder here (made when missing), not a link that could
// lead elsewhere.
bool EnsureFolder(const std::string& path, std::string* why) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  if (st.type() == fs::file_type::not_found) {
    // This makes one level only, so Leagues must exist before a league's own folder is asked for.
    // A false result without an error code means something took the name after the check above,
    // and counts as a failure.
    if (!fs::create_directory(path, ec) || ec) {
      *why = path + ": " + (ec ? ec.message() : "cannot be created");
      return false;
    }
    return true;
  }
  if (st.type() != fs::file_type::directory) {
    *why = path + ": not a folder";
    return false;
  }
  return true;
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  // Two dots are refused anywhere, so "a..b" fails as well; a single "." has to be tested by
  // itself.
  if (name == "." || name.find("..") != std::string::npos) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

std::string NotPlainNameMessage(const std::string& what, const std::string& name) {
  return what + " \"" + name +
         "\" is not a plain file name (no folders, no \"..\", no drive, no control characters, at most 100 "
         "characters).";
}

bool IsEmptyLeagueSlot(const SpeciesRec& s) { return s.dnafile.empty() || LessExtension(s.dnafile) == "EMPTY"; }

// The name is joined in unchecked here and in the two functions below, so callers pass it through
// IsPlainFileName before using the path.
std::string LeagueTablePath(const World& w, const std::string& name) {
  return LeaguesDir(w) + "/" + name + "leaguetable.txt";
}
std::string LeagueBackupPath(const World& w, const std::string& name) {
  return LeaguesDir(w) + "/" + name + "leaguetable.bak";
}
std::string LeagueFolderPath(const World& w, const std::string& name) {
  return LeaguesDir(w) + "/" + name + "league";
}

void ClearLeagueSlot(LeagueSlots& table, int slot) {
  if (slot < 0 || slot >= kLeagueSlots) return;
  table[slot] = SpeciesRec{};
}

void FillLeagueSlot(World& w, LeagueSlots& table, const std::string& path, int slot, const std::string& comment) {
  if (slot < 0 || slot >= kLeagueSlots) return;
  // The record is built apart and moved in at the end, so a comment or path that refers to the
  // slot being replaced stays valid while it is read.
  SpeciesRec s;
  s.dnafile = ExtractFileName(path);
  std::string dir = StoredSeparators(ExtractDir(path));
  s.dnadir = MakeRelPath(w.MainDir, dir);
  s.Quantity = 5;
  s.StartNrg = 3000;
  // Blue is the high byte in this colour order.
  s.SpecColor = 0xFF0000;
  s.IsVeg = 0;
  s.Blocked = 0;
  s.MutEnabled = 0;
  s.RegLeft = 0;
  s.RegTop = 0;
  // No window size in the core: the field is the start region.
  s.RegRight = w.CurSett.FieldW;
  s.RegBottom = w.CurSett.FieldH;
  // Filling a slot makes eight calls on the world's own generator, so changing their number or
  // order changes the random values drawn afterwards.
  for (int k = 0; k < 4; ++k) {
    s.Skin[2 * k] = static_cast<int16_t>(Random(w.rng, 0, 60));
    s.Skin[2 * k + 1] = static_cast<int16_t>(Random(w.rng, 0, 628));
  }
  s.LeagueComment = comment;
  table[slot] = std::move(s);
}

int16_t ReadLeagueFile(World& w, const std::string& name, LeagueSlots& table, std::string* problemOut) {
  if (!IsPlainFileName(name)) {
    w.host.dialogs->ShowMessage(NotPlainNameMessage("The league name", name), "League Name Needed");
    return -1;
  }
  const std::string path = LeagueTablePath(w, name);
  std::string text;
  std::error_code ec;
  // The link itself is examined, not its target, so a linked table is unreadable (-5) rather than
  // missing (-1).
  const fs::file_type type = fs::symlink_status(path, ec).type();
  const TextReadResult got = type == fs::file_type::not_found ? TextReadResult::Missing
                             : type != fs::file_type::regular ? TextReadResult::Unreadable
                                                              : ReadTextFile(path, kMaxTableBytes, text);
  if (got == TextReadResult::Missing) {
    w.host.dialogs->ShowMessage(path + " doesn't exist.", "League File Not Found");
    return -1;
  }
  int slot = 0;
  std::string problem;
  // slot is captured by reference: a failure in the header clears the whole table, while one in a
  // row keeps the slots above it. The -1 returns before this leave the table untouched.
  const auto fail = [&]() -> int16_t {
    for (int s = slot; s < kLeagueSlots; ++s) ClearLeagueSlot(table, s);
    std::string message = "Error reading from " + path + ".  Abandoning attempt.";
    if (!problem.empty()) message += "\n" + problem;
    w.host.dialogs->ShowMessage(message, "File Reading Error");
    if (problemOut) *problemOut = problem.empty() ? "The file cannot be read." : problem;
    return -5;
  };
  if (got != TextReadResult::Ok) {
    problem = got == TextReadResult::TooLarge ? "The file is too large for a league table." : "";
    return fail();
  }
  const std::vector<std::string_view> lines = SplitLines(text);
  const std::string leagueDir = LeagueFolderPath(w, name);
  size_t i = 0;
  for (; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (!SoundLine(line)) {
      problem = "Line " + std::to_string(i + 1) + " is not text of a league table.";
      return fail();
    }
    if (StartsWith(line, "1 -")) break;
    // Only a "#F1" line above the first row counts. It changes the settings as soon as it is met,
    // and a later failure does not undo that.
    if (StartsWith(line, "#F1")) ApplyF1Values(w.CurSett);
  }
  if (i == lines.size()) {
    problem = "The file has no row beginning with \"1 -\".";
    return fail();
  }
  // The rank number is not read back; the row's position decides the slot. Rows after the
  // thirty-first are neither read nor checked.
  for (; i < lines.size() && slot < kLeagueSlots; ++i, ++slot) {
    const std::string_view line = lines[i];
    if (!SoundLine(line)) {
      problem = "Line " + std::to_string(i + 1) + " is not text of a league table.";
      return fail();
    }
    // The name part ends at the first apostrophe, less one blank before it; the
    // comment is the rest of the line as it stands, so writing it back reproduces it.
    std::string namePart(line.substr(0, line.find('\'')));
    // "1 - Alga 'fast" gives the name part "1 - Alga", the comment " 'fast" with its blank, and
    // the robot "Alga".
    if (!namePart.empty() && namePart.back() == ' ') namePart.pop_back();
    const std::string comment(line.substr(namePart.size()));
    const std::string robot = namePart.size() > 4 ? namePart.substr(4) : std::string();
    // A row too short to hold a name, even a blank line, still uses up its rank, and any comment
    // on an empty row is dropped.
    if (robot.empty() || robot == "EMPTY") {
      ClearLeagueSlot(table, slot);
      continue;
    }
    // Checking with the extension also catches a name ending in a dot: "x." would become "x..txt".
    if (!IsPlainFileName(robot + ".txt")) {
      problem = "Line " + std::to_string(i + 1) + ": " + NotPlainNameMessage("the robot name", robot);
      return fail();
    }
    // A robot is a member once (one DNA file in the league folder): a later row of
    // the same robot is an empty slot.
    const std::string file = robot + ".txt";
    // The search stops before the current slot, since those from it on may still hold the caller's
    // earlier records.
    if (std::any_of(table.begin(), table.begin() + slot, [&](const SpeciesRec& s) { return s.dnafile == file; })) {
      ClearLeagueSlot(table, slot);
      continue;
    }
    FillLeagueSlot(w, table, leagueDir + "/" + file, slot, comment);
  }
  for (int s = slot; s < kLeagueSlots; ++s) ClearLeagueSlot(table, s);
  return 0;
}

int16_t WriteLeagueFile(World& w, const std::string& name, LeagueSlots& table) {
  const std::string tmpName = NativePath(w.MainDir, w.MainDir) + "/Leagues/" + name + "leaguetable.tmp";
  const auto abandon = [&](const std::string& why) -> int16_t {
    std::string text = "Error writing to " + tmpName + ".  Abandoning save attempt.";
    if (!why.empty()) text += "\n" + why;
    w.host.dialogs->ShowMessage(text, "Save file error");
    return -1;
  };
  if (!IsPlainFileName(name)) return abandon(NotPlainNameMessage("The league name", name));
  std::string why;
  if (!EnsureFolder(LeaguesDir(w), &why)) return abandon(why);

  const std::string tablePath = LeagueTablePath(w, name);
  std::error_code ec;
  const fs::file_type type = fs::symlink_status(tablePath, ec).type();
  const bool isNew = type == fs::file_type::not_found;
  std::string old;
  if (!isNew) {
    // A link, a folder or a status that cannot be read ends the save here, before anything is
    // replaced.
    if (type != fs::file_type::regular) return abandon(tablePath + ": not a regular file");
    if (ReadTextFile(tablePath, kMaxTableBytes, old) != TextReadResult::Ok)
      return abandon(tablePath + ": the old table cannot be read");
  }

  std::string out;
  if (isNew) {
    out = "'New league created by program.\r\n#F1\r\n";
  } else {
    // The old header is kept as it stands, up to its first row as the reader finds
    // it: a line the reader takes for rank 1 kept here would bring the old rows back.
    for (const std::string_view line : SplitLines(old)) {
      if (StartsWith(line, "1 -")) break;
      out.append(line);
      out += "\r\n";
    }
  }

  const std::string folder = LeagueFolderPath(w, name);
  if (!EnsureFolder(folder, &why)) return abandon(why);
  for (int k = 1; k <= kLadderSlots; ++k) {
    SpeciesRec& s = table[k - 1];
    if (s.dnafile.empty()) s.dnafile = kEmptySlotFile;
    // The row is added before the DNA file is copied, so a robot whose copy fails keeps its rank.
    // "Alga.txt" in slot 0 with the comment " 'fast" becomes "1 - Alga 'fast".
    out += RankPrefix(k) + LessExtension(s.dnafile) + s.LeagueComment + "\r\n";
    if (s.dnafile == kEmptySlotFile) continue;
    const std::string source = s.dnadir + "\\" + s.dnafile;
    if (!IsPlainFileName(s.dnafile)) {
      w.host.dialogs->ShowMessage("Error copying " + source + " into league directory.  Continuing...\n" +
                              NotPlainNameMessage("The robot file", s.dnafile),
                          "Copy File Error");
      continue;
    }
    const std::string target = folder + "/" + s.dnafile;
    // A DNA file already in the league folder is kept, even if the source has changed since; a
    // link of that name counts as present too.
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    std::string dna;
    const std::string from = NativePath(w.MainDir, source);
    std::string copyWhy;
    if (fs::symlink_status(from, ec).type() != fs::file_type::regular ||
        ReadTextFile(from, kMaxDnaCopyBytes, dna) != TextReadResult::Ok || !WriteFileAtomic(target, dna, &copyWhy))
      w.host.dialogs->ShowMessage("Error copying " + source + " into league directory.  Continuing...", "Copy File Error");
  }

  // The old table becomes the backup before the new one replaces it; either
  // failure leaves the table as it was.
  if (!isNew && !WriteFileAtomic(LeagueBackupPath(w, name), old, &why)) return abandon(why);
  // If this fails, DNA files copied above stay in the league folder, and slots named EMPTY.TXT
  // keep that name in memory.
  if (!WriteFileAtomic(tablePath, out, &why)) return abandon(why);
  return 0;
}
