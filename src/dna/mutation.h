// Mutation of a newborn robot's DNA: sixteen operators in a fixed order, each giving
// every instruction, gene or rate it looks at one chance in N of a change, N being
// one of the robot's rates scaled by the world's multiplier. Every change is written
// to the robot's mutation log; afterwards colour, skin and shape drift a little.
#pragma once
#include <cstdint>
#include <string>

struct DnaState;

// Indexes of the fifteen rates in RobotRec::mutrates.
namespace mr {
inline constexpr int Rates = 0;      // drift of the rates themselves
inline constexpr int Var = 1;        // change a cell number (read or store address)
inline constexpr int Value = 2;      // change a number
inline constexpr int Instr = 3;      // change a command
inline constexpr int Cond = 4;       // change a condition
inline constexpr int DupGene = 5;    // duplicate a gene; also split a gene
inline constexpr int EraseGene = 6;  // delete a gene
inline constexpr int DupCond = 7;    // duplicate a condition
inline constexpr int InsCond = 8;    // insert a condition
inline constexpr int EraseCond = 9;  // delete a condition
inline constexpr int DupInstr = 10;  // duplicate a command
inline constexpr int NewVar = 11;    // add a new cell number to the var list
inline constexpr int InsInstr = 12;  // insert a command
inline constexpr int DelValue = 13;  // delete an instruction from a gene body
inline constexpr int InsValue = 14;  // insert a number or a read
inline constexpr int kCount = 15;
}  // namespace mr

// One mutation round for the robot in the slot; nothing when its MutEnabled is off.
//
// rateDivisor makes the round mutate more often without touching the robot's stored
// rates: each rate N that is not 0 or below is used as N / rateDivisor rounded, and
// at least 1, before the multiplier is applied. A split asked for with mrepro passes
// 10. A rate of 0 or below stays "never", and the rate drift of the round still
// works on the stored rates, so the caller has nothing to restore.
//
// The round ends by telling the run (RunEvents::MutationRoundDone: the user scripts) and then
// yielding to the user interface. Anything may happen during that yield, a new
// simulation included: a caller takes a RestartWatch before the call and, when it
// tells of a restart, abandons what it was doing with the slot.
void MutateDna(DnaState& w, int slot, int rateDivisor = 1);

// The robot's last mutation log, or "No mutations" when it is empty.
std::string MutationLog(const DnaState& w, int slot);

// ---- rates ----
// The two divisions of a rate by the multiplier (w.CurSett.MutFactor, taken as 1 when
// it is not above 0): whole part, or rounded half to even. 0 or below means never.
int32_t CutRate(const DnaState& w, int32_t rate);
int32_t RoundedRate(const DnaState& w, int32_t rate);
// A rate scaled by a birth's rate divisor, as MutateDna does before the multiplier.
int32_t ScaledRate(int32_t rate, int rateDivisor);

// ---- small changes ----
// The half-width of the bell draw of MutDelta: a third of |v| either side, at least 10.
int32_t MutDeltaSpread(int32_t v);
// A bell-shaped change around v: BellRandom(-spread, spread).
int32_t MutDelta(DnaState& w, int32_t v);
// A command code 1..9 other than 2 (which does nothing) and other than old.
int16_t NewCommand(DnaState& w, int16_t old);

// ---- drifts after the DNA operators ----
// Each of the fifteen rates drifts with one chance in mrRates (scaled by rateDivisor,
// not by the multiplier); a drifted rate stays within 1..32000, and 0 stays 0.
void MutateRates(DnaState& w, int slot, int rateDivisor = 1);
// One step of the colour's random walk, repeated until the channels sum above 150.
void MutateColor(DnaState& w, int slot);
// Rarely (one draw below 0.001), n steps of -1, 0 or 1 of the shape, kept in 2..10.
void MutateShape(DnaState& w, int slot, int n);
// One of the four skin points moves by 12 in length (kept in -60..60) and 63 in angle.
void MutateSkin(DnaState& w, int slot);
