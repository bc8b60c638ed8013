/*
 * Builds the names file's text in memory and returns it, writing nothing to disk.
 */
#include "dna/default_sysvars.h"

#include "common/mem_cells.h"

std::string DefaultSysvarsText() {
  std::string text;
  for (const CellName& c : kCellNames) {
    text += c.name;
    text += ',';
    text += std::to_string(c.address);
    text += "\r\n";
  }
  return text;
}
