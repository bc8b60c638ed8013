// The organism file ("*.zmf"): a robot and every robot tied to it, as an int16
// member count (1..50) and one robot record per member, the robot it was saved
// from first. Loading puts the members into free slots, optionally moved as a
// group, with their ties translated to the new slots.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/field_view.h"
#include "world/organisms.h"

struct World;

// The bytes of the file for the organism of robot (empty when it is no robot).
std::string OrganismFileBytes(World& w, int robot);
// Writes the organism of robot at path through a temporary file beside it. False
// with the reason in error when robot is not a live robot or the file cannot be
// written; no message is shown (the callers decide).
bool WriteOrganismFile(World& w, const std::string& path, int robot, std::string* error = nullptr);

// Loads the organism at path into free slots. When x and y are both above -1 the
// first member's top-left goes to (x, y) and the others keep their offsets from
// it; otherwise the stored positions stay. The members join the running world at
// once, each with a new serial number above every one of the world. Ties to
// robots that were not saved with the organism, and ends whose partner does not
// answer them, are cut. The whole file is checked first: a damaged file (cut
// inside an item, or with bytes after its last record), one of more than 50
// members, or one that does not fit the free slots changes nothing and gives
// false with the reason in error (no message is shown: the exchange counts its
// failures). A file of 0 members loads nothing and succeeds.
bool ReadOrganismFile(World& w, const std::string& path, float x, float y, std::string* error = nullptr,
                      OrgList* loaded = nullptr);
// The same from bytes already in memory; loaded, when given, receives the new slots.
bool ReadOrganismData(World& w, std::string_view data, float x, float y, std::string* error = nullptr,
                      OrgList* loaded = nullptr);

// Loads the organism at a random whole-numbered point of the visible part of the
// field (view). A failure is reported as "Organism not inserted" with the reason.
bool PlaceOrganism(World& w, const std::string& path, const FieldView& view, std::string* error = nullptr);

// Moves the members (up to the first entry below 1) so that the first one's
// top-left is at (x, y); only x and y change.
void ShiftGroup(World& w, const OrgList& members, float x, float y);
// Translates the tie partners of the first n members from their old slots to their
// new ones, each number once, so overlapping old and new numbers keep the ties
// among the members. An end whose partner is not a member, or whose partner's end
// does not name it back, is cut; the remaining ends stay first, in their order.
void RemapGroupTies(World& w, const OrgList& newSlots, const OrgList& oldSlots, int n);
