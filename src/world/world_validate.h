// A check that the world's copies of the same facts agree: a robot's position as
// the record, the packed copy, the x-index and the rows hold it; the robot list's
// two chains; the slot table's bounds; and the caches kept beside the records (the
// aim's cosine and sine, the mass and speed cap), against the formulas they stand
// for. Meant for the state between two cycles, when nothing is half done.
//
// What lags by design is allowed, and nothing else:
// - between two rebuilds of the x-index, a robot new since (born, regrown, placed
//   by the user) is in the list and not yet in the index; a robot removed since,
//   or the former occupant of a slot taken again, may still hold its place in the
//   index (the packed place of a slot taken again is the new robot's);
// - the list keeps each robot's x as of its own last move: a push from another
//   robot or a wrap of its organism moves it without telling the list (the scans
//   of the x chain allow for that), so that x is not compared with the record.
// Putting either right at once would change what the scans meet, and so the world.
#pragma once
#include <string>

struct World;

// Empty when every check holds, else a text naming the first disagreement found.
std::string Validate(const World& w);

// Validate after every cycle, in the builds that ask for it (Debug and the
// sanitizer builds: TOLVEK_VALIDATE); a disagreement is written to stderr and
// stops the program, so that a test run shows the first cycle that broke the world.
#if defined(TOLVEK_VALIDATE)
inline constexpr bool kValidateEachCycle = true;
#else
inline constexpr bool kValidateEachCycle = false;
#endif
void ValidateAfterCycle(const World& w);
