/*
 * Turns an organism into bytes and such bytes back into robots of the running world. Writing puts
 * out a member count and one record per member. ReadOrganismData works in two stages: it parses
 * and checks everything in staged records, and only then fills slots, shifts the group, translates
 * its ties and enters the members in RobList. ReadOrganismFile adds the file access, and
 * PlaceOrganism a random point in the view and a message on failure.
 */
#include "storage/organism_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "common/atomic_file.h"
#include "common/numeric.h"
#include "common/rng.h"
#include "common/robot_table.h"
#include "common/stored_paths.h"
#include "storage/binary_io.h"
#include "storage/robot_record.h"
#include "world/ties.h"
#include "world/world_state.h"

namespace {

// Fifty members of the largest possible records, with room to spare.
constexpr size_t kMaxOrganismFileBytes = size_t{128} << 20;

// The list ends at its first entry below 1, or at kMaxOrgMembers when it is full.
int MemberCount(const OrgList& members) {
  int n = 0;
  while (n < kMaxOrgMembers && members[n] >= 1) ++n;
  return n;
}

int FreeSlotCount(const World& w) {
  int n = 0;
  for (int s = 1; s <= kMaxRobs; ++s)
    if (w.rob[s].inuse == 0) ++n;
  return n;
}

// Takes back members already placed when the table runs out part way.
void Unplace(World& w, const OrgList& slots, int count, int16_t topSlot, int32_t lastSerial) {
  for (int i = 0; i < count; ++i) {
    ClearRobot(w.rob[slots[i]]);
    ReleaseSlot(w, slots[i]);
  }
  // Restored after the loop, so the values saved before the first member was placed hold whatever
  // releasing the slots did.
  w.TopSlot = topSlot;
  w.LastSerial = lastSerial;
}

}  // namespace

std::string OrganismFileBytes(World& w, int robot) {
  if (!IsLiveRobot(w, robot)) return {};
  const OrgList members = OrganismOf(w, robot);
  const int n = MemberCount(members);
  BinWriter f;
  f.I16(static_cast<int16_t>(n));
  for (int j = 0; j < n; ++j) WriteRobotRec(f, w, members[j]);
  return f.Take();
}

bool WriteOrganismFile(World& w, const std::string& path, int robot, std::string* error) {
  // OrganismFileBytes gives empty bytes for a slot without a live robot; without this test they
  // would be written over the file at path.
  if (!IsLiveRobot(w, robot)) {
    if (error) *error = "no robot to save";
    return false;
  }
  return WriteFileAtomic(NativePath(w.MainDir, path), OrganismFileBytes(w, robot), error);
}

void ShiftGroup(World& w, const OrgList& members, float x, float y) {
  if (members[0] < 1) return;
  // The offset is fixed before the loop, because the first member is moved in it too. From (1000,
  // 2000) to (400, 500) the offset is -600, -1500, so a second member at (1130, 2000) lands at
  // (530, 500).
  const float x0 = static_cast<float>(w.rob[members[0]].x);
  const float y0 = static_cast<float>(w.rob[members[0]].y);
  const float dx = x - x0;
  const float dy = y - y0;
  for (int i = 0; i < kOrgSlots && members[i] >= 1; ++i) {
    const RobotRec& r = w.rob[members[i]];
    // Positions change through the index, which tracks them. The limit is the one the record
    // reader enforces, so a moved organism can still be saved and loaded.
    w.Index.Move(members[i],
                 static_cast<int32_t>(num::RoundClamp(static_cast<double>(r.x) + dx, -kMaxStoredCoord, kMaxStoredCoord)),
                 static_cast<int32_t>(num::RoundClamp(static_cast<double>(r.y) + dy, -kMaxStoredCoord, kMaxStoredCoord)));
  }
}

// Works in three passes: note every end by member number, decide which ends stay and number them,
// then write. With old slots 5, 7 and new slots 7, 9, a partner 7 is member 1 and becomes 9, while
// a partner 5 is member 0 and becomes 7; no number is translated twice.
void RemapGroupTies(World& w, const OrgList& newSlots, const OrgList& oldSlots, int n) {
  n = std::clamp(n, 0, kMaxOrgMembers);
  constexpr int kEnds = kMaxTies + 1;
  // Per member and end: the member the end goes to (-1: none) and the end it names.
  std::array<std::array<int, kEnds>, kMaxOrgMembers> to{}, twin{}, renumbered{};
  std::array<std::array<bool, kEnds>, kMaxOrgMembers> keep{};
  std::array<int, kMaxOrgMembers> ends{};
  auto memberOf = [&](int oldSlot) {
    for (int j = 0; j < n; ++j)
      if (oldSlots[j] == oldSlot) return j;
    return -1;
  };
  for (int i = 0; i < n; ++i) {
    const RobotRec& r = w.rob[newSlots[i]];
    for (int k = 1; k <= kMaxTies && TieInUse(r, k); ++k) {
      to[i][k] = memberOf(r.ties[k].partner);
      twin[i][k] = r.ties[k].twin;
      ends[i] = k;
    }
  }
  // An end stays when it and the end it names name each other: both stay or both go.
  for (int i = 0; i < n; ++i) {
    int kept = 0;
    for (int k = 1; k <= ends[i]; ++k) {
      const int j = to[i][k], t = twin[i][k];
      // The tests on j and t come first because they guard the array indexes after them. If end 2
      // of member 0 names end 1 of member 1, it stays only when that end names end 2 of member 0.
      // A tie from a member to itself is cut.
      keep[i][k] = j >= 0 && j != i && t >= 1 && t <= ends[j] && to[j][t] == i && twin[j][t] == k;
      // Only kept ends are numbered: when end 2 of three is cut, end 3 becomes 2. This pass must
      // finish for all members before the next, which looks up the partner's new numbers.
      if (keep[i][k]) renumbered[i][k] = ++kept;
    }
  }
  for (int i = 0; i < n; ++i) {
    RobotRec& r = w.rob[newSlots[i]];
    std::array<TieEnd, kEnds> was;
    for (int k = 1; k <= kMaxTies; ++k) was[k] = r.ties[k];
    int m = 0;
    for (int k = 1; k <= ends[i]; ++k) {
      if (!keep[i][k]) continue;
      TieEnd e = was[k];
      const int j = to[i][k];
      e.partner = newSlots[j];
      e.twin = static_cast<uint8_t>(renumbered[j][twin[i][k]]);
      r.ties[++m] = e;
    }
    // Ends in use are read as one unbroken run from 1, so leftovers behind the kept ones must be
    // cleared.
    for (int k = m + 1; k <= kMaxTies; ++k) r.ties[k] = TieEnd{};
  }
}

bool ReadOrganismData(World& w, std::string_view data, float x, float y, std::string* error, OrgList* loaded) {
  // Cleared first, so a failure or an empty organism leaves no slots for the caller to act on.
  if (loaded) loaded->fill(0);
  BinReader f(data);
  f.SetContext("member count");
  const int16_t n = f.I16();
  if (f.Ok() && (n < 0 || n > kMaxOrgMembers)) f.Fail("an organism of " + std::to_string(n) + " robots");

  // Records wait here, outside the table, until the whole file has been accepted; a failure simply
  // drops them.
  std::vector<std::unique_ptr<RobotRec>> staged;
  OrgList oldSlots{};
  for (int i = 0; f.Ok() && i < n; ++i) {
    f.SetContext("member " + std::to_string(i + 1) + " of " + std::to_string(n));
    auto r = std::make_unique<RobotRec>();
    int16_t stored = 0;
    if (!ReadRobotRec(f, *r, stored)) break;
    if (stored < 1 || stored > kMaxRobs) {
      f.Fail("the robot was saved from slot " + std::to_string(stored));
      break;
    }
    // Ties find their partners by old slot, so a number used twice would leave a partner
    // undecided.
    for (int j = 0; j < i; ++j)
      if (oldSlots[j] == stored) f.Fail("two members were saved from slot " + std::to_string(stored));
    oldSlots[i] = stored;
    staged.push_back(std::move(r));
  }
  if (f.Ok()) {
    f.SetContext("");
    f.ExpectEnd("the organism");
  }
  if (f.Ok() && n > 0) {
    const int room = FreeSlotCount(w);
    f.SetContext("");
    if (room < n) f.Fail("there is room for " + std::to_string(room) + " robots, not " + std::to_string(n));
  }
  if (!f.Ok()) {
    if (error) *error = f.Error();
    return false;
  }
  if (n == 0) return true;

  const int16_t topBefore = w.TopSlot;
  const int32_t lastBefore = w.LastSerial;
  const int32_t firstSerial = NextFreeSerial(w);
  OrgList newSlots{};
  for (int i = 0; i < n; ++i) {
    const int16_t s = FreeRobSlot(w);
    if (s == 0) {  // the free slots were counted, so only a damaged table gets here
      Unplace(w, newSlots, i, topBefore, lastBefore);
      if (error) *error = "the robot table is full";
      return false;
    }
    newSlots[i] = s;
    w.Index.PutRecord(s, std::move(*staged[i]));
    // Serials run on from the first free one, capped at INT32_MAX. If the highest so far is 40,
    // three members get 41, 42 and 43, and LastSerial ends at 43.
    const int32_t serial = firstSerial < INT32_MAX - i ? firstSerial + i : INT32_MAX;
    RebuildLoadedRobot(w, s, serial);
  }
  w.LastSerial = std::max(w.LastSerial, firstSerial < INT32_MAX - n ? firstSerial + n - 1 : INT32_MAX);

  if (x > -1 && y > -1) ShiftGroup(w, newSlots, x, y);
  // Needs every member in its new slot, since it reads the ties of the whole group from the table.
  RemapGroupTies(w, newSlots, oldSlots, n);
  for (int i = 0; i < n; ++i) {
    RobotRec& r = w.rob[newSlots[i]];
    // Worked out again because RebuildLoadedRobot set it before the ties were cut, and a cut end
    // may have been the only hardened one.
    r.multibot = num::Flag(HasHardenedTie(r));
    // Added only after the shift, so the list receives the final x.
    w.RobList.addrobot(newSlots[i], r.x);
  }
  if (loaded) *loaded = newSlots;
  return true;
}

bool ReadOrganismFile(World& w, const std::string& path, float x, float y, std::string* error, OrgList* loaded) {
  std::string data, why;
  const std::string file = NativePath(w.MainDir, path);
  if (!ReadFileBytes(file, data, kMaxOrganismFileBytes, &why)) {
    // ReadOrganismData, which would clear it, is not reached on this path.
    if (loaded) loaded->fill(0);
    if (error) *error = why;
    return false;
  }
  if (!ReadOrganismData(w, data, x, y, &why, loaded)) {
    if (error) *error = file + ": " + why;
    return false;
  }
  return true;
}

bool PlaceOrganism(World& w, const std::string& path, const FieldView& view, std::string* error) {
  const double left = num::Finite(view.ScaleLeft), top = num::Finite(view.ScaleTop);
  const double right = left + num::Finite(view.ScaleWidth), bottom = top + num::Finite(view.ScaleHeight);
  // Whole numbers inside the view, both edges included.
  const double x0 = std::ceil(left), y0 = std::ceil(top);
  // A left edge of 100.4 and a width of 50 give 101 to 150. In a view too narrow to hold a whole
  // number, such as 10.2 to 10.7, the max keeps the range from turning round: both ends become 11.
  const double x1 = std::max(x0, std::floor(right)), y1 = std::max(y0, std::floor(bottom));
  const int32_t x = Random(w.rng, x0, x1);
  const int32_t y = Random(w.rng, y0, y1);
  std::string why;
  if (!ReadOrganismFile(w, path, static_cast<float>(x), static_cast<float>(y), &why)) {
    w.host.dialogs->ShowMessage("Organism not inserted\n" + why, "", MsgIcon::Warning);
    if (error) *error = why;
    return false;
  }
  return true;
}
