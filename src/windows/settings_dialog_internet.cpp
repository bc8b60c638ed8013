// The settings dialog's "Internet" tab: the organism exchange's nickname, server and
// options, kept in intsett.ini apart from the simulation settings.
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "control/session.h"
#include "common/numeric.h"
#include "world/world_state.h"
#include "windows/settings_dialog.h"
#include "windows/localize.h"
#include "windows/settings_dialog_parts.h"
#include "storage/internet_settings.h"
#include "storage/organism_exchange.h"

using namespace dlg;

namespace {
// The download period, the download after an upload and the vegetable rule are read
// from the file when the window loads; what the user changes here is saved by
// "Change" and "Start new" and waits for that.
constexpr const char* kReadAtLoading =
    "Saved by Change and Start new.\n"
    "Takes effect when the settings window is loaded again:\n"
    "at the next start of the program, or after the window was closed with its close box.";
}  // namespace

// Shows the exchange settings and moves them between the controls, the file and the running
// exchange. LoadInternetSettings reads the file, fills the controls and then passes the parsed
// values on; SaveInternetSettings goes the other way, with FrameTexts collecting what the controls
// show. Nickname and server reach the exchange on saving, the smallest cell count when editing of
// its box ends, and the sharing tick at once through w_.IntActive. ShowSharingState brings that
// flag back to the box.
QWidget* SettingsDialog::BuildInternetTab() {
  auto* page = new QWidget;
  auto* top = new QVBoxLayout(page);
  auto* frame = Named(Frame("Internet sharing"), "SharingFrame");
  SetTag(frame, 31100);
  auto* g = new QGridLayout(frame);
  NicknameText = Box("NicknameText", "name", 160);
  // Qt applies this limit to text set by code too, so a longer nickname from the file shows only
  // its first ten characters.
  NicknameText->setMaxLength(10);
  BoxRow(g, 0, Label("Label33", 31001, "Nickname"), NicknameText);
  ServerText = Box("ServerText", "Server", 320);
  g->addWidget(Label("Label39", 31002, "Ftp server"), 1, 0);
  g->addWidget(ServerText, 1, 1, 1, 3);
  IntActiveCheck = Check("IntActiveCheck", "Enable internet sharing");
  SetTag(IntActiveCheck, 31101);
  g->addWidget(IntActiveCheck, 2, 0, 1, 4);
  IntNoVegs = Check("IntNoVegs", "Never transfer vegetables");
  SetTag(IntNoVegs, 31102);
  g->addWidget(IntNoVegs, 3, 0, 1, 4);
  MinCellsText = Box("MinCellsText", "0");
  auto* before = Label("Download only organisms of at least");
  SetTag(before, 31103);
  auto* after = Label("cells");
  SetTag(after, 31104);
  g->addWidget(before, 4, 0);
  g->addWidget(MinCellsText, 4, 1);
  g->addWidget(after, 4, 2);
  IntCyclesText = Box("IntCyclesText", "100000");
  IntCyclesText->setToolTip(QString::fromLatin1(kReadAtLoading));
  auto* every = Label("Download every");
  SetTag(every, 31105);
  auto* cycles = Label("cycles");
  SetTag(cycles, 31106);
  g->addWidget(every, 5, 0);
  g->addWidget(IntCyclesText, 5, 1);
  g->addWidget(cycles, 5, 2);
  IntWhenUpload = Check("IntWhenUpload", "Download after each upload");
  SetTag(IntWhenUpload, 31107);
  IntWhenUpload->setToolTip(QString::fromLatin1(kReadAtLoading));
  IntNoVegs->setToolTip(QString::fromLatin1(kReadAtLoading));
  g->addWidget(IntWhenUpload, 6, 0, 1, 4);
  g->addWidget(Notice("Label45", 31108,
                      "Tolvekmara will upload up to one organism every 100,000 cycles to the specified ftp server. "
                      "Also, the first upload will be allowed at 100,000 cycles. "),
               7, 0, 1, 4);
  g->setColumnStretch(3, 1);
  top->addWidget(frame);
  top->addStretch();
  return page;
}

namespace {
// Texts are taken as they stand, without parsing, and ticks become 1 or 0, which
// LoadInternetSettings tests against 0.
IntSettText FrameTexts(const SettingsDialog& f) {
  IntSettText t;
  t.Nick = S(f.NicknameText->text());
  t.Server = S(f.ServerText->text());
  t.CyclesText = S(f.IntCyclesText->text());
  t.MinCellsText = S(f.MinCellsText->text());
  t.WhenUpload = f.IntWhenUpload->isChecked() ? 1 : 0;
  t.ActiveCheck = f.IntActiveCheck->isChecked() ? 1 : 0;
  t.NoVegs = f.IntNoVegs->isChecked() ? 1 : 0;
  return t;
}
}  // namespace

// The controls get the texts as loaded, while ApplyIntSett makes the values for the exchange from
// the same texts.
void SettingsDialog::LoadInternetSettings() {
  const IntSettText t = IntSettLoad(w_.MainDir);
  SetText(NicknameText, t.Nick);
  SetText(ServerText, t.Server);
  SetText(IntCyclesText, t.CyclesText);
  SetText(MinCellsText, t.MinCellsText);
  SetCheck(IntWhenUpload, t.WhenUpload != 0);
  SetCheck(IntActiveCheck, t.ActiveCheck != 0);
  SetCheck(IntNoVegs, t.NoVegs != 0);
  ExchangeSettings s;
  ApplyIntSett(t, s);
  Nickname = s.IntNick;
  ServerAddress = s.IntServer;
  // Set after the ticks above, because SetCheck on IntActiveCheck can run the handler that writes
  // this flag; the parsed value must come last.
  w_.IntActive = num::Flag(s.IntActive);
  ApplyExchangeSettings(w_, s_.Exchange, s);
}

// With trimNick set, blanks around the nickname are dropped for Nickname and the exchange. Both
// are updated before the file is written, so after a failed write they still hold the new name and
// server.
void SettingsDialog::SaveInternetSettings(bool trimNick) {
  Nickname = S(trimNick ? NicknameText->text().trimmed() : NicknameText->text());
  ServerAddress = S(ServerText->text());
  {
    s_.Exchange.set.IntNick = Nickname;
    s_.Exchange.set.IntServer = ServerAddress;
  }
  const std::string why = IntSettSave(w_.MainDir, FrameTexts(*this));
  // IntSettSave returns the reason for a failure and an empty string on success. The user sees a
  // warning, but the caller is told nothing.
  if (!why.empty()) w_.host.dialogs->ShowMessage("Internet settings not saved\n" + why, "", MsgIcon::Warning);
}

void SettingsDialog::ShowSharingState() {
  // Without the blocker a change of tick would run the toggled handler, which writes w_.IntActive,
  // the very value being shown.
  const QSignalBlocker quiet(IntActiveCheck);
  IntActiveCheck->setChecked(w_.IntActive != 0);
}

void SettingsDialog::ConnectInternetTab() {
  connect(IntCyclesText, &QLineEdit::editingFinished, this,
          [this] { SetText(IntCyclesText, NormCyclesText(S(IntCyclesText->text()))); });
  connect(MinCellsText, &QLineEdit::editingFinished, this, [this] {
    int16_t cells = 0;
    // One call gives both the text to show and the count, so the box, MinDownloadCells and the
    // exchange are set from the same input.
    SetText(MinCellsText, NormMinCellsText(S(MinCellsText->text()), &cells));
    MinDownloadCells = cells;
    s_.Exchange.set.MinCells = cells;
  });
  connect(IntActiveCheck, &QCheckBox::toggled, this, [this](bool on) { w_.IntActive = num::Flag(on); });
}
