// The DNA interpreter: once per cycle every robot's genes run. A gene's condition
// block leaves true/false values on the shared boolean stack; its body runs only
// when all of them are true, pushing operands on the robot's own integer stack and
// writing its memory cells, which the world then reads as actions.
#pragma once
#include <cstdint>

struct DnaState;
class WorkerPool;

// One DNA turn for every slot 1..TopSlot; contact senses are cleared for all of them.
// The turns up to their first draw run on the pool's threads.
void RunAllDna(DnaState& w, WorkerPool& pool);

// One robot's genes: plain, recording for the gene-activity window, printing to the console.
void ExecGenes(DnaState& w, int t);
void ExecGenesWatched(DnaState& w, int t);
void ExecGenesConsole(DnaState& w, int t);

// The condition block from `position`; leaves pos after the flow word that ends it.
bool EvalCond(DnaState& w, int t, int position);
// The body from pos up to the next flow word.
void ExecBody(DnaState& w, int t);

// The integer stack (20 entries; a push onto a full stack drops the oldest value).
void PushInt(DnaState& w, int t, int64_t value);  // clamped to -32000..32000
int16_t PopInt(DnaState& w, int t);                // 0 when empty
// The boolean stack (20 entries; a push onto a full stack is dropped).
void PushBool(DnaState& w, int16_t value);
int16_t PopBool(DnaState& w);  // 0 (false) when empty

// A number or memory-read instruction onto the integer stack.
void PushOperand(DnaState& w, int t, int position);
// The condition instruction at `position`; a code outside 1..10 is true and pops nothing.
bool EvalCompare(DnaState& w, int t, int position);
// The command instruction at `position`; an unknown code does nothing.
void ExecCommand(DnaState& w, int t, int position);
