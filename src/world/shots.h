// Shots: firing, creating and moving the particles robots shoot at each other, and
// the shot table they live in.
//
// The table (World::Shots) is indexed from 1; its upper bound is Shots.size() - 1.
// It is created with slots 1..100 by the first shot after it was emptied and its
// upper bound grows by one whenever every slot is in use (the storage behind it
// grows in amortised steps). The lowest free slot is kept in World::ShotFree, so a
// shot that ends must go through EndShot; the table is resynchronised from the
// inuse flags by StepShots and after a virus launch, so a slot freed by clearing
// inuse directly is found again by the next cycle at the latest.
#pragma once
#include <cstdint>

struct ShotTable;
struct World;

// Largest upper bound the table may reach; a shot asked for beyond it is not made.
inline constexpr int32_t kMaxShotSlots = 1 << 19;
// Slots of a freshly created table.
inline constexpr int32_t kFirstShotSlots = 100;
// Cycles a shot lives at most.
inline constexpr int16_t kShotLife = 2000;

// Colours as red + 256 * green + 65536 * blue.
inline constexpr int32_t kShotWhite = 0xFFFFFF;
inline constexpr int32_t kShotYellow = 0x00FFFF;  // (255, 255, 0): poison sent back
inline constexpr int32_t kShotCyan = 0xFFFF00;    // (0, 255, 255): virus

// Fires according to robot n's shoot and shootval cells, then clears both.
void Shoot(World& w, int n);
// A shot of this type leaving robot n; value is capped at 32000 (and -32000), mr
// scales the shot's range. Returns the slot, 0 when no shot was made.
int LaunchShot(World& w, int n, int16_t type, int32_t value, float mr);
// A shot at a given place with a given velocity, owned by slot owner (0: nobody).
// Returns the slot, 0 when no shot was made.
int SpawnShot(World& w, int32_t x, int32_t y, int32_t vx, int32_t vy, int16_t type, int owner,
              int32_t value, float energy, int32_t colour);
// The slot the next shot takes: the lowest free one from 1, or upper bound + 1 when
// all are used (the table grows to hold it); creates the table when it has none and
// raises TopShot to the slot. 0 when the table is full at kMaxShotSlots.
int32_t FreeShotSlot(ShotTable& w);
// True when the table has slots.
bool ShotsAllocated(const ShotTable& w);
// Upper bound of the table (0 when it has none).
int32_t ShotsDim(const ShotTable& w);
// The chemical cost of one emission by robot n: CostChem shared by the robots of
// its multibot.
double ShotChemCost(const World& w, int n);
// Shot s is no longer in use; its slot is free for the next shot.
void EndShot(ShotTable& w, int s);
// Left and right field edges for shot s, then its start node for the hit search.
void ShotEdgeAndNode(World& w, int s);
// Cuts the x chain into bands by y for the hit tests of a shot pass, during which
// no robot may move and the chain must keep its order; a chain out of x order gets
// no bands, and the hit tests walk it. DropShotBands ends their use.
void BuildShotBands(World& w);
void DropShotBands(World& w);
// The robot shot s hits, or 0; outside the field the shot wraps or bounces instead.
int ShotHitTest(World& w, int s);
// One cycle of every shot.
void StepShots(World& w);
// The first steps of StepShots, which read only the robots' places and the chain
// and write only what the shot pass reads: the index of the shots, the packed
// positions and the bands. Done ahead, StepShots does not repeat them.
void PrepareShotPass(World& w);
