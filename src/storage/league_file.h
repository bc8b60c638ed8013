// A league's table file and its folder of member DNA files, all under the
// program folder's Leagues/. For a league named N the table is
// Leagues/<N>leaguetable.txt (backup <N>leaguetable.bak) and the members' DNA
// files lie in Leagues/<N>league/.
//
// League names and robot names become parts of paths, so both must be plain file
// names; anything else is refused before a file is touched.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "common/settings_rec.h"

struct World;

inline constexpr int kLeagueSlots = 31;   // slot 0 is the top
inline constexpr int kLadderSlots = 30;   // the ladder uses slots 0..29; slot 30 is read, never written
inline constexpr const char* kEmptySlotFile = "EMPTY.TXT";
using LeagueSlots = std::array<SpeciesRec, kLeagueSlots>;

// A name that can stand alone as a file name: not empty, at most 100 bytes, no
// separator, drive colon or control character, and not "." or anything with "..".
bool IsPlainFileName(const std::string& name);
// The refusal shown for a name that is not a plain file name.
std::string NotPlainNameMessage(const std::string& what, const std::string& name);

// A league slot is empty when its file is "" or its name (less the extension) is "EMPTY".
bool IsEmptyLeagueSlot(const SpeciesRec& s);

// Native paths of the league's files.
std::string LeagueTablePath(const World& w, const std::string& name);
std::string LeagueBackupPath(const World& w, const std::string& name);
std::string LeagueFolderPath(const World& w, const std::string& name);

// Fills a slot from a member's DNA file path (stored or native): the file name,
// the folder in stored form, five robots of 3000 energy, blue, no mutation, the
// whole field as start region and a random skin.
void FillLeagueSlot(World& w, LeagueSlots& table, const std::string& path, int slot, const std::string& comment);
// Makes a slot an empty record.
void ClearLeagueSlot(LeagueSlots& table, int slot);

// Reads the table of league name into table: 0 read, -1 no table file, -5 the
// file could not be read soundly to its end (what was read stays, the rest is
// cleared). The user is told what went wrong; on -5 problem (when given) says
// what, naming the line where there is one.
int16_t ReadLeagueFile(World& w, const std::string& name, LeagueSlots& table, std::string* problem = nullptr);

// Saves the table of league name: the previous table becomes the backup, every
// member's DNA file is copied into the league folder. 0 saved, -1 abandoned
// (the table file is then as it was). Empty slots become "EMPTY.TXT" in memory.
int16_t WriteLeagueFile(World& w, const std::string& name, LeagueSlots& table);
