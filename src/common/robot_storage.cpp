/*
 * Keeps the robot records in one aligned block, built in place by the constructor and destroyed
 * one by one before the raw memory is freed.
 */
#include "common/robot_storage.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
}

RobotStorage::RobotStorage(size_t n) : n_(n) {
  // Rounded up because aligned_alloc expects a multiple of the alignment.
  bytes_ = (n * sizeof(RobotRec) + kHugePage - 1) / kHugePage * kHugePage;
  void* p = std::aligned_alloc(kHugePage, bytes_);
  if (!p) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
  madvise(p, bytes_, MADV_HUGEPAGE);
#endif
  data_ = static_cast<RobotRec*>(p);
  for (size_t i = 0; i < n_; ++i) new (data_ + i) RobotRec();
}

RobotStorage::~RobotStorage() {
  for (size_t i = 0; i < n_; ++i) data_[i].~RobotRec();
  std::free(data_);
}
