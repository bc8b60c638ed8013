// The species list of the settings dialog's working copy: adding a species from a
// DNA file, copying one's start properties onto another, deleting, clearing, the
// leading comment of a DNA file, random skins and the colour choices. No widgets:
// the dialog shows what these leave in the record.
#pragma once
#include <cstdint>
#include <string>

struct SettRec;
struct SpeciesRec;
class Rng;

// The colour list's items, by list index.
enum class SpecColour : int16_t { Green, Red, Blue, Yellow, Purple, Cyan, Orange, Pink, Random, Custom };
inline constexpr int kSpecColourItems = 10;
// The captions of the colour list, in list order.
const char* SpecColourCaption(int index);
// A preset's colour (red + 256 green + 65536 blue); -1 for Random and Custom.
int32_t SpecColourPreset(int index);
// The colour list's item that stands for a species' colour: the preset of that colour;
// else Random when that was its recorded choice, and Custom for any other colour of its
// own (a new species' random colour keeps an old slot's choice, which says nothing).
int SpecColourShown(const SpeciesRec& sp);

// Whether another species fits (51 at most).
bool SpeciesListFull(const SettRec& s);

// Appends a species read from the DNA file at path with the default start
// properties; its region is the whole window (regionW x regionH). The slot's other
// fields keep what they held. Returns the new slot, or -1 when the list is full.
// It does not change SpeciesCount; callers raise it.
int additem(SettRec& s, const std::string& mainDir, const std::string& path, int32_t regionW, int32_t regionH,
            Rng& rng);
// Copies species b's start properties (region, flags, energy, quantity, colour
// choice, rates, mutation switch) onto species a; the file, comment, colour and
// skin stay a's.
void duplitem(SettRec& s, int b, int a);
// The leading comment lines of a DNA file (lines that begin with "'" or "/", each
// without that character and ended by CR LF). A file that cannot be read gives the
// warning that the DNA file was not found.
std::string ReadSpecComment(const std::string& mainDir, const std::string& path);
// Rereads every listed species' comment.
void ReadSpecComments(SettRec& s, const std::string& mainDir);
// Removes species sel; the species after it move up one slot. Returns false when
// sel is not a listed species. SpeciesCount drops by one.
bool DeleteSpecies(SettRec& s, int sel);
// Blanks every listed species' name; no other field is cleared.
void ClearSpecList(SettRec& s);
// Four random (radius, angle) pairs in Skin values 0..7.
void RandomSkin(SpeciesRec& sp, Rng& rng, int16_t boxSize = 120);
// A random colour with every component in 0..255.
int32_t RandomColour(Rng& rng);
