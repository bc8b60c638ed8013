// The table of named memory cells, entries 1..1000, with the two look-ups a DNA
// needs in constant time: the last entry of a name and the last entry of a cell.
// Entries change only through Set, so the look-up tables can never be stale; they
// are rebuilt on the first look-up after a change (not from two threads at once).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/dna_unit.h"

class SysvarTable {
 public:
  static constexpr int kEntries = 1001;  // entry 0 unused

  const SysvarEntry& operator[](size_t i) const { return e_[i]; }
  void Set(size_t i, SysvarEntry v);
  size_t size() const { return kEntries; }

  // The last entry in 1..1000 whose name is this one (an empty name included); 0 for none.
  int LastNamed(std::string_view name) const;
  // The last entry of cell number before the first entry of cell 0; 0 for none.
  int LastOfCell(int number) const;

 private:
  void Rebuild() const;

  std::array<SysvarEntry, kEntries> e_{};
  mutable bool dirty_ = true;
  mutable std::vector<int16_t> buckets_;  // open addressing by name; entry numbers, 0 empty
  mutable std::vector<int16_t> byCell_;   // by cell number + 32768
};
