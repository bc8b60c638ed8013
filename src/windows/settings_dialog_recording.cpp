// The settings dialog's "Recording" tab: the autosaves and the database recording.
#include <QFileInfo>
#include <QVBoxLayout>

#include "control/session.h"
#include "common/numeric.h"
#include "common/settings_rec.h"
#include "common/stored_paths.h"
#include "world/world_state.h"
#include "storage/database.h"
#include "windows/main_window.h"
#include "windows/qt_host.h"
#include "windows/settings_dialog.h"
#include "windows/settings_dialog_parts.h"

using namespace dlg;

// Builds the autosave and database frames and keeps the widgets in members for
// ConnectRecordingTab, which must run after it.
QWidget* SettingsDialog::BuildRecordingTab() {
  auto* page = new QWidget;
  auto* top = new QVBoxLayout(page);

  auto* autosave = Frame("Autosave");
  auto* ag = new QGridLayout(autosave);
  ag->addWidget(Notice("Label26", 3007,
                       "You can set a periodical saving of the whole simulation or of the best robots. Files are "
                       "saved with increasing index number"),
                0, 0, 1, 6);
  AutoSimText = Box("AutoSimText", "0", 50);
  // The interval is in minutes, from 0 to 120 by spinner.
  AutoSimUpDn = Named(new UpDown(0, 120, 1), "AutoSimUpDn");
  BoxRow(ag, 1, Label("Label25", 3002, "Save whole simulation every"), AutoSimText, AutoSimUpDn,
         Label("Label24", 3003, "minutes"));
  AutoSimPath = Box("AutoSimPath", "AutoSavedSim", 160);
  ag->addWidget(Label("Label22", 3004, "File name"), 2, 0);
  ag->addWidget(AutoSimPath, 2, 1, 1, 3);
  ag->addWidget(Label("Label43", 3008, "Specify name only, without path/ extension"), 2, 4);
  AutoRobText = Box("AutoRobText", "0", 50);
  AutoRobUpDn = Named(new UpDown(0, 120, 1), "AutoRobUpDn");
  BoxRow(ag, 3, Label("Label20", 3006, "Save best robot every"), AutoRobText, AutoRobUpDn, Label("minutes"));
  AutoRobPath = Box("AutoRobPath", "BestRob", 160);
  ag->addWidget(Label("File name"), 4, 0);
  ag->addWidget(AutoRobPath, 4, 1, 1, 3);
  ag->addWidget(Label("Specify name only, without path/ extension"), 4, 4);
  ag->setColumnStretch(5, 1);
  top->addWidget(autosave);

  auto* db = Frame("Database");
  auto* dg = new QGridLayout(db);
  DBEnable = Tagged(Check("DBEnable", "Enable database recording"), 30002);
  dg->addWidget(DBEnable, 0, 0, 1, 3);
  DBNameLabel = Named(Label("Database Name"), "DBNameLabel");
  DBName = Box("DBName", "", 320);
  DBBrowse = Tagged(Button("DBBrowse", "Browse"), 30004);
  dg->addWidget(DBNameLabel, 1, 0);
  dg->addWidget(DBName, 1, 1);
  dg->addWidget(DBBrowse, 1, 2);
  DBExcludeVegs = Tagged(Check("DBExcludeVegs", "Exclude vegs from recording"), 30005);
  dg->addWidget(DBExcludeVegs, 2, 0, 1, 3);
  StopDBRec = Tagged(Button("StopDBRec", "Stop database recording"), 30001);
  // A disabled button emits no clicks, so the handler that closes the database cannot run from
  // here until the button is enabled.
  StopDBRec->setEnabled(false);
  dg->addWidget(StopDBRec, 3, 0, 1, 2);
  dg->setColumnStretch(3, 1);
  top->addWidget(db);
  top->addStretch();
  return page;
}

// Ties the boxes and check boxes to s_.DlgSett. Most fields follow their widget at once; the file
// name needs more care, because changing it can ask a question and switch recording off again.
void SettingsDialog::ConnectRecordingTab() {
  SettRec& d = s_.DlgSett;
  connect(AutoSimText, &QLineEdit::textChanged, this, [this, &d] { d.AutoSimEvery = Short(AutoSimText); });
  connect(AutoRobText, &QLineEdit::textChanged, this, [this, &d] { d.AutoRobEvery = Short(AutoRobText); });
  // The spinners only fill in the text; AutoSimEvery and AutoRobEvery are written by the boxes'
  // textChanged handlers above.
  connect(AutoSimUpDn, &QSpinBox::valueChanged, this, [this](int v) { SetNumber(AutoSimText, v); });
  connect(AutoRobUpDn, &QSpinBox::valueChanged, this, [this](int v) { SetNumber(AutoRobText, v); });
  connect(AutoSimPath, &QLineEdit::textChanged, this, [this, &d] { d.AutoSimName = S(AutoSimPath->text()); });
  connect(AutoRobPath, &QLineEdit::textChanged, this, [this, &d] { d.AutoRobName = S(AutoRobPath->text()); });
  connect(DBEnable, &QCheckBox::toggled, this, [&d](bool on) { d.RecOn = num::Flag(on); });
  connect(DBExcludeVegs, &QCheckBox::toggled, this, [&d](bool on) { d.RecSkipVegs = num::Flag(on); });
  connect(DBBrowse, &QPushButton::clicked, this, [this] {
    const std::string name = w_.host.dialogs->ChooseSaveFile("Select a name for the DataBase.", w_.MainDir + "/database",
                                                     "Text Database (*.txt)|*.txt");
    // An empty name means nothing was chosen: the box and the recorded choice keep their old
    // values.
    if (name.empty()) return;
    // The user's own choice in a dialog may lie outside the program folder.
    DbUserChoseRecFile(s_.Rec, name);
    // Must come after DbUserChoseRecFile, since setText runs the textChanged handler below before
    // it returns. It does not emit textEdited, which is why the choice has to be noted explicitly
    // above.
    DBName->setText(Q(name));
  });
  connect(DBName, &QLineEdit::textChanged, this, [this, &d] {
    // The name is stored first, on each change of the text, whether typed or set by code.
    d.RecFile = S(DBName->text());
    // The question about appending matters only while recording is on and a name is given;
    // otherwise the name is just kept.
    if (d.RecFile.empty() || !d.RecOn) return;
    // As this runs on each keystroke, the question appears at the moment the text matches an
    // existing file.
    if (!QFileInfo::exists(Q(NativePath(w_.MainDir, d.RecFile)))) return;
    // Agreement keeps the name and leaves recording on. A refusal goes on to drop both.
    if (main_.Host().AskOkCancel("Existing database: append new records?", "")) return;
    // Should this change run the handler again, the inner run stores the empty name and returns at
    // the check above, so no second question appears.
    SetText(DBName, "");
    d.RecFile.clear();
    d.RecOn = num::kFalse;
    // Called last, when the name and the recording flag both have their new values.
    ShowSettings();
  });
  // A name the user typed is his own choice, as one picked with "Browse" is.
  connect(DBName, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Only edits by the user emit textEdited, so a name put into the box by code, such as one read
    // from settings, is not taken for the user's choice.
    if (!text.isEmpty()) DbUserChoseRecFile(s_.Rec, S(text));
  });
  connect(StopDBRec, &QPushButton::clicked, this, [this] {
    DbClose(w_, s_.Rec);
    // Changes the settings of the running world, CurSett, while the other handlers here write to
    // DlgSett. The "Enable database recording" box therefore stays as it was.
    w_.CurSett.RecOn = num::kFalse;
  });
}
