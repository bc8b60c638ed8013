// One DNA instruction and the numeric codes of the language's words.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DnaUnit {
  uint8_t kind = 0;   // DnaKind
  int16_t value = 0;  // number, cell, or the word's code
  bool operator==(const DnaUnit&) const = default;
};

// A DNA: element 0 unused, the program runs from 1 to the end instruction.
using Dna = std::vector<DnaUnit>;

namespace dk {  // kinds
inline constexpr uint8_t number = 0;
inline constexpr uint8_t memread = 1;
inline constexpr uint8_t command = 2;
inline constexpr uint8_t condition = 3;
inline constexpr uint8_t flow = 4;
inline constexpr uint8_t logic = 5;
}  // namespace dk

namespace cmd {  // kind 2
inline constexpr int16_t store = 1, nop = 2, add = 3, sub = 4, mult = 5, div = 6, rnd = 7, inc = 8,
                         dec = 9, angle = 10, dist = 11, addstore = 12, substore = 13, divstore = 14,
                         multstore = 15, mod = 16, ceil = 17, floor = 18, sqr = 19, pow = 20, sgn = 21,
                         abs = 22, dup = 23, pyth = 24;
inline constexpr int16_t kCount = 24;
}  // namespace cmd

namespace cnd {  // kind 3
inline constexpr int16_t lt = 1, gt = 2, eq = 3, ne = 4, pcteq = 5, npcteq = 6, tileq = 7, ntileq = 8,
                         ge = 9, le = 10;
inline constexpr int16_t kCount = 10;
}  // namespace cnd

namespace flw {  // kind 4
inline constexpr int16_t cond = 1, start = 2, stop = 3, end = 4;
}  // namespace flw

namespace lgc {  // kind 5
inline constexpr int16_t and_ = 1, or_ = 2, xor_ = 3, not_ = 4;
}  // namespace lgc

inline constexpr DnaUnit kEndUnit{dk::flow, flw::end};

// A named constant from a def line.
struct DefEntry {
  std::string name;  // without the leading dot
  int16_t value = 0;
};

// One named memory cell of the sysvar names file.
struct SysvarEntry {
  std::string name;  // without the leading dot
  int16_t address = 0;
};
