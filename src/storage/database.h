// Robots as CSV rows for analysis outside the program: the recording file gets a
// row for every robot that leaves the world, a snapshot file a row for every robot
// alive. Both start with the same header line.
//
// The recording file is the one file kept open across operations (DbOpen .. DbClose).
// A recording that cannot go on is reported once and switched off; it never shows a
// message per removed robot.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "storage/pending_work.h"

struct World;

// The recording of a run: the open recording file and the snapshot file last chosen.
struct Recording {
  std::shared_ptr<std::FILE> DbFile;  // open from DbOpen to DbClose
  std::string DbFilePath;             // its path on this system while open
  std::string RecFileChosen;          // a recording file the user chose in a dialog: it may lie anywhere
  std::string SnapPath;               // the snapshot file last chosen
  std::string DbRowText;              // the row being built, kept for its capacity
};

// The header line, without its line end.
const std::string& DbHeaderLine();
// A number as decimal text, no leading blank.
std::string NumText(int64_t number);
// A text field as it goes into a row: unchanged when ordinary; quoted (quotes
// doubled) when it holds a comma, a quote or a line break; a leading quote mark
// before a first "=", "+", "-" or "@", so a spreadsheet never takes it for a formula.
std::string CsvText(const std::string& text);
// Appends the row of the robot in slot (with its line end) to out. The recording
// file and the snapshot spell a few DNA words differently.
void AppendDbRow(const World& w, int slot, bool snapshot, std::string& out);

// Writes the header line into path when the file is new or empty; a file that
// already holds records keeps them all (recording appends to it). False, with the
// reason in err, when the file cannot be written.
bool DbWriteHeader(World& w, const std::string& path, std::string* err = nullptr);
// Opens path for appending as the recording file (closing one still open) and
// disables the settings dialog's database options. False when it cannot be opened.
bool DbOpen(World& w, Recording& rec, const std::string& path, std::string* err = nullptr);
// Closes the recording file, if one is open, and enables the database options again.
void DbClose(World& w, Recording& rec);
// For the program's quit: closes an open recording file, so every row written is
// on disk before the program goes.
void DbCloseOnQuit(Recording& rec);
// Appends the robot's row to the recording file; nothing when no file is open.
// A row that cannot be written is reported, and recording stops (RecOn off).
void DbRecordRobot(World& w, Recording& rec, int slot);

// The start of a run: closes a recording file left open, then, when RecOn is set,
// opens CurSett.RecFile (header first when new). The file must lie in the program's
// database folder unless the user chose it in a dialog (DbUserChoseRecFile); a file that is
// refused or cannot be opened is reported once, RecOn goes off and the run starts.
void DbStartRecording(World& w, Recording& rec);
// The settings dialog tells the recording that the user picked or typed this
// recording file himself, so it may lie outside the database folder.
void DbUserChoseRecFile(Recording& rec, const std::string& path);

// The snapshot file's Save dialog; the chosen path (also kept in SnapPath), empty
// when cancelled.
std::string SnapshotAskName(World& w, Recording& rec);
// Writes a snapshot of every robot alive to path (through a temporary file beside
// it); false after reporting a failure.
bool WriteSnapshot(World& w, const std::string& path);
// Asks for a name and writes the snapshot, then says so.
void TakeSnapshot(World& w, Recording& rec);
// A snapshot asked for from inside a cycle (a user script, the toolbar): taken
// after the pass, once however many times it was asked.
void RequestSnapshot(Recording& rec, PendingWork& pending);
