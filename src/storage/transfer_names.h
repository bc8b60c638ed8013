// Names of the organism files on the exchange server. A name carries the day it was
// sent, the organism's cell count and the sender's world:
//   dt<yymmdd>cn<cells>mf..fr..gr..bm..sf..ac..sc..ce..et..tt<1|2>rc<random>.zmf
// Only the date and the cell count are read back. Names come from strangers and
// become local file names, so only names of that pattern are ever accepted.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

struct SettRec;
struct World;

inline constexpr size_t kMaxTransferNameChars = 160;
inline constexpr size_t kMaxTransferList = 150;

// The name for an organism of cells members sent on the given day (local time),
// with the live settings and a random number from the world's generator.
std::string MakeTransferName(World& w, int cells, std::tm day);
std::string MakeTransferName(World& w, int cells);  // today

// Whether name is one of ours: "dt", six digits, "cn", then letters, digits, "-"
// and single dots only, ending in ".zmf", at most kMaxTransferNameChars long.
bool IsTransferName(std::string_view name);

// The names of a names-only listing (lines ended by CR LF or LF) that may be
// fetched: ours, with a cell count not below minCells; in listing order, at most
// kMaxTransferList. Reading stops at the first line shorter than 2 characters,
// and what follows the last line break is not read.
std::vector<std::string> ParseTransferList(std::string_view listing, int minCells);

// The day a name was sent, as the number of its six date digits; 0 for none.
int32_t TransferDate(std::string_view name);

// The names to purge from a list: a quarter of them (halves to even), oldest date
// first, the later entry among equal dates.
std::vector<std::string> OldestTransfers(const std::vector<std::string>& list);
