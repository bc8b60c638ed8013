// "Start new" of the settings dialog, without the dialog: the working copy becomes
// the live settings and a new simulation starts from it, with the contest, restart
// and league switches it asks for. The benchmark and the leagues call it as the
// dialog does.
#pragma once
#include <cstdint>
#include <string>

struct Session;
struct World;

// The first effects of "Start new", before the dialog checks its nickname: the
// contest counters restart and video output comes back on.
void StartNewResetCounters(World& w);

// The rest of "Start new" once the dialog's controls are in the session's DlgSett: closes the
// recording file, gives a league of two species its third (a copy of the second,
// placed over the whole regionW x regionH), copies DlgSett to CurSett, turns the
// league, F1 and automatic-restart switches on as the settings say (a league
// named leagueName is set up), and calls StartSimul.
void StartNew(Session& run, int32_t regionW, int32_t regionH, const std::string& leagueName = {});
