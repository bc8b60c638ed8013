// Tables derived from a robot's DNA (rebuilt after every change of it) and the
// search and editing operations on instruction arrays that mutation, crossover,
// births and viruses share. Positions are indexes into the array; -1 is "not found".
#pragma once
#include <string>
#include <vector>

#include "common/dna_unit.h"

struct DnaState;
struct RobotTable;

// ---- rebuilding after a change (each takes a robot slot) ----
void InitVarList(DnaState& w, int slot);
void AddReadVars(RobotTable& w, int slot);
void MakeGeneTable(RobotTable& w, int slot);
// The counts of the commands, eye reads, ties, poison and venom into cmdcounts and
// the cells from myup on; returns the position of the end word counted up to.
int CountDnaCommands(RobotTable& w, int slot);
void CountDnaConds(RobotTable& w, int slot);
int DnaLength(const Dna& dna);

// ---- searching ----
int FindInstr(Dna& dna, int from, uint8_t kind, int16_t value);
int NextCond(Dna& dna, int from);
int NextStart(Dna& dna, int from);
int NextStop(Dna& dna, int from);
int FindBack(const Dna& dna, int from, uint8_t kind, int16_t value);
int FindKind(const Dna& dna, int from, uint8_t kind);
int DnaEndPos(const Dna& dna);
int CountGenes(const Dna& dna);
int GenePos(const Dna& dna, int n);
int GeneLength(RobotTable& w, int slot, int n);
int CountConds(RobotTable& w, int slot, int position);
bool IsEnd(const RobotTable& w, int slot, int position);

// ---- editing ----
// Positions outside the array and changes that would grow a DNA past kMaxDnaLength
// are refused: nothing changes and the operations that can refuse return false.
bool MakeRoom(Dna& dna, int at, int n);
bool OpenGap(RobotTable& w, int slot, int at, int n);
void DeleteRange(Dna& dna, int from, int to);
void RemoveAt(RobotTable& w, int slot, int at, int n);
bool CopyBlock(Dna& dna, int from, int to, int at);
bool CopyRange(const Dna& source, Dna& target, int from, int to, int at);
void CopyInside(RobotTable& w, int slot, int from, int to, int at);
bool CopyGene(const Dna& source, Dna& target, int n, int m);
bool DupRandomGene(DnaState& w, Dna& dna);  // draws from the world's generator
void RemoveGene(Dna& dna, int n);

// ---- structure check ----
bool CheckDnaFlow(Dna& dna);

// ---- name lists (index from 1, last element never filled) ----
int NameSlot(const std::string& name, std::vector<std::string>& names);
int CountNames(const std::vector<std::string>& names);

// The largest DNA the program holds (instructions, end included). A change that
// would grow a DNA past it is not made.
inline constexpr int kMaxDnaLength = 32000;
