// Virus shots: a gene carried from one robot into another.
#pragma once
#include <cstdint>

#include "common/dna_unit.h"

struct World;

// Robot n pays for and launches the virus prepared in its virgene cell; a gene
// number of 0 or below fires nothing. virfire is cleared in every case.
void FireVirus(World& w, int n);

// Copies the shooter's gene v (clamped to 1..its gene count) into the virus shot s;
// cancels the shot when that gene has no stop. Called by LaunchShot once the shot
// is placed.
void LoadVirusGene(World& w, int s, int32_t& v);

// Virus shot s hits robot t: the target's slime may stop it, otherwise the carried
// gene is inserted after one of the target's genes.
void VirusShotHit(World& w, int t, int s);

// Index of the carried gene's stop in a shot's DNA; -1 when it holds none.
int VirusGeneEnd(const Dna& dna);
