// A DNA printed back as text: the listing of the details window, and the header
// and line writing that a saved DNA file goes through.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

struct DnaState;
struct RobotTable;

// The robot's DNA one instruction per line (CR LF), gene separators after every
// stop, "end" last without a line end.
std::string DnaListing(const DnaState& w, int slot);

// The three header lines (name, generation, mutations), each through SaveDnaLine.
void WriteDnaHeader(const RobotTable& w, int slot, std::ostream& file, std::string& hashText);

// Prints line and CR LF, and appends line to hashText; returns hashText.
std::string& SaveDnaLine(std::ostream& file, std::string_view line, std::string& hashText);
