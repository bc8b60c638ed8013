// The DNA operators of one mutation round, in the order the round runs them.
// Used only by MutateDna.
#pragma once
#include <cstdint>
#include <string>

struct DnaState;
struct RobotRec;

// What one round works on and builds.
struct MutRound {
  DnaState& w;
  int slot;
  RobotRec& r;
  int rateDivisor;     // 1, or 10 for a split asked for with mrepro
  int16_t genecount0;  // the gene table's count from before the round
  int end = 0;         // position of the end instruction, kept up to date by the operators
  int count = 0;       // counted mutations of the round
  std::string& log;
  std::string& removed;  // cell texts taken out of the DNA, each after a blank
  std::string& added;    // cell texts put into the DNA, each after a blank

  // The rate's chance for this round: one in M, M <= 0 meaning never.
  int32_t Cut(int index) const;
  int32_t Rounded(int index) const;
  // One chance in m (no draw when m is 0 or below).
  bool Chance(int32_t m);
  // Whether the DNA may grow by n instructions.
  bool CanGrow(int n) const;
};

void NewVariable(MutRound& m);
void MutateVars(MutRound& m);
void MutateValues(MutRound& m);
void DeleteValues(MutRound& m);
void MutateCommands(MutRound& m);
void MutateConds(MutRound& m);
void DupGenes(MutRound& m);
void EraseRandomGene(MutRound& m);
void DupConds(MutRound& m);
void InsertConds(MutRound& m);
void EraseConds(MutRound& m);
void DupInstrs(MutRound& m);
void InsertInstrs(MutRound& m);
void InsertValues(MutRound& m);
void SplitGenes(MutRound& m);
