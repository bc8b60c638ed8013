// The default sysvar names file, made from the table of named cells.
#pragma once
#include <string>

// One line "name,cell" with CR LF per entry of kCellNames, in its order.
std::string DefaultSysvarsText();
