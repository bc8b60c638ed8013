// A robot's memory, mem(0..1000), kept in an order of its own: the cells that a
// cycle reads and writes come first, side by side, so that a robot's cycle touches
// a few cache lines of its memory rather than half of them. Everything outside goes
// by cell number; only a prefetch and the eye cells' block go by place, on purpose.
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>

#include "common/mem_cells.h"

inline constexpr int kMemCells = 1001;  // mem(0..1000)
inline constexpr int kMemTop = 1000;

namespace cellplace {

// The cells a cycle touches, in runs of cell numbers, the most often touched first:
// the order comes from counting, robot by robot and cycle by cycle, the cells that
// the benchmark's worlds touch (at 1000 and 5000 robots the same). A block that is
// reached through a pointer to its first cell (the eyes) stands here as one run;
// Block checks that.
inline constexpr CellRange kHotRuns[] = {
    // Every robot, every cycle: commands, senses and counters of the passes, and the
    // contact senses cleared each cycle (places 0..89).
    {cell::up, cell::shoot},
    {cell::robage, cell::maxvel},
    {cell::aim, cell::setaim},
    {cell::bodyrise, cell::ownfwdv},
    {cell::pain, cell::hitsx},
    {cell::shup, cell::daytime},
    {cell::repro, cell::sexrepro},
    {cell::nrg, cell::rdboy},
    {cell::tie, cell::tie},
    {cell::virgene, cell::genecut},
    {cell::sun, cell::sun},
    {cell::tpxpos, cell::tpownfwdv},
    {cell::tiepres, cell::tiecount},
    {cell::readtie, cell::trefbody},
    {cell::mkslime, cell::strvenom},
    {cell::strpoison, cell::strpoison},
    {cell::waste, cell::shareslime},
    {cell::paraleft, cell::paraleft},
    // Most cycles (a half to nine tenths of them).
    {cell::xpos, cell::xpos},
    {cell::multi, cell::multi},
    {cell::venom, cell::venom},
    {cell::poison, cell::poison},
    {cell::rungene, cell::rungene},
    // The cycles of a robot with eyes, and of one that sees another.
    kEyeCells,
    {cell::refup, cell::refkills},
    {cell::memloc, cell::memloc},
    {cell::reffixed, cell::reffixed},
    {cell::seemulti, cell::seeypos},
    {cell::seespeed, cell::seefwdv},
    {cell::in1, cell::in2},
    {cell::out1, cell::out2},
    // A robot that shoots, is hit or makes ties (a tenth to a fifth of the cycles).
    {cell::myeye, cell::myeye},
    {cell::shootval, cell::shootval},
    {cell::vloc, cell::venval},
    {cell::backshot, cell::shotaim},
    {cell::hit, cell::hitkind},
    {cell::hitdir, cell::hitdir},
    {cell::stifftie, cell::stifftie},
    {cell::deltie, cell::deltie},
    {cell::tieang1, cell::tielen4},
    {cell::ploc, cell::ploc},
};
inline constexpr int kHotCount = [] {
  int n = 0;
  for (const CellRange r : kHotRuns) n += r.last - r.first + 1;
  return n;
}();

// number -> place: the hot cells in the order above, then every other cell in
// ascending order.
inline constexpr std::array<int16_t, kMemCells> kPlaceOf = [] {
  std::array<int16_t, kMemCells> place{};
  std::array<bool, kMemCells> hot{};
  int next = 0;
  for (const CellRange r : kHotRuns)
    for (int c = r.first; c <= r.last; ++c) {
      place[c] = static_cast<int16_t>(next++);
      hot[c] = true;
    }
  for (int c = 0; c < kMemCells; ++c)
    if (!hot[c]) place[c] = static_cast<int16_t>(next++);
  return place;
}();

// place -> number, the inverse.
inline constexpr std::array<int16_t, kMemCells> kNumberAt = [] {
  std::array<int16_t, kMemCells> number{};
  for (int c = 0; c < kMemCells; ++c) number[kPlaceOf[c]] = static_cast<int16_t>(c);
  return number;
}();

constexpr bool IsPermutation() {
  for (const CellRange r : kHotRuns)
    if (r.first > r.last) return false;
  std::array<int, kMemCells> seen{};
  for (const int16_t p : kPlaceOf) {
    if (p < 0 || p >= kMemCells) return false;
    ++seen[p];
  }
  for (const int n : seen)
    if (n != 1) return false;
  return true;
}
static_assert(IsPermutation(), "each cell number must stand in kHotRuns once at most");

// Whether cells first..last lie side by side in ascending order.
constexpr bool SideBySide(CellRange r) {
  for (int c = r.first; c < r.last; ++c)
    if (kPlaceOf[c + 1] != kPlaceOf[c] + 1) return false;
  return true;
}

inline constexpr int kCellsPerLine = 64 / static_cast<int>(sizeof(int16_t));
inline constexpr int kLines = (kMemCells + kCellsPerLine - 1) / kCellsPerLine;
static_assert(kLines <= 32);

// The cache lines of the memory (bit k: line k) that hold the given cells.
constexpr uint32_t LinesOf(std::initializer_list<int> cells) {
  uint32_t lines = 0;
  for (const int c : cells) lines |= uint32_t{1} << (kPlaceOf[c] / kCellsPerLine);
  return lines;
}

// The lines of a mask of LinesOf in ascending order, for a loop that unrolls.
template <uint32_t Lines>
constexpr std::array<int, std::popcount(Lines)> LineList() {
  std::array<int, std::popcount(Lines)> list{};
  int n = 0;
  for (int k = 0; k < kLines; ++k)
    if (Lines >> k & 1) list[n++] = k;
  return list;
}

}  // namespace cellplace

// Its first cell starts a cache line where the record places it (RobotRec::mem).
class CellMemory {
 public:
  // Cell number c, 0..kMemTop; a constant number folds to a fixed offset.
  int16_t& operator[](int c) { return v_[cellplace::kPlaceOf[c]]; }
  const int16_t& operator[](int c) const { return v_[cellplace::kPlaceOf[c]]; }

  void fill(int16_t v) { v_.fill(v); }
  bool operator==(const CellMemory&) const = default;

  // The cells in the order of their numbers, as files and the checksum keep them.
  std::array<int16_t, kMemCells> ByNumber() const {
    std::array<int16_t, kMemCells> out;
    for (int c = 0; c < kMemCells; ++c) out[c] = (*this)[c];
    return out;
  }

  // The block R.first..R.last as one run of cells, R.first first.
  template <CellRange R>
  int16_t* Block() {
    static_assert(cellplace::SideBySide(R), "the block must be one run of cellplace::kHotRuns");
    return &(*this)[R.first];
  }

  // The start of the k-th cache line of the memory, for a prefetch, which goes by
  // place (cellplace::LinesOf).
  const void* Line(int k) const { return &v_[k * cellplace::kCellsPerLine]; }

 private:
  std::array<int16_t, kMemCells> v_{};
};
static_assert(sizeof(CellMemory) == kMemCells * sizeof(int16_t));
