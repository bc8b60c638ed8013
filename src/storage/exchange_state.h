// Where the organism exchange stands in this run: the upload pause after a start or
// a jump of the cycle count, the download schedule and the failures so far. (Its
// switch, IntActive, is the world's: the cycle's portal steps read it.)
#pragma once
#include <cstdint>

struct ExchangeState {
  int32_t IntDlInterval = 0;   // cycles between two downloads
  int32_t UlWait = 10000;      // cycles an upload waits after a block
  int32_t UlBlockedSince = 1;  // the cycle uploads were blocked at; 0 when they may go
  int32_t NetFailures = 0;
};
