// The world's worker threads, made on first use with the world's thread count.
#pragma once
#include "common/worker_pool.h"

struct World;

WorkerPool& Workers(World& w);
