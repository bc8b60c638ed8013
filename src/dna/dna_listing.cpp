/*
 * Turns a robot's DNA into display text, and separately writes the header lines of a saved DNA.
 * Header lines pass through one line writer that feeds the stream and the caller's hash text
 * together, so both hold the same lines in the same order.
 */
#include "dna/dna_listing.h"

#include <ostream>

#include "dna/dna_state.h"
#include "dna/dna_words.h"
#include "dna/sysvar_table.h"

namespace {

// A number as the listings print it: a leading blank when 0 or more.
std::string SignedNumber(int v) { return (v >= 0 ? " " : "") + std::to_string(v); }

}  // namespace

std::string DnaListing(const DnaState& w, int slot) {
  // A bad slot gives an empty string, while an empty DNA still gives "end".
  if (slot < 0 || slot >= static_cast<int>(w.rob.size())) return {};
  const Dna& dna = w.rob[slot].dna;
  const int size = static_cast<int>(dna.size());
  std::string text;
  int gene = 1;
  for (int i = 1; i < size; ++i) {
    const DnaUnit u = dna[i];
    if (u == kEndUnit) break;
    switch (u.kind) {
      case dk::number: {
        // A number right before a store is a cell address, so it prints as a name; otherwise 5
        // prints after two blanks and -5 after one.
        const bool stored = i + 1 < size && dna[i + 1] == DnaUnit{dk::command, cmd::store};
        text += stored ? "  " + SysvarText(w, u.value) : " " + SignedNumber(u.value);
        break;
      }
      case dk::memread:
        text += "  *" + SysvarText(w, u.value);
        break;
      case dk::command:
        // A code without a word still gets its line end below, leaving a blank line.
        if (!CommandWord(u.value).empty()) text += "  " + std::string(CommandWord(u.value));
        break;
      case dk::condition:
        if (!CondWord(u.value).empty()) text += "  " + std::string(CondWord(u.value));
        break;
      case dk::flow:
        if (u.value == flw::cond || u.value == flw::start) text += FlowWord(u.value);
        // The first stop prints 2, the number of the gene that would follow.
        if (u.value == flw::stop) text += "stop\r\n-------------- " + std::to_string(++gene);
        break;
      case dk::logic:
        if (!LogicWord(u.value).empty()) text += " " + std::string(LogicWord(u.value));
        break;
      default:
        break;
    }
    text += "\r\n";
  }
  text += "end";
  return text;
}

std::string& SaveDnaLine(std::ostream& file, std::string_view line, std::string& hashText) {
  file << line << "\r\n";
  // The hash text takes no CR LF.
  hashText += line;
  return hashText;
}

void WriteDnaHeader(const RobotTable& w, int slot, std::ostream& file, std::string& hashText) {
  const RobotRec& r = w.rob[slot];
  // ReadDnaHeader skips exactly one blank after "name:".
  SaveDnaLine(file, "'#name: " + r.specfile, hashText);
  SaveDnaLine(file, "'#generation: " + std::to_string(r.generation), hashText);
  SaveDnaLine(file, "'#mutations: " + std::to_string(r.mutcount), hashText);
}
