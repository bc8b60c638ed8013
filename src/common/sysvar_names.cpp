/*
 * Finds the last entry of a name by hashing with linear probing, and that of a cell by direct
 * index.
 */
#include "common/sysvar_names.h"

#include <functional>

namespace {
constexpr size_t kBuckets = 4096;  // a power of two, over twice the entries
size_t HashOf(std::string_view s) { return std::hash<std::string_view>{}(s) & (kBuckets - 1); }
}  // namespace

void SysvarTable::Set(size_t i, SysvarEntry v) {
  if (i >= e_.size()) return;
  e_[i] = std::move(v);
  dirty_ = true;
}

void SysvarTable::Rebuild() const {
  buckets_.assign(kBuckets, 0);
  for (int i = 1; i < kEntries; ++i) {
    size_t b = HashOf(e_[i].name);
    // A later entry of the same name takes the bucket of the earlier one.
    while (buckets_[b] != 0 && e_[buckets_[b]].name != e_[i].name) b = (b + 1) & (kBuckets - 1);
    buckets_[b] = static_cast<int16_t>(i);
  }
  byCell_.assign(65536, 0);
  // Later entries overwrite earlier ones: with addresses 5, 7, 5, 0, 9 in entries 1 to 5, cell 5
  // gives 3 and cell 9 gives 0.
  for (int i = 1; i < kEntries && e_[i].address != 0; ++i) byCell_[e_[i].address + 32768] = static_cast<int16_t>(i);
  dirty_ = false;
}

int SysvarTable::LastNamed(std::string_view name) const {
  if (dirty_) Rebuild();
  // At most 1000 of the 4096 buckets fill, so the probe always meets the name or an empty bucket.
  for (size_t b = HashOf(name);; b = (b + 1) & (kBuckets - 1)) {
    const int i = buckets_[b];
    if (i == 0) return 0;
    if (e_[i].name == name) return i;
  }
}

int SysvarTable::LastOfCell(int number) const {
  if (number < -32768 || number > 32767) return 0;
  if (dirty_) Rebuild();
  return byCell_[number + 32768];
}
