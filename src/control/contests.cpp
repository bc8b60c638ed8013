/*
 * Keeps a contest going from round to round. InitContest builds the roster of species from the
 * robot list and has to run before CheckContest, which counts robots solely against the rows that
 * Count covers. When one species is left, CheckContest credits its row, then either declares a
 * winner, hands the result to the league through LeagueStep, or starts the next simulation.
 * InstaWin removes the rival animals and lets the same census settle the round. Standings live in
 * the session's Contest, while the round numbers live in the World.
 */
#include "control/contests.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "control/league.h"
#include "control/session.h"
#include "world/robot_removal.h"
#include "world/world_state.h"

namespace {

constexpr int kRows = 20;
constexpr int kShownRows = 5;

bool IsAnimal(const RobotRec& r) { return r.isveg == 0 && r.corpse == 0 && r.wall == 0; }

template <typename F>
void ForEachListed(World& w, F&& f) {
  const list& l = w.RobList;
  // A negative node or list::last ends the walk, and nodes whose slot lies outside the robot table
  // are skipped, so callbacks may index w.rob directly.
  for (int32_t n = l.firstrob(); n >= 0 && n < list::last; n = l.nextnode(n)) {
    const int16_t slot = l.robn(n);
    if (slot < 1 || slot >= kRobSlots) continue;
    f(slot);
  }
}

void ShowRows(const ContestRoster& c, ContestView& v) {
  for (int k = 1; k <= kShownRows; ++k) {
    const ContestEntry& e = c.Rows[k];
    if (e.name.empty())
      v.ClearRow(k);
    else
      v.SetRow(k, e.name, e.wins, e.pop);
  }
}

}  // namespace

// "Wolf.txt" gives "Wolf". The length test comes first because size() - 4 is unsigned and would
// wrap on a shorter name; a name of exactly four characters gives an empty result too.
std::string ContestSpeciesName(const std::string& specfile) {
  return specfile.size() < 4 ? std::string() : specfile.substr(0, specfile.size() - 4);
}

void ResetContestWins(Session& s) {
  World& w = s.w;
  ContestRoster& c = s.Contest;
  w.ContestRound = 0;
  if (ContestView* v = w.host.windows->ContestDisplay()) v->SetWinner("", "");
  for (int k = 1; k <= kRows; ++k) {
    ContestEntry& e = c.Rows[k];
    e.name.clear();
    e.pop = 0;
    e.wins = 0;
  }
}

void InitContest(Session& s) {
  World& w = s.w;
  ContestRoster& c = s.Contest;
  c.Count = 0;
  // Wins must outlive the round, so they are wiped just at round 0. The loop below clears names
  // and counts but leaves wins in their row, which ties a species to its wins by the order in
  // which species first appear in the robot list.
  if (w.ContestRound == 0) ResetContestWins(s);
  for (int k = 1; k <= kRows; ++k) {
    c.Rows[k].name.clear();
    c.Rows[k].pop = 0;
  }
  ContestView* v = w.host.windows->ContestDisplay();
  if (v) {
    v->Show();
    v->SetRound(w.ContestRound);
  }
  ForEachListed(w, [&](int16_t slot) {
    const RobotRec& r = w.rob[slot];
    if (!IsAnimal(r)) return;
    const std::string n = ContestSpeciesName(r.specfile);
    // Animals of species A, B, A open row 1, open row 2, then raise row 1 to a pop of 2. Once all
    // 20 rows are taken, animals of a further species match nothing and go uncounted.
    for (int k = 1; k <= kRows; ++k) {
      ContestEntry& e = c.Rows[k];
      // A row counts as empty only when nothing took it this round: a species
      // whose name is itself empty still holds its row.
      if (k > c.Count) {
        c.Count = static_cast<int16_t>(k);
        e.name = n;
        e.pop = 1;
        if (v && k <= kShownRows) v->SetRowColour(k, r.robcol);
        return;
      }
      if (e.name == n) {
        e.pop = static_cast<int16_t>(std::min<int>(e.pop + 1, INT16_MAX));
        return;
      }
    }
  });
  // A league match with a single species on the field (the other side's DNA file is
  // gone, or both sides are the same robot) is played on: the lone side wins its
  // rounds and the match, where leaving contest mode would stall the league for good.
  if (c.Count == 1 && !w.LeagueOn) {
    w.ContestOn = 0;
    if (v) {
      v->HideContestPicture();
      v->Hide();
    }
    w.host.dialogs->ShowMessage("You have only selected one species for combat. Formula 1 mode disabled");
    return;
  }
  if (v) {
    ShowRows(c, *v);
    if (w.ContestOn) v->Show();
  }
}

void CheckContest(Session& s) {
  World& w = s.w;
  ContestRoster& c = s.Contest;
  for (int k = 1; k <= kRows; ++k) {
    c.Rows[k].pop = 0;
    c.Rows[k].alive = 0;
  }
  const int count = std::clamp<int>(c.Count, 0, kRows);
  ForEachListed(w, [&](int16_t slot) {
    const RobotRec& r = w.rob[slot];
    if (!IsAnimal(r)) return;
    const std::string n = ContestSpeciesName(r.specfile);
    for (int k = 1; k <= count; ++k) {
      ContestEntry& e = c.Rows[k];
      if (e.name == n) {
        e.pop = static_cast<int16_t>(std::min<int>(e.pop + 1, INT16_MAX));
        e.alive = 1;
        return;
      }
    }
  });
  ContestView* v = w.host.windows->ContestDisplay();
  if (v) {
    if (w.ContestRound < w.ContestRounds) v->SetRound(w.ContestRound + 1);
    v->SetMaxRounds(w.ContestRounds);
    v->Repaint();
  }
  int living = 0;
  for (int k = 1; k <= count; ++k) living += c.Rows[k].alive;
  // ContestRound counts from 0, so ContestRound + 1 is the round being judged. With one species
  // living, a single row has pop above 0 and gets the win; this happens before the rows are shown
  // and before the threshold test, so both see the new total.
  if (living == 1 && w.ContestRound + 1 <= w.ContestRounds && !c.Decided) {
    for (int k = 1; k <= kRows; ++k) {
      ContestEntry& e = c.Rows[k];
      if (e.pop > 0 && e.wins < INT16_MAX) e.wins += 1;
    }
  }
  if (v) {
    v->Show();
    ShowRows(c, *v);
    v->Repaint();
  }
  w.ContestTimer = 0;
  // A winner needs clearly more than half the rounds. For 5 rounds the threshold is about 4.74, so
  // 4 wins against 1 is a draw; if the leader then takes three more rounds, it has 7 of 8 against
  // about 6.83 and wins.
  const float threshold =
      static_cast<float>(std::sqrt(static_cast<double>(w.ContestRounds)) + w.ContestRounds / 2.0);
  if (living != 1 || w.ContestRound + 1 > w.ContestRounds) return;
  if (w.ContestRound + 1 == w.ContestRounds && !c.Decided) {
    std::string result = "Statistical Draw. Extending contest.";
    for (int k = 1; k <= count; ++k) {
      const ContestEntry& e = c.Rows[k];
      if (e.wins > threshold) {
        // This is a copy, since LeagueStep calls ResetContestWins, which clears the row names
        // while the result is still needed for the display.
        result = e.name;
        c.Decided = -1;
        if (w.LeagueOn) {
          // The watch is set up before LeagueStep, which may start a simulation; carrying on after
          // that would apply this match's outcome to the next one.
          const RestartWatch watch(w.Starts);
          LeagueStep(s, result);
          if (watch.Restarted()) return;  // the next match has started
        }
        break;
      }
    }
    if (c.Decided) {
      if (v) v->SetWinner("Winner", result);
    } else {
      if (v) v->SetWinner("No Winner", result);
      // One more round makes the coming round the last one again, so from here on the threshold is
      // tested after each round won.
      if (w.ContestRounds < INT16_MAX) w.ContestRounds += 1;
      c.Decided = 0;
    }
  }
  if (v) v->Repaint();
  if (w.ContestRound + 1 <= w.ContestRounds && !c.Decided) {
    w.ContestRound += 1;
    if (w.host.events->StartsSimulations()) w.host.events->StartSimulation();  // the rest of the cycle belongs to the old world
  }
}

// Plants, walls and corpses stay. If the chosen species has no animals left, the census finds none
// living and awards nothing.
void InstaWin(Session& s, int index) {
  World& w = s.w;
  ContestRoster& c = s.Contest;
  if (index < 1 || index > kShownRows || index > c.Count) return;
  const std::string keep = c.Rows[index].name;
  // Slots are gathered first so that RemoveRobot does not run while the robot list is being
  // walked.
  std::vector<int16_t> doomed;
  ForEachListed(w, [&](int16_t slot) {
    const RobotRec& r = w.rob[slot];
    if (IsAnimal(r) && ContestSpeciesName(r.specfile) != keep) doomed.push_back(slot);
  });
  for (int16_t slot : doomed) RemoveRobot(w, slot);
  if (ContestView* v = w.host.windows->ContestDisplay()) v->ReleaseInstaWin();
  CheckContest(s);
}
