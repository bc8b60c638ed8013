// Starting a simulation: the field window's start values, a new world from the
// settings, the species placed in their regions, and resuming a loaded world.
// Every start is counted in the world's Starts, so a main-loop pass or a robot update
// that was under way when it happened (its RestartWatch) returns instead of going on
// with the old world.
//
// Each step comes twice: for a world alone (tests, tools) and for the run of the
// program (a Session), which adds the background picture, the recording file and
// the exchange's counters. The program always calls the Session forms.
#pragma once
#include <cstdint>
#include <string>

struct Session;
struct World;

// The field window's loading: start values for a field of the given size.
void FieldWindowLoad(World& w, int32_t fieldW, int32_t fieldH);
void FieldWindowLoad(Session& s, int32_t fieldW, int32_t fieldH);
// What a start that placed no robot says; the run is then paused.
inline constexpr const char* kNothingPlacedMessage =
    "No robot could be placed: the species list is empty or none of its robot files could be read. "
    "The simulation is paused.";
// A new simulation from CurSett.
void StartSimul(World& w);
void StartSimul(Session& s);
// Every species' robots into their start regions.
void PlaceSpecies(World& w);
// Resumes a world that the simulation file reader has just filled.
void startloaded(World& w);
void startloaded(Session& s);
// Reads a simulation file (ReadSimFile) and resumes it; false, with the reason in
// error, when the file was refused (the world is then as it was).
bool LoadSimulation(Session& s, const std::string& path, std::string* error = nullptr);
// Seeds the generator for a start: the user's seed when that option is on, else the clock.
void ReseedForStart(World& w);
