// Starting a simulation: the field window's start values, a new world from the
// settings, the species placed in their regions, and resuming a loaded world.
// Every start raises the world's RunNumber, so a main-loop pass or a robot update
// that was under way when it happened returns instead of going on with the old world.
#pragma once
#include <cstdint>

struct World;

// The field window's loading: start values for a field of the given size.
void FieldWindowLoad(World& w, int32_t fieldW, int32_t fieldH);
// What a start that placed no robot says; the run is then paused.
inline constexpr const char* kNothingPlacedMessage =
    "No robot could be placed: the species list is empty or none of its robot files could be read. "
    "The simulation is paused.";
// A new simulation from CurSett.
void StartSimul(World& w);
// Every species' robots into their start regions.
void PlaceSpecies(World& w);
// Resumes a world that the simulation file reader has just filled.
void startloaded(World& w);
// Installs the hooks through which the world's update reaches the run (the
// automatic restart).
void InstallRunHooks(World& w);
// Seeds the generator for a start: the user's seed when that option is on, else the clock.
void ReseedForStart(World& w);
