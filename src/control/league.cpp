#include "control/league.h"

#include <algorithm>
#include <utility>

#include "control/contests.h"
#include "control/session.h"
#include "world/world_state.h"

namespace {

constexpr int kBottom = kLadderSlots - 1;  // 29
constexpr int32_t kBlueColour = 0xFF0000;
constexpr int32_t kRedColour = 0x0000FF;

bool ListChallenger(const LeagueState& L) { return L.ChallengerSlot < 0; }

// List entry of a negative ChallengerSlot, kept within the list.
int EntryOf(int16_t challengerSlot) {
  const int e = -1 - challengerSlot;
  return e < 0 ? 0 : e >= kChallengerEntries ? kChallengerEntries - 1 : e;
}

int TableSlotOf(int16_t slot) { return slot < 0 ? 0 : slot >= kLeagueSlots ? kLeagueSlots - 1 : slot; }

SpeciesRec& CurrentChallenger(LeagueState& L) {
  return ListChallenger(L) ? L.ChallengerList[EntryOf(L.ChallengerSlot)] : L.LeagueTable[TableSlotOf(L.ChallengerSlot)];
}

void NameEmpty(SpeciesRec& s) {
  if (s.dnafile.empty()) s.dnafile = kEmptySlotFile;
}

void ResetRun(LeagueState& L) {
  L.ChallengerSlot = -1;
  L.DefenderSlot = kBottom;
}

// The challenger has reached the top: its run ends.
void ReachedTop(Session& run) {
  LeagueState& L = run.League;
  ResetRun(L);
  if (L.ChallengerList[0].dnafile.empty()) NextChallenger(run);
}

// The ladder slot that holds the robot file, or -1.
int MemberSlot(const LeagueState& L, const std::string& dnafile) {
  for (int k = 0; k < kLadderSlots; ++k)
    if (!IsEmptyLeagueSlot(L.LeagueTable[k]) && L.LeagueTable[k].dnafile == dnafile) return k;
  return -1;
}

enum class Search { Found, Nobody };

// The search of steps 1 to 5: moves ChallengerSlot and DefenderSlot to the first
// robots there are. Every empty place is passed once at most, so it always ends.
Search FindPairing(World& w, LeagueState& L) {
  SettRec& s = w.CurSett;
  bool challenger = false, defender = false;
  // The challenger passes the list's entries and then the whole table once.
  for (int tries = 0; !(challenger && defender); ++tries) {
    if (tries > kChallengerEntries + kLeagueSlots) return Search::Nobody;
    if (!challenger) s.Species[1] = CurrentChallenger(L);
    if (!defender) s.Species[2] = L.LeagueTable[TableSlotOf(L.DefenderSlot)];
    NameEmpty(s.Species[1]);
    NameEmpty(s.Species[2]);
    if (!challenger) {
      if (!IsEmptyLeagueSlot(s.Species[1])) {
        challenger = true;
      } else if (ListChallenger(L)) {
        L.ChallengerSlot = L.ChallengerSlot == -1 ? int16_t(kBottom) : int16_t(L.ChallengerSlot + 1);
      } else if (L.ChallengerSlot == 0) {
        return Search::Nobody;  // the list and the whole table were empty
      } else {
        --L.ChallengerSlot;
      }
    }
    if (!defender) {
      if (!IsEmptyLeagueSlot(s.Species[2])) {
        defender = true;
      } else if (--L.DefenderSlot < 0) {
        L.DefenderSlot = 0;
        defender = true;
      }
    }
  }
  // The defender starts in the challenger's region.
  s.Species[2].RegBottom = s.Species[1].RegBottom;
  s.Species[2].RegRight = s.Species[1].RegRight;
  return Search::Found;
}

std::string PartlyReadQuestion(const std::string& path, const std::string& problem, const LeagueSlots& table) {
  const auto robots = std::count_if(table.begin(), table.end(), [](const SpeciesRec& s) { return !IsEmptyLeagueSlot(s); });
  return path + " could not be read whole.  " + problem + "\nRun the league with what was read (" +
         std::to_string(robots) + (robots == 1 ? " robot" : " robots") +
         ")?  Saving the league then replaces the file, and what could not be read is lost.";
}

// Nobody left to challenge: the world pauses and the table may be saved.
void FinishLeague(World& w, LeagueState& L) {
  L.Finished = true;
  w.LeagueOn = 0;
  w.ContestOn = 0;
  w.Active = false;
  w.host.loop->StopSecTick();
  if (w.host.dialogs->AskYesNo("The league has finished running.  Simulation paused.  Save league file?",
                       "League Finished."))
    WriteLeagueFile(w, L.CurLeagueName, L.LeagueTable);
  ResetRun(L);
}

}  // namespace

void SpeciesToChallengers(Session& run) {
  World& w = run.w;
  LeagueState& L = run.League;
  SettRec& s = w.CurSett;
  for (SpeciesRec& e : L.ChallengerList) e = SpeciesRec{};
  int n = 0;
  const int last = std::min<int>(std::max<int>(s.SpeciesCount, 0), kSpeciesSlots - 1);
  for (int i = 0; i <= last; ++i) {
    if (s.Species[i].IsVeg) {
      ++n;
      continue;
    }
    if (i - n >= kLadderSlots) {
      if (!s.Species[i].dnafile.empty())
        w.host.dialogs->ShowMessage("Not enough challenger slots to accomodate so many.  Only running the first 30 bots.",
                            "Too Many Challengers");
      break;
    }
    SpeciesRec& e = L.ChallengerList[i - n];
    e = s.Species[i];
    e.MutEnabled = 0;  // challengers do not mutate
    if (i > 2) s.Species[i] = SpeciesRec{};
  }
}

bool SetupLeague(Session& run, const std::string& leagueName) {
  World& w = run.w;
  LeagueState& L = run.League;
  const auto abandon = [&] {
    w.LeagueOn = 0;  // a league that was never loaded takes no step
    L.CurLeagueName.clear();  // and has no table file to be saved to
    return false;
  };
  if (leagueName.empty()) {
    w.host.dialogs->ShowMessage("No league name.  League must have a name.", "League Name Needed");
    return abandon();
  }
  if (!IsPlainFileName(leagueName)) {
    w.host.dialogs->ShowMessage(NotPlainNameMessage("The league name", leagueName), "League Name Needed");
    return abandon();
  }
  L.CurLeagueName = leagueName;
  L.Finished = false;
  std::string problem;
  const int16_t got = ReadLeagueFile(w, leagueName, L.LeagueTable, &problem);
  if (got == -1 && !w.host.dialogs->AskYesNo("League file does not exist.  Make a new one?", "League Undetected"))
    return abandon();
  // The league can go on with what was read, but saving it would replace the file
  // and lose what could not be read: only when the user says so.
  if (got == -5 && !w.host.dialogs->AskYesNo(PartlyReadQuestion(LeagueTablePath(w, leagueName), problem, L.LeagueTable),
                                     "League File Damaged"))
    return abandon();
  if (LeagueView* v = w.host.windows->LeagueDisplay()) {
    v->SetLeagueCaption(leagueName + " Challenge League");
    v->Show();
  }
  ResetRun(L);
  if (L.LeagueRerun) {
    // The members in their order; an empty row between them would end the list
    // there and drop the members after it.
    int n = 0;
    for (int i = 0; i < kLadderSlots; ++i) {
      if (!IsEmptyLeagueSlot(L.LeagueTable[i])) L.ChallengerList[n++] = L.LeagueTable[i];
      L.LeagueTable[i].dnafile.clear();
    }
    for (; n < kLadderSlots; ++n) L.ChallengerList[n] = SpeciesRec{};
    L.LeagueRerun = 0;  // one rerun for each time the user asks for it
  }
  NextPairing(run);
  return w.LeagueOn != 0;
}

void NextPairing(Session& run) {
  World& w = run.w;
  LeagueState& L = run.League;
  SettRec& s = w.CurSett;
  s.SpeciesCount = 3;
  // Each round of this loop plays (returns), moves a robot to the top, takes a
  // challenger out of the list or turns it into the member it is, so it ends
  // within a few rounds for each entry of the list.
  for (int round = 0; round <= 3 * (kChallengerEntries + kLeagueSlots); ++round) {
    if (!w.LeagueOn) return;
    if (FindPairing(w, L) == Search::Nobody) return FinishLeague(w, L);
    // A list challenger whose file the table already holds is that member, so the
    // table never holds a robot twice.
    const int member = ListChallenger(L) ? MemberSlot(L, s.Species[1].dnafile) : -1;
    if (member >= 0) {
      L.ChallengerList[EntryOf(L.ChallengerSlot)].dnafile.clear();  // spent, as on entering the table
      L.ChallengerSlot = static_cast<int16_t>(member);
    }
    if (IsEmptyLeagueSlot(L.LeagueTable[0])) {
      // An empty top is taken without a match.
      SpeciesRec& c = CurrentChallenger(L);
      L.LeagueTable[0] = c;
      if (ListChallenger(L)) {
        NextChallenger(run);
      } else {
        // A member below an empty top (a table with holes): it moves up.
        if (L.ChallengerSlot != 0) c = SpeciesRec{};
        ReachedTop(run);
      }
      continue;
    }
    // A member with no defender above it (it is the defender found, or the member a
    // list challenger turned out to be ranks above that) climbs on from its own
    // place and never plays itself; against itself the user may end its run.
    if (!ListChallenger(L) && L.ChallengerSlot <= L.DefenderSlot) {
      if (L.ChallengerSlot == L.DefenderSlot &&
          !w.host.dialogs->AskYesNo("Challenger and Defender are the same bot.  Continue with this Challenger?",
                            "Identical Bots")) {
        NextChallenger(run);
        continue;
      }
      L.DefenderSlot = static_cast<int16_t>(L.ChallengerSlot - 1);
      if (L.DefenderSlot < 0) ReachedTop(run);
      continue;
    }
    if (L.DefenderSlot != kBottom && ListChallenger(L)) {
      SpeciesRec& entry = L.ChallengerList[EntryOf(L.ChallengerSlot)];
      const int below = L.DefenderSlot + 1;
      L.LeagueTable[below] = entry;
      entry.dnafile.clear();
      L.ChallengerSlot = static_cast<int16_t>(below);
    }
    if (s.Species[1].SpecColor == kBlueColour && s.Species[2].SpecColor == kBlueColour)
      s.Species[1].SpecColor = kRedColour;
    return;
  }
  FinishLeague(w, L);
}

void LeagueStep(Session& run, const std::string& winner) {
  World& w = run.w;
  LeagueState& L = run.League;
  // The census names a side by its robots' file less the extension, whichever
  // extension the file has.
  const auto won = [&](const SpeciesRec& side) { return ContestSpeciesName(side.dnafile) == winner; };
  const int def = TableSlotOf(L.DefenderSlot);
  if (won(L.LeagueTable[def])) {
    ResetRun(L);
    NextChallenger(run);
  } else if (ListChallenger(L) && won(L.ChallengerList[EntryOf(L.ChallengerSlot)])) {
    if (!IsEmptyLeagueSlot(L.LeagueTable[def]))
      std::swap(L.LeagueTable[def], L.ChallengerList[EntryOf(L.ChallengerSlot)]);
    L.ChallengerSlot = L.DefenderSlot;
    --L.DefenderSlot;
  } else if (!ListChallenger(L) && won(L.LeagueTable[TableSlotOf(L.ChallengerSlot)])) {
    std::swap(L.LeagueTable[def], L.LeagueTable[TableSlotOf(L.ChallengerSlot)]);
    L.ChallengerSlot = L.DefenderSlot;
    --L.DefenderSlot;
  }
  // A winner named neither: nothing moves, the same pairing is played again.
  if (L.DefenderSlot < 0) ReachedTop(run);
  w.ContestRound = 0;
  w.RestartCount = 0;
  ResetContestWins(run);
  w.ContestRounds = 5;
  if (LeagueView* v = w.host.windows->LeagueDisplay()) v->EraseHighlights();
  // Only a finished league stops here: a match decided while the user paused (the
  // last round handed over by InstaWin) is followed by the next one all the same.
  if (w.LeagueOn) NextPairing(run);
  if (LeagueView* v = w.host.windows->LeagueDisplay()) v->ShowCurrent();
  if (w.LeagueOn && w.host.events->StartsSimulations()) w.host.events->StartSimulation();
}

void NextChallenger(Session& run) {
  World& w = run.w;
  LeagueState& L = run.League;
  if (!IsEmptyLeagueSlot(L.ChallengerList[1])) {
    for (int i = 0; i < kLadderSlots; ++i) L.ChallengerList[i] = std::move(L.ChallengerList[i + 1]);
    L.ChallengerList[kBottom].dnafile.clear();
    ResetRun(L);
  } else {
    FinishLeague(w, L);
  }
}

bool StartNewLeague(Session& run, const std::string& leagueName) {
  World& w = run.w;
  w.LeagueOn = -1;
  SpeciesToChallengers(run);
  SetupLeague(run, leagueName);
  w.CurSett.F1Rules = -1;
  if (LeagueView* v = w.host.windows->LeagueDisplay()) v->ShowTable();
  return w.LeagueOn != 0;
}
