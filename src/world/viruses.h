// Virus shots: a gene carried from one robot into another.
#pragma once

struct World;

// Robot n fires its prepared virus.
void FireVirus(World& w, int n);
