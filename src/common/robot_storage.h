// The memory of the robot table: 5001 records of several kilobytes each. Scans
// by position jump from record to record, so the table sits on huge pages where
// the system offers them, which spares an address-translation miss per record.
#pragma once
#include <cstddef>

#include "common/robot_rec.h"

class RobotStorage {
 public:
  explicit RobotStorage(size_t n);
  ~RobotStorage();
  RobotStorage(const RobotStorage&) = delete;
  RobotStorage& operator=(const RobotStorage&) = delete;

  RobotRec& operator[](size_t i) { return data_[i]; }
  const RobotRec& operator[](size_t i) const { return data_[i]; }
  size_t size() const { return n_; }
  RobotRec* begin() { return data_; }
  RobotRec* end() { return data_ + n_; }
  const RobotRec* begin() const { return data_; }
  const RobotRec* end() const { return data_ + n_; }

 private:
  RobotRec* data_ = nullptr;
  size_t n_ = 0;
  size_t bytes_ = 0;
};
