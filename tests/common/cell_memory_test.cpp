/*
 * Checks that a record's memory cells, stored in another order than their numbers, still read and
 * write by number. The two place tables are proved inverse to each other first. The later tests
 * then go through a zeroed RobotRec by index, by Mem and SetMem, by raw block pointer and by cache
 * line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>

#include "common/cell_memory.h"
#include "common/robot_rec.h"

namespace {

using cellplace::kNumberAt;
using cellplace::kPlaceOf;

TEST(CellMemory, PlacesAreAPermutationWithTheHotCellsFirstInTheirOrder) {
  std::set<int> places;
  for (int c = 0; c < kMemCells; ++c) {
    // The range checks are fatal because the place indexes kNumberAt just below.
    ASSERT_GE(kPlaceOf[c], 0) << c;
    ASSERT_LT(kPlaceOf[c], kMemCells) << c;
    places.insert(kPlaceOf[c]);
    EXPECT_EQ(kNumberAt[kPlaceOf[c]], c);  // number -> place -> number
    EXPECT_EQ(kPlaceOf[kNumberAt[c]], c);  // place -> number -> place
  }
  // As many distinct places as cells, all in range, leaves no place unused or shared.
  EXPECT_EQ(places.size(), static_cast<size_t>(kMemCells));

  int place = 0;
  // The place counter runs on from one run to the next, so a gap or an overlap between runs fails
  // here.
  for (const CellRange r : cellplace::kHotRuns)
    for (int c = r.first; c <= r.last; ++c) EXPECT_EQ(kPlaceOf[c], place++) << "cell " << c;
  EXPECT_EQ(place, cellplace::kHotCount);
  // The rest follow in ascending order of number.
  for (int p = cellplace::kHotCount + 1; p < kMemCells; ++p) EXPECT_LT(kNumberAt[p - 1], kNumberAt[p]) << p;
}

TEST(CellMemory, EveryCellKeepsItsValueAndComesOutInNumberOrder) {
  auto r = std::make_unique<RobotRec>();
  for (int c = 0; c < kMemCells; ++c) r->mem[c] = static_cast<int16_t>(c * 7 - 3000);
  const auto cells = r->mem.ByNumber();
  for (int c = 0; c < kMemCells; ++c) {
    EXPECT_EQ(r->mem[c], c * 7 - 3000) << c;
    EXPECT_EQ(r->Mem(c), c * 7 - 3000) << c;
    EXPECT_EQ(cells[c], c * 7 - 3000) << c;
  }
  r->SetMem(kMemTop, 5);
  r->SetMem(kMemCells, 6);  // outside: nothing
  r->SetMem(-1, 6);
  EXPECT_EQ(r->mem.ByNumber()[kMemTop], 5);
  EXPECT_EQ(r->Mem(kMemCells), 0);

  auto copy = std::make_unique<RobotRec>(*r);
  EXPECT_EQ(copy->mem, r->mem);
  // No cell holds 1 from the fill, since c * 7 = 3001 has no whole solution, so this write surely
  // makes the copies differ.
  copy->mem[cell::eye5] = 1;
  EXPECT_FALSE(copy->mem == r->mem);
}

TEST(CellMemory, TheEyeBlockIsTheEyeCellsInOrder) {
  auto r = std::make_unique<RobotRec>();
  int16_t* eyes = r->mem.Block<kEyeCells>();
  for (int c = kEyeCells.first; c <= kEyeCells.last; ++c) eyes[c - kEyeCells.first] = static_cast<int16_t>(c);
  for (int c = 0; c < kMemCells; ++c) EXPECT_EQ(r->mem[c], InRange(kEyeCells, c) ? c : 0) << c;
}

// A prefetch of the lines of some cells asks for the lines that hold them.
TEST(CellMemory, LinesAreCountedFromTheRecordsCacheLineOfTheFirstPlace) {
  auto r = std::make_unique<RobotRec>();
  EXPECT_EQ(reinterpret_cast<uintptr_t>(r->mem.Line(0)) % 64, 0u);
  for (const int c : {0, cell::up, cell::eye5, cell::paraleft, kMemTop}) {
    const uint32_t lines = cellplace::LinesOf({c});
    ASSERT_EQ(__builtin_popcount(lines), 1) << c;
    // The mask has one bit per line: a mask of 8 gives index 3, so Line(3) must hold the cell.
    const auto* line = static_cast<const char*>(r->mem.Line(__builtin_ctz(lines)));
    const auto* at = reinterpret_cast<const char*>(&r->mem[c]);
    EXPECT_GE(at, line) << c;
    EXPECT_LT(at, line + 64) << c;
  }
  EXPECT_EQ(cellplace::LinesOf({cell::up, kMemTop}), cellplace::LinesOf({cell::up}) | cellplace::LinesOf({kMemTop}));
}

}  // namespace
