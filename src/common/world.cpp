#include "common/world.h"

World::World() : rob(kRobSlots) { XIndex.fill(-1); }
