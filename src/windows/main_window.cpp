/*
 * Assembles the program's main window and turns its menus, toolbar buttons and shortcut keys into
 * actions on a simulated world that it shares with a pass driver, a host and several tool windows.
 * The constructor wires these parts together; StartUp then loads the texts, sizes the field and
 * brings up the start window, and the simulation commands stay disabled until EnableSimCommands
 * runs. Commands reach the world either directly or through the driver's RunBetweenPasses, and
 * modal windows such as the colour picker hold the passes while they are open. The switches live
 * in the world, the field window and this object, and SyncToggles copies them to the buttons.
 * Closing asks first, then shuts the database, the driver and the timers in that order.
 */
#include "windows/contest_window.h"
#include "windows/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

#include "common/numeric.h"
#include "common/robot_rec.h"
#include "common/settings_rec.h"
#include "common/string_table.h"
#include "control/field_mouse.h"
#include "control/lineage.h"
#include "control/population_stats.h"
#include "control/sim_start.h"
#include "settings/settings_file.h"
#include "storage/database.h"
#include "storage/dna_writer.h"
#include "storage/organism_exchange.h"
#include "storage/organism_file.h"
#include "storage/sim_file.h"
#include "storage/user_scripts.h"
#include "windows/about_box.h"
#include "windows/colour_picker.h"
#include "windows/console_window.h"
#include "windows/details_window.h"
#include "windows/gene_activity_window.h"
#include "windows/wall_tool.h"
#include "windows/dna_help_window.h"
#include "windows/field_window.h"
#include "windows/graph_window.h"
#include "windows/league_window.h"
#include "windows/localize.h"
#include "windows/log_window.h"
#include "windows/mutation_rates_dialog.h"
#include "windows/pass_driver.h"
#include "windows/qt_host.h"
#include "windows/robot_windows.h"
#include "windows/settings_dialog.h"
#include "windows/start_window.h"
#include "windows/status_bar.h"
#include "windows/toolbar_icons.h"
#include "windows/window_place.h"
#include "windows/zoom.h"
#include "world/env_grid.h"
#include "world/organisms.h"
#include "world/robot_removal.h"
#include "world/world_state.h"

namespace {

// Turns widget pixels into the twips in which the field is measured: a field window 800 pixels
// wide gives a FieldW of 12000.
constexpr int kTwipsPerPixel = 15;
constexpr const char* kCaption = "Tolvekmara 2.36";
constexpr const char* kReady = "ready";  // the property of an entry whose work exists

QString Q(const std::string& s) { return QString::fromStdString(s); }

// These switches are 0 for off and -1 for on, so the bitwise complement flips them: ~0 is -1 and
// ~(-1) is 0. The value must be one of these two; a 1 would turn into -2 and still count as on.
int16_t Toggle(int16_t v) { return static_cast<int16_t>(~v); }

// The caption with "&" before its first letter (a word's start first) that no other
// entry of the menu or menu bar uses, so every menu is reached from the keyboard.
QString WithMnemonic(const QWidget* owner, const QString& caption) {
  // The letters already taken are read from the owner's present actions, so the result depends on
  // the order in which entries are added. Separators have no ampersand and contribute nothing.
  QString used;
  for (const QAction* a : owner->actions()) {
    const QString t = a->text();
    const qsizetype at = t.indexOf(QLatin1Char('&'));
    if (at >= 0 && at + 1 < t.size()) used += t[at + 1].toLower();
  }
  // Capital and small letters count as the same key, and spaces and punctuation do not qualify.
  auto free = [&](qsizetype i) { return caption[i].isLetterOrNumber() && !used.contains(caption[i].toLower()); };
  // Word starts are tried from left to right before any inner letter. In the robot menu "Show
  // robot info" takes S, so the next entry becomes "Show &family ties".
  for (qsizetype i = 0; i < caption.size(); ++i)
    if ((i == 0 || caption[i - 1] == QLatin1Char(' ')) && free(i)) return QString(caption).insert(i, QLatin1Char('&'));
  // With the word starts used up, the first free letter wins. By the time "Kill entire organism"
  // is added, K, E and O are gone, so it becomes "K&ill entire organism". On the menu bar "E-Grid"
  // becomes "E-&Grid" by this path, since a hyphen does not start a word here.
  for (qsizetype i = 0; i < caption.size(); ++i)
    if (free(i)) return QString(caption).insert(i, QLatin1Char('&'));
  // Reached when the caption is empty or its letters are all in use; the entry then has no
  // mnemonic.
  return caption;
}

}  // namespace

// The order of construction matters: the host is built from the driver and the field window, the
// robot windows need both of those too, and keys can be shared with other windows only after
// BuildMenus has filled menuActions_.
MainWindow::MainWindow(World& w, const HostFactory& makeHost, QWidget* parent) : QMainWindow(parent), w_(w), session_(w) {
  setObjectName(QStringLiteral("MDIForm1"));
  SetTag(this, 1000);
  setWindowIcon(ProgramIcon());
  resize(1024, 768);

  driver_ = std::make_unique<PassDriver>(session_);
  field_ = new FieldWindow(w_, this);
  field_->setObjectName(QStringLiteral("Form1"));
  setCentralWidget(field_);
  // The field gets a pointer into session_, so the exchange settings that StartUp loads into the
  // same object later are visible to it without another call.
  field_->Options().exchange = &session_.Exchange;
  // A caller can supply its own host through the factory; an empty factory gives the Qt host.
  // Either way this window owns the host and the world merely refers to it, which is why the
  // destructor has to undo the link.
  host_ = makeHost ? makeHost(session_, *this, *field_, *driver_)
                   : std::make_unique<QtHost>(session_, *this, *field_, *driver_);
  w_.host = Host::Of(*host_);
  // The mutation-rates window's sliders are settings of this run.
  MutationRatesDialog::Instance().SetRun(&session_);
  zoom_ = std::make_unique<ZoomHold>(w_, *field_);
  // The world waits while a zoom button is held, as it waits for any handler.
  connect(zoom_.get(), &ZoomHold::holdChanged, this, [this](bool held) {
    if (held)
      driver_->Hold();
    else
      driver_->Unhold();
  });

  status_ = new StatusBar(this);
  status_->setObjectName(QStringLiteral("StatusBar1"));
  setStatusBar(status_);

  videoOff_ = new QLabel(field_);
  videoOff_->setObjectName(QStringLiteral("Label1"));
  SetTag(videoOff_, 30000);  // its text comes with the field window's texts
  videoOff_->setAlignment(Qt::AlignCenter);
  videoOff_->setWordWrap(true);
  videoOff_->setStyleSheet(QStringLiteral("color: white; font-size: 16pt; background: transparent;"));
  videoOff_->hide();

  // Until a simulation shows, the frame's own grey background is all there is.
  backdrop_ = new QWidget(field_);
  backdrop_->setObjectName(QStringLiteral("FrameBackground"));
  backdrop_->setAutoFillBackground(true);
  QPalette grey = backdrop_->palette();
  grey.setColor(QPalette::Window, QColor(128, 128, 128));
  backdrop_->setPalette(grey);
  // Raised above the field's other children so that it covers them until ShowFieldWindow hides it.
  backdrop_->raise();

  robotWin_ = std::make_unique<RobotWindows>(w_, *this, *field_, *driver_);
  BuildMenus();
  BuildToolbar();
  // The keys of the menus work from the windows that show the run too.
  ShareKeys(robotWin_->Details());
  ShareKeys(robotWin_->Activity());
  ShareKeys(robotWin_->Walls());
  InstallModalStacking();
  // Polls four times a second, because the world can be paused or a switch changed by code that
  // does not call SyncToggles. BuildToolbar has to come first, as SyncToggles looks up the
  // toolbar's actions without checking that they exist.
  auto* runKeys = new QTimer(this);
  connect(runKeys, &QTimer::timeout, this, &MainWindow::SyncToggles);
  runKeys->start(250);

  // From here on a resize of the field reaches FieldResized, which places the backdrop and the
  // video notice, so both must have been made by now.
  field_->installEventFilter(this);
  connect(field_, &FieldWindow::popupRequested, this, &MainWindow::PopupAt);
  // The robot windows answer the field's other signals (robot_windows.cpp); a click
  // on the field hides the log window.
  connect(field_, &FieldWindow::logHideRequested, this, [] {
    if (LogWindow* log = LogWindow::Existing()) log->hide();
  });
}

// The driver stops first, so that it starts no pass while the parts are taken down. The world's
// host and the dialog's run are cleared only if they still belong to this window; if another owner
// has replaced them, they are left alone.
MainWindow::~MainWindow() {
  driver_->Stop();
  // The world outlives the window: it must not keep asking a host that is gone.
  if (w_.host.dialogs == host_.get()) w_.host = ::Host{};
  if (MutationRatesDialog::Instance().Run() == &session_) MutationRatesDialog::Instance().SetRun(nullptr);
  // The start window is created without a parent, so Qt does not delete it together with this
  // window.
  delete startWindow_;
}

// Keeps the start-up steps in the order they were reached, for a caller that has set startUpTrace;
// with a null pointer nothing is recorded.
void MainWindow::Trace(const char* step) {
  if (startUpTrace) startUpTrace->push_back(step);
}

// ---------------------------------------------------------------- building

QAction* MainWindow::AddItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& key,
                             std::function<void()> run, bool ready) {
  QAction* a = menu->addAction(WithMnemonic(menu, QString::fromUtf8(caption)));
  a->setObjectName(QString::fromLatin1(name));
  if (!key.isEmpty()) a->setShortcut(key);
  // Readiness is kept apart from the enabled state, because DisableSimCommands greys entries out
  // and EnableSimCommands must know which of them may come back.
  a->setProperty(kReady, ready);
  a->setEnabled(ready);
  if (run) connect(a, &QAction::triggered, this, [run] { run(); });
  // Names must differ across all the menus: a second entry with the same name would replace the
  // first one here, and MenuAction and ShareKeys would no longer find it.
  menuActions_[a->objectName()] = a;
  return a;
}

QAction* MainWindow::AddTool(const char* key, const char* tooltip, std::function<void()> run, bool ready,
                             bool checkable) {
  const QString k = QString::fromLatin1(key);
  QAction* a = toolbar_->addAction(ToolbarIcon(k), k);
  a->setObjectName(QStringLiteral("tool_") + k);
  a->setData(k);
  a->setToolTip(tooltip ? QString::fromUtf8(tooltip) : QString());
  // Qt flips a checkable button by itself on the click. The toggle commands end in SyncToggles,
  // which sets the button again from the real switch, so the two cannot drift apart.
  a->setCheckable(checkable);
  a->setProperty(kReady, ready);
  a->setEnabled(ready);
  // An empty function leaves the button without a command of its own, as with the graph button,
  // which only opens a menu.
  if (run) connect(a, &QAction::triggered, this, [run] { run(); });
  toolActions_[k] = a;
  return a;
}

// Wraps a command so that triggering it hands the work to the driver, which runs it between two
// passes, instead of changing the world at once. The World argument is dropped because the
// commands work on w_, the same world.
std::function<void()> MainWindow::BetweenPasses(const char* key, void (MainWindow::*cmd)()) {
  return [this, key, cmd] { driver_->RunBetweenPasses(key, [this, cmd](World&) { (this->*cmd)(); }); };
}

// Entries that need a simulation are also put into simActions_, which the enable and disable
// methods walk; the others, such as those under File, stay usable from the start. Loading, saving
// and killing go through BetweenPasses and the settings pages through page, while the remaining
// commands run as soon as they are triggered.
void MainWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  auto addMenu = [&](QWidget* owner, const char* name, const char* caption) {
    QMenu* m = new QMenu(WithMnemonic(owner, QString::fromUtf8(caption)), owner);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    if (auto* b = qobject_cast<QMenuBar*>(owner))
      b->addMenu(m);
    else
      qobject_cast<QMenu*>(owner)->addMenu(m);
    // EnableSimCommands and DisableSimCommands look up "edit" and "popup" in this map without a
    // null check, and PopupAt does so for "popup", so these two names must not change on one side
    // only.
    menus_[m->objectName()] = m;
    return m;
  };
  auto cmd = [this](void (MainWindow::*f)()) { return std::function<void()>([this, f] { (this->*f)(); }); };
  auto robot = [this](void (RobotWindows::*f)()) { return std::function<void()>([this, f] { (robotWin_.get()->*f)(); }); };
  auto grid = [this](int16_t layer) { return std::function<void()>([this, layer] { ShowEGrid(layer); }); };
  // A modal showing of the dialog comes between two passes, and the world waits for it.
  auto page = [this](int p) {
    return std::function<void()>(
        [this, p] { driver_->RunBetweenPasses("settings", [this, p](World&) { SettingsPage(p); }); });
  };
  const std::function<void()> none;

  QMenu* file = addMenu(bar, "file", "File");
  AddItem(file, "newsim", "New Simulation", Qt::Key_F1, cmd(&MainWindow::NewSimulation), true);
  AddItem(file, "loadsim", "Load Simulation", Qt::Key_F2, BetweenPasses("loadsim", &MainWindow::LoadSimDialog), true);
  AddItem(file, "savesim", "Save Simulation", Qt::Key_F3, BetweenPasses("savesim", &MainWindow::SaveSimDialog), true);
  AddItem(file, "pause", "Pause simulation", Qt::Key_F12, cmd(&MainWindow::TogglePause), true);
  file->addSeparator();
  // The autosave controls stand on the recording page.
  AddItem(file, "autos", "Autosave...", Qt::Key_F4, page(SettingsDialog::kRecording), true);
  file->addSeparator();
  AddItem(file, "quit", "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), cmd(&MainWindow::Quit), true);

  QMenu* edit = addMenu(bar, "edit", "Edit");
  simActions_.push_back(AddItem(edit, "inssp", "Insert organism", QKeySequence(Qt::CTRL | Qt::Key_I),
                                BetweenPasses("inssp", &MainWindow::InsertOrganismDialog), true));
  simActions_.push_back(AddItem(edit, "moltiplicatore", "Global mutation rates", QKeySequence(Qt::CTRL | Qt::Key_G),
                                page(SettingsDialog::kMutations), true));
  simActions_.push_back(AddItem(edit, "costi", "Modify costs", Qt::Key_F5, page(SettingsDialog::kPhysics), true));
  simActions_.push_back(
      AddItem(edit, "fisica", "Physics", QKeySequence(Qt::CTRL | Qt::Key_P), page(SettingsDialog::kPhysics), true));
  simActions_.push_back(AddItem(edit, "walls", "Draw walls", QKeySequence(Qt::CTRL | Qt::Key_W), robot(&RobotWindows::ShowWalls), true));
  edit->addSeparator();
  simActions_.push_back(
      AddItem(edit, "fittest", "Find best", QKeySequence(Qt::CTRL | Qt::Key_F), cmd(&MainWindow::FindBest), true));
  QMenu* backgrounds = addMenu(edit, "Backgrounds", "Backgrounds");
  simActions_.push_back(backgrounds->menuAction());
  // A submenu's action does not pass through AddItem, so its readiness is set by hand; without it
  // EnableSimCommands would read false and leave the submenu grey. The two entries inside have no
  // shortcut keys, so greying the submenu is enough to put them out of reach.
  backgrounds->menuAction()->setProperty(kReady, true);
  AddItem(backgrounds, "LoadPiccy", "Import Background Picture", {}, cmd(&MainWindow::LoadPictureDialog), true);
  AddItem(backgrounds, "removepiccy", "Remove Background Picture", {}, cmd(&MainWindow::RemovePicture), true);

  QMenu* popup = addMenu(bar, "popup", "Robot Options");
  simActions_.push_back(
      AddItem(popup, "robinf", "Show robot info", QKeySequence(Qt::CTRL | Qt::Key_R), robot(&RobotWindows::ShowDetails), true));
  simActions_.push_back(
      AddItem(popup, "par", "Show family ties", QKeySequence(Qt::CTRL | Qt::Key_T), robot(&RobotWindows::ShowFamilyTies), true));
  simActions_.push_back(AddItem(popup, "mutrat", "Mutation rates", QKeySequence(Qt::CTRL | Qt::Key_M),
                                cmd(&MainWindow::EditRobotMutationRates), true));
  simActions_.push_back(
      AddItem(popup, "col", "Change color", QKeySequence(Qt::CTRL | Qt::Key_C), cmd(&MainWindow::ChangeColor), true));
  popup->addSeparator();
  simActions_.push_back(
      AddItem(popup, "cons", "Open console", QKeySequence(Qt::CTRL | Qt::Key_Y), robot(&RobotWindows::OpenConsole), true));
  simActions_.push_back(AddItem(popup, "genact", "View genes activations", QKeySequence(Qt::CTRL | Qt::Key_Z),
                                robot(&RobotWindows::ShowActivations), true));
  popup->addSeparator();
  simActions_.push_back(AddItem(popup, "ucci", "Kill robot", QKeySequence(Qt::CTRL | Qt::Key_K),
                                BetweenPasses("ucci", &MainWindow::KillRobot), true));
  simActions_.push_back(AddItem(popup, "sdna", "Save robot's DNA", QKeySequence(Qt::CTRL | Qt::Key_S),
                                BetweenPasses("sdna", &MainWindow::SaveDnaDialog), true));
  popup->addSeparator();
  simActions_.push_back(AddItem(popup, "selorg", "Select entire organism", QKeySequence(Qt::CTRL | Qt::Key_F1),
                                cmd(&MainWindow::SelectEntireOrganism), true));
  simActions_.push_back(AddItem(popup, "saveorg", "Save entire organism", QKeySequence(Qt::CTRL | Qt::Key_F2),
                                BetweenPasses("saveorg", &MainWindow::SaveOrganismDialog), true));
  simActions_.push_back(AddItem(popup, "killorg", "Kill entire organism", QKeySequence(Qt::CTRL | Qt::Key_F3),
                                BetweenPasses("killorg", &MainWindow::KillEntireOrganism), true));

  QMenu* internet = addMenu(bar, "icqtrans", "Internet");
  AddItem(internet, "listcont", "Show options", QKeySequence(Qt::CTRL | Qt::Key_O), page(SettingsDialog::kInternet),
          true);
  AddItem(internet, "showlogs", "Show logs", QKeySequence(Qt::CTRL | Qt::Key_L),
          std::function<void()>([this] {
            // ShowFor has to come first, because the result of Existing is dereferenced without a
            // check. Showing the log again adds no second set of keys, as ShareKeys marks each
            // window it has served.
            LogWindow::ShowFor(this, field_);
            ShareKeys(*LogWindow::Existing());
          }), true);

  QMenu* egrid = addMenu(bar, "egrid", "E-Grid");
  QMenu* showgrid = addMenu(egrid, "showgrid", "Show E-Grid on Pause");
  AddItem(showgrid, "O2", "Oxygen", {}, grid(gridlayer::Oxygen), true);
  AddItem(showgrid, "CO2", "Carbon DiOxide", {}, grid(gridlayer::CarbonDioxide), true);
  AddItem(showgrid, "waste", "Waste", {}, grid(gridlayer::Waste), true);
  AddItem(showgrid, "silica", "Silica", {}, grid(gridlayer::Silica), true);
  AddItem(showgrid, "calcium", "Calcium", {}, grid(gridlayer::Calcium), true);
  AddItem(showgrid, "Heat", "Temperature", {}, grid(gridlayer::Temperature), true);

  QMenu* help = addMenu(bar, "help", "Help");
  AddItem(help, "about", "About", QKeySequence(Qt::CTRL | Qt::Key_A), cmd(&MainWindow::ShowAbout), true);
  AddItem(help, "DNAexp", "DNA Help", QKeySequence(Qt::CTRL | Qt::Key_D),
          std::function<void()>([this] { DnaHelpWindow::ShowFor(this); }), true);
}

void MainWindow::BuildToolbar() {
  toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
  toolbar_->setObjectName(QStringLiteral("Toolbar1"));
  toolbar_->setMovable(false);
  toolbar_->setIconSize(QSize(24, 24));
  auto cmd = [this](void (MainWindow::*f)()) { return std::function<void()>([this, f] { (this->*f)(); }); };
  const std::function<void()> none;
  auto robot = [this](void (RobotWindows::*f)()) { return std::function<void()>([this, f] { (robotWin_.get()->*f)(); }); };

  // The File entry of the same name opens the settings without making the world wait. This button
  // takes the other route, NewSimulationKey, which runs between passes and shows the dialog
  // modally.
  AddTool("newsim", "Start a new simulation", BetweenPasses("newsim", &MainWindow::NewSimulationKey), true);
  AddTool("loadsim", "Load a previously saved simulation", BetweenPasses("loadsim", &MainWindow::LoadSimDialog),
          true);
  AddTool("savesim", "Save the current simulation", BetweenPasses("savesim", &MainWindow::SaveSimDialog), true);
  toolbar_->addSeparator();
  AddTool("play", "Play simulation", cmd(&MainWindow::Play), true, true);
  AddTool("cycle", "Calculate a single cycle", robot(&RobotWindows::Cycle), true);
  AddTool("stop", "Pause simulation", cmd(&MainWindow::Stop), true, true);
  AddTool("fast", "Toggle fast mode", cmd(&MainWindow::ToggleFast), true, true);
  AddTool("Flickermode", "Toggle Flickermode. Faster but flickery.", cmd(&MainWindow::ToggleFlicker), true, true);
  AddTool("noskin", nullptr, cmd(&MainWindow::ToggleSkin), true, true);
  AddTool("nopoff", nullptr, cmd(&MainWindow::ToggleNopoff), true, true);
  AddTool("Novideo", "Turns off graphical display for the utmost speed.", cmd(&MainWindow::ToggleVideo), true, true);
  toolbar_->addSeparator();
  AddTool("insert", "Toggle robot insertion mode", cmd(&MainWindow::ToggleInsert), true, true);
  AddTool("wall", "Open the wall creation tool", robot(&RobotWindows::ShowWalls), true);
  AddTool("best", "Find the most successful robot", cmd(&MainWindow::FindBest), true);

  // The graph button drops down its menu.
  QAction* graph = AddTool("graph", "Select graph to display", none, true);
  auto* graphMenu = new QMenu(this);
  graphMenu->setObjectName(QStringLiteral("graphMenu"));
  struct GraphItem {
    const char* caption;
    const char* key;
  };
  // The contest results window, shown by the contest code itself.
  if (auto form = InstallContestWindow(session_, *host_, this, field_)) {
    form->HideContestPictureHook = [this] { ShowContestPicture(false); };
    ShareKeys(*form);
  }
  // The league window, shown by the league code itself. Its Reset is the settings
  // dialog's "Start new", which sets the league up again from the settings and the file.
  if (auto form = InstallLeagueWindow(session(), *host_, this, field_)) {
    // The settings dialog is made later, in LoadFieldWindow, so the hook tests options_ when it is
    // called and does nothing while there is no dialog.
    form->StartNewHook = [this] {
      if (options_) options_->StartNewSimulation();
    };
    ShareKeys(*form);
  }
  for (const GraphItem& g : {GraphItem{"Population graph", "pop"}, GraphItem{"Average mutations", "avgmut"},
                             GraphItem{"Average mutations/DNA len", "avgmutlen"}, GraphItem{"Average age", "avgage"},
                             GraphItem{"Average sons", "avgsons"}, GraphItem{"Average energy", "avgnrg"},
                             GraphItem{"Average DNA length", "avglen"},
                             GraphItem{"Average DNA conditions", "avgcond"}, GraphItem{"Reset all graphs", "resgraph"}}) {
    QAction* a = graphMenu->addAction(QString::fromUtf8(g.caption));
    a->setObjectName(QString::fromLatin1(g.key));
    a->setData(QString::fromLatin1(g.key));
    const std::string key = g.key;
    connect(a, &QAction::triggered, this, [this, key] {
      static const std::pair<const char*, int> kKinds[] = {
          {"pop", graphkind::Population},      {"avgmut", graphkind::AvgMutations},
          {"avgmutlen", graphkind::AvgMutationsPerLen}, {"avgage", graphkind::AvgAge},
          {"avgsons", graphkind::AvgSons},     {"avgnrg", graphkind::AvgEnergy},
          {"avglen", graphkind::AvgDnaLength}, {"avgcond", graphkind::AvgDnaConds}};
      // The entries that name a graph are found in the table and return here. "resgraph" is not in
      // it, so that entry falls through to the question below, and the graphs are reset only if
      // the user agrees.
      for (const auto& [k, kind] : kKinds)
        if (key == k) return NewGraph(w_, kind, GraphTitle(kind));
      if (host_->AskOkCancel("Are you sure you want to reset graphs?", "")) ResetGraphs(w_);
    });
  }
  graph->setMenu(graphMenu);
  // The toolbar makes the button itself, so it is fetched through its action. InstantPopup lets a
  // plain click open the menu.
  if (auto* b = qobject_cast<QToolButton*>(toolbar_->widgetForAction(graph)))
    b->setPopupMode(QToolButton::InstantPopup);

  AddTool("snapshot", "capture data on all living robots", cmd(&MainWindow::TakeSnapshotCmd), true);
  AddTool("smileymode", "SmileyMode", cmd(&MainWindow::ToggleSmileys), true, true);
  AddTool("Stealth", nullptr, robot(&RobotWindows::Stealth), true);
  toolbar_->addSeparator();

  speciesChoice_ = new QComboBox(toolbar_);
  speciesChoice_->setObjectName(QStringLiteral("Combo1"));
  speciesChoice_->setToolTip(QStringLiteral("Select the species for robot insertion"));
  speciesChoice_->setMinimumContentsLength(12);
  speciesChoice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(speciesChoice_, &QComboBox::currentTextChanged, this,
          [this](const QString& t) { field_->SetInsertSpecies(t); });
  toolbar_->addWidget(speciesChoice_);

  auto picture = [this](const char* name, const QPixmap& pm) {
    auto* l = new QLabel(toolbar_);
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(pm);
    l->setContentsMargins(4, 0, 4, 0);
    toolbar_->addWidget(l);
    return l;
  };
  dayPic_ = picture("daypic", DayPicture(22));
  nightPic_ = picture("nightpic", NightPicture(22));
  contestPic_ = picture("F1Piccy", ContestPicture(20));
  nightPic_->hide();
  contestPic_->hide();
  // A label in a toolbar is shown through its action.
  for (QLabel* l : {nightPic_, contestPic_})
    for (QAction* a : toolbar_->actions())
      if (toolbar_->widgetForAction(a) == l) a->setVisible(false);

  auto zoomButton = [this](const char* name, const char* tip, const char* glyph) {
    auto* b = new QToolButton(toolbar_);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(tip));
    b->setText(QString::fromUtf8(glyph));
    b->setMinimumWidth(28);
    // Zooming needs a simulation, so both buttons start disabled and follow EnableSimCommands and
    // DisableSimCommands.
    b->setEnabled(false);
    toolbar_->addWidget(b);
    return b;
  };
  zoomIn_ = zoomButton("czin", "Zoom in", "+");
  zoomOut_ = zoomButton("czo", "Zoom out", "\u2212");
  // Zooming is tied to how long the button is down: press and release both go to zoom_, and its
  // holdChanged signal makes the driver hold the passes and let them go again.
  connect(zoomIn_, &QToolButton::pressed, this, [this] { zoom_->Press(true); });
  connect(zoomIn_, &QToolButton::released, this, [this] { zoom_->Release(); });
  connect(zoomOut_, &QToolButton::pressed, this, [this] { zoom_->Press(false); });
  connect(zoomOut_, &QToolButton::released, this, [this] { zoom_->Release(); });
}

// ---------------------------------------------------------------- start-up

void MainWindow::StartUp() {
  // The steps build on each other: the texts are loaded before a form or label uses them, the
  // commands are disabled before the window shows, and the field window is loaded after show()
  // because its size comes from the laid-out frame. Each step's name is traced before the step
  // runs, so the last name tells how far start-up got.
  Trace("LoadLocalTexts");
  LoadLocalTexts();
  LocalizeForm(this);
  const LocalTextsRec& t = LocalTexts();
  StatusLabels labels;
  labels.cycles = t.LblCycles;
  labels.objects = t.LblObjects;
  labels.robots = t.LblRobots;
  labels.vegs = t.LblVegs;
  labels.born = t.LblBorn;
  labels.totCycles = t.LblTotCycles;
  labels.timeRun = t.LblTimeRun;
  status_->SetLabels(labels);

  Trace("Maximise");
  if (const QScreen* s = screen()) setGeometry(s->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);

  Trace("Caption");
  setWindowTitle(QString::fromLatin1(kCaption));

  Trace("MainDir");
  // Folder() builds the paths for saves and robots from MainDir, so it must be set before a file
  // dialog can open.
  w_.MainDir = QCoreApplication::applicationDirPath().toStdString();
  LoadExchangeSettings(w_, session_.Exchange);

  Trace("DisableSimCommands");
  DisableSimCommands();

  Trace("FieldSize");
  // A first size taken from the whole frame; a frame 1920 pixels wide gives 28800. LoadFieldWindow
  // measures the field window itself once the layout is known.
  w_.CurSett.FieldW = num::ToLong(static_cast<double>(frameGeometry().width()) * kTwipsPerPixel);
  w_.CurSett.FieldH = num::ToLong(static_cast<double>(frameGeometry().height()) * kTwipsPerPixel);

  Trace("Show");
  show();

  Trace("FieldWindowLoad");
  LoadFieldWindow();

  // The tray icon shows only in stealth mode.
  Trace("TrayIcon");
  robotWin_->Tray().SetIcon(windowIcon());
  robotWin_->Tray().SetTooltip(QStringLiteral("Tolvekmara"));

  Trace("StartWindow");
  if (!startWindow_) startWindow_ = new StartWindow();
  startWindow_->showOver(this);
}

void MainWindow::LoadFieldWindow() {
  // The field window's size is known once the frame has laid it out.
  if (layout()) layout()->activate();
  const int32_t fieldW = num::ToLong(static_cast<double>(field_->width()) * kTwipsPerPixel);
  const int32_t fieldH = num::ToLong(static_cast<double>(field_->height()) * kTwipsPerPixel);
  // The console event relay lives with the robot windows, made with the main window.
  LocalizeForm(field_);
  FieldWindowLoad(session_, fieldW, fieldH);
  field_->SetFieldScale(w_.CurSett.FieldW, w_.CurSett.FieldH);
  setWindowTitle(QString::fromLatin1(kCaption));
  videoOn = -1;
  field_->Options().dispskin = true;
  SyncToggles();
  ShowDayNight(true);
  ShowContestPicture(false);
  // Until this is set FieldResized leaves the field's size alone, so the resizes that come with
  // showing the window cannot disturb the values being set up here.
  fieldLoaded_ = true;
  // The settings dialog loads with the field window and reads the default settings.
  if (!options_) options_ = new SettingsDialog(w_, *this, this);
  options_->Load();
}

// While no simulation runs the field's scale is the window's own size in twips, so
// the field follows the window. A running world keeps its field: the window's scale
// is the view then, and a zoomed view would shrink the field to the visible part.
void MainWindow::FieldResized() {
  // The backdrop and the notice follow each resize, also when the checks below leave the field's
  // size as it is.
  PlaceVideoOffNotice();
  if (!fieldLoaded_ || simExists_) return;
  // Only a maximised window sets the size of the field; when the user shrinks the window, the
  // field keeps the size it had.
  if (!isMaximized() && windowState() != Qt::WindowMaximized) return;
  SettRec& s = w_.CurSett;
  s.FieldW = num::ToLong(static_cast<double>(field_->width()) * kTwipsPerPixel);
  s.FieldH = num::ToLong(static_cast<double>(field_->height()) * kTwipsPerPixel);
  // The sentinel is kept at twice the field's width and so has to move with it: 1000 pixels give a
  // FieldW of 15000 and a sentinel of 30000.
  w_.EndSentinelX = 2 * s.FieldW;
  field_->SetFieldScale(s.FieldW, s.FieldH);
}

// isVisibleTo looks only at what has been hidden below the given ancestor, so the answer does not
// turn false merely because the main window itself is minimised or not yet shown.
bool MainWindow::FieldVisible() const { return !backdrop_->isVisibleTo(field_) && field_->isVisibleTo(this); }

void MainWindow::ShowFieldWindow() {
  backdrop_->hide();
  field_->show();
}

bool MainWindow::SettingsShown() const { return options_ && options_->isVisible(); }

void MainWindow::PlaceVideoOffNotice() {
  backdrop_->setGeometry(field_->rect());
  const QRect r = field_->rect();
  // Insets the notice by an eighth of the width and a third of the height on each side: in a field
  // of 800 by 600 it becomes 600 by 200, with its corner at 100, 200.
  videoOff_->setGeometry(r.adjusted(r.width() / 8, r.height() / 3, -r.width() / 8, -r.height() / 3));
}

// This only looks on. The event goes to the base class in either case, so the field still handles
// its own resize.
bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == field_ && e->type() == QEvent::Resize) FieldResized();
  return QMainWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------- state shown

void MainWindow::EnableSimCommands() {
  // The flag does more than mark the menus: PopupAt and ShowPausedStatus do nothing without it,
  // and FieldResized stops changing the field's size once it is set.
  simExists_ = true;
  robotWin_->NewWorld();  // the robots shown belonged to the world before
  menus_[QStringLiteral("edit")]->menuAction()->setEnabled(true);
  menus_[QStringLiteral("popup")]->menuAction()->setEnabled(true);
  // The entries too, so their shortcut keys follow their menus.
  for (QAction* a : simActions_) a->setEnabled(a->property(kReady).toBool());
  zoomIn_->setEnabled(true);
  zoomOut_->setEnabled(true);
}

void MainWindow::DisableSimCommands() {
  simExists_ = false;
  menus_[QStringLiteral("edit")]->menuAction()->setEnabled(false);
  menus_[QStringLiteral("popup")]->menuAction()->setEnabled(false);
  // Greying the two menus would not reach the windows that were given these actions by ShareKeys;
  // there a key depends on the entry's own state.
  for (QAction* a : simActions_) a->setEnabled(false);
  // A zoom button may still be held down at this moment, so the hold is ended before the buttons
  // are disabled.
  zoom_->Release();
  zoomIn_->setEnabled(false);
  zoomOut_->setEnabled(false);
}

void MainWindow::ShowStatus(float cyclesPerSecond) { ShowFigures(StatusFiguresNow(cyclesPerSecond)); }

// Reads the figures without changing anything, so the regular ticks and the paused status can both
// use it. The rate is the one figure the world does not supply; it comes from the caller.
StatusFigures MainWindow::StatusFiguresNow(float cyclesPerSecond) const {
  const SettRec& s = w_.CurSett;
  StatusFigures f;
  f.cyc = cyclesPerSecond;
  f.tot = w_.ObjCount;
  f.tnv = w_.AnimalCount;
  f.tv = w_.VegCount;
  f.brn = s.BirthsTotal;
  f.totcyc = s.CycleCount;
  f.tottim = s.SecondsRun;
  f.mutFactor = s.MutFactor;
  f.restartCount = w_.RestartCount;
  return f;
}

void MainWindow::ShowFigures(const StatusFigures& f) {
  // The rate is remembered for ShowPausedStatus, but not from a world without objects. When that
  // method passes shownRate_ itself, the value stays as it was; when it passes 0 for a world with
  // objects, the remembered rate is cleared.
  if (f.tot != 0) shownRate_ = f.cyc;
  status_->ShowFigures(f);
}

// No tick reports a paused world, yet it changes: the cycles it ran since the last
// tick, a single step, a robot killed. The status shows it as it stands; the rate is
// what a console's run of cycles last reported, else 0.
void MainWindow::ShowPausedStatus() {
  // SyncToggles ends with this call several times a second, so it leaves early when there is no
  // simulation, when the world runs, or when the second tick is on and reports the figures itself.
  if (!simExists_ || w_.Active || host_->SecTickRunning()) return;
  ShowFigures(StatusFiguresNow(robotWin_->Consoles().Stepper().running ? shownRate_ : 0));
}

namespace {
// The bar is searched because Qt gives the widget for an action but not the action for a widget. A
// label that is not in the bar changes nothing.
void ShowToolbarLabel(QToolBar* bar, QLabel* label, bool on) {
  for (QAction* a : bar->actions())
    if (bar->widgetForAction(a) == label) a->setVisible(on);
}
}  // namespace

void MainWindow::ShowDayNight(bool day) {
  // The two pictures get opposite values, so one of them shows at any time.
  ShowToolbarLabel(toolbar_, dayPic_, day);
  ShowToolbarLabel(toolbar_, nightPic_, !day);
}

void MainWindow::ShowContestPicture(bool on) { ShowToolbarLabel(toolbar_, contestPic_, on); }

void MainWindow::ShowVideoOffNotice(bool on) {
  // Nothing is done when the notice is already in the wanted state. isVisibleTo is used because
  // the notice counts as shown even while the main window is hidden.
  if (videoOff_->isVisibleTo(field_) == on) return;
  PlaceVideoOffNotice();
  videoOff_->setVisible(on);
  // Raised again on each showing, so that it lies above the field's other children, the backdrop
  // included.
  if (on) videoOff_->raise();
}

// The toggle buttons show their switches.
void MainWindow::SyncToggles() {
  // Play and Pause show whether the world runs, whoever paused it (the menu, a console,
  // the wall tool, a script).
  toolActions_[QStringLiteral("play")]->setChecked(w_.Active);
  // setChecked sends toggled but not triggered, and the commands are connected to triggered, so
  // setting the buttons here does not run the commands again.
  toolActions_[QStringLiteral("stop")]->setChecked(!w_.Active);
  toolActions_[QStringLiteral("fast")]->setChecked(fastMode != 0);
  toolActions_[QStringLiteral("Flickermode")]->setChecked(field_->Flickermode);
  // "noskin" and "Novideo" name the absence of something, so they are pressed when their switch is
  // off: a videoOn of 0 shows the button down, -1 shows it up.
  toolActions_[QStringLiteral("noskin")]->setChecked(!field_->Options().dispskin);
  toolActions_[QStringLiteral("nopoff")]->setChecked(w_.NoDeathBurst != 0);
  toolActions_[QStringLiteral("Novideo")]->setChecked(videoOn == 0);
  toolActions_[QStringLiteral("insert")]->setChecked(insertMode != 0);
  toolActions_[QStringLiteral("smileymode")]->setChecked(field_->Options().Smileys);
  ShowPausedStatus();
}

void MainWindow::FillSpeciesChoice() {
  // The chosen name survives a new list if it is still in it. With B chosen, the list C, B selects
  // index 1, the list C, D falls back to index 0, and an empty list gives -1 with an empty name.
  const QString keep = speciesChoice_->currentText();
  // clear() and addItem would otherwise send passing names to the field through
  // currentTextChanged. The final name is sent once, by hand, after the signals are back on.
  speciesChoice_->blockSignals(true);
  speciesChoice_->clear();
  const SettRec& s = w_.CurSett;
  const int n = SpeciesListLength(s);
  for (int k = 0; k < n; ++k) speciesChoice_->addItem(Q(s.Species[k].dnafile));
  const int at = speciesChoice_->findText(keep);
  speciesChoice_->setCurrentIndex(at >= 0 ? at : (speciesChoice_->count() > 0 ? 0 : -1));
  speciesChoice_->blockSignals(false);
  field_->SetInsertSpecies(speciesChoice_->currentText());
}

// ---------------------------------------------------------------- commands

std::string MainWindow::Folder(const char* name) const { return w_.MainDir + "/" + name; }

bool MainWindow::FocusIsLive() const {
  // A focus of 0 or less means that no robot is chosen, and a slot that is no longer in use does
  // not count either. The range is tested before the array is read, so the order of the conditions
  // must stay.
  const int n = w_.FocusRob;
  return n > 0 && n < kRobSlots && w_.rob[n].inuse;
}

namespace {
// Robots changed while the world stands still: show them now rather than at the next pass.
void RedrawIfPaused(World& w, FieldWindow& f) {
  if (!w.Active) f.Redraw();
}
}  // namespace

void MainWindow::NewSimulation() {
  // The dialog does not exist before LoadFieldWindow has run. It opens at the tab last used, and
  // the false asks for a showing that does not block, so the world can run on behind it.
  if (!options_) return;
  options_->ShowPage(options_->Tabs->currentIndex(), false);
}

void MainWindow::NewSimulationKey() {
  if (!options_) return;
  {
    // Shown modally: the world waits for the dialog, as for any modal window.
    const PassHold hold(driver_.get());
    options_->ShowPage(options_->Tabs->currentIndex(), true);
  }
  // The hold has ended with the block above. After a cancelled dialog the field window is not
  // brought up, and a backdrop that still covers it stays.
  if (!options_->Cancelled) ShowFieldWindow();
}

void MainWindow::SettingsPage(int page) {
  if (!options_) return;
  // The hold lasts until this method returns, that is, for as long as the modal dialog is open.
  const PassHold hold(driver_.get());
  options_->ShowPage(page, true);
}

void MainWindow::LoadSimDialog() {
  if (options_) options_->hide();
  const std::string name =
      w_.host.dialogs->ChooseOpenFile(LocalTexts().MsgLoadSim, Folder("saves"), "Simulation(*.sim)|*.sim");
  // An empty name means that the user cancelled; the other load and save commands here read it the
  // same way.
  if (name.empty()) return;
  if (!ReadSimFile(w_, name)) return;  // reported by the reader; the running world is untouched
  startloaded(session_);
  // A loaded world runs with video on and shows at once, also when video was off
  // and when the file holds no robot at all.
  videoOn = -1;
  ShowVideoOffNotice(false);
  SyncToggles();
  // The loaded run restarts as the file's own settings say, not as the world before it
  // did (an empty file would otherwise restart from settings with no species, pass
  // after pass), and the file holds no restarts: the counter starts again.
  w_.AutoRestart = w_.CurSett.RestartOnDeath;
  w_.RestartCount = 0;
  // The species came in with the file's settings, so the choice in the toolbar is rebuilt from
  // them.
  FillSpeciesChoice();
  ShowWorldNow();
}

void MainWindow::ShowWorldNow() {
  // Draws and reports at once instead of waiting for a pass or a tick. The rate shown is 0, as
  // none has been measured yet.
  field_->Redraw();
  ShowStatus(0);
  if (w_.ObjCount == 0) status_->Fill(StatusFiguresNow(0));
}

void MainWindow::SaveSimDialog() {
  const std::string name =
      w_.host.dialogs->ChooseSaveFile(LocalTexts().MsgSaveSim, Folder("saves"), "Simulation(*.sim)|*.sim");
  if (name.empty()) return;
  std::string why;
  if (!WriteSimFile(w_, name, &why))
    w_.host.dialogs->ShowMessage("Simulation not saved\n" + why, LocalTexts().MsgWarning, MsgIcon::Warning);
}

void MainWindow::SaveDnaDialog() {
  if (!FocusIsLive()) return;
  // The slot is noted before the dialog opens, so the DNA written is that of the robot in focus
  // when the command was given. SaveOrganismDialog does the same.
  const int robot = w_.FocusRob;
  const std::string name =
      w_.host.dialogs->ChooseSaveFile(LocalTexts().MsgSaveDna, Folder("robots"), "DNA file(*.txt)|*.txt");
  if (name.empty()) return;
  if (!WriteDnaFile(w_, robot, name)) w_.host.dialogs->ShowMessage(LocalTexts().MsgDnaNotSaved, "", MsgIcon::Warning);
}

void MainWindow::InsertOrganismDialog() {
  const std::string name = w_.host.dialogs->ChooseOpenFile("Load organism", Folder("robots"), "Organism file(*.zmf)|*.zmf");
  if (name.empty()) return;
  if (PlaceOrganism(w_, name, field_->View())) RedrawIfPaused(w_, *field_);
}

void MainWindow::SaveOrganismDialog() {
  if (!FocusIsLive()) return;
  const int robot = w_.FocusRob;
  const std::string name = w_.host.dialogs->ChooseSaveFile("Save organism", Folder("robots"), "Organism file(*.zmf)|*.zmf");
  if (name.empty()) return;
  std::string why;
  if (!WriteOrganismFile(w_, name, robot, &why))
    w_.host.dialogs->ShowMessage("Organism not saved\n" + why, "", MsgIcon::Warning);
}

void MainWindow::LoadPictureDialog() {
  if (options_) options_->hide();
  const std::string name = w_.host.dialogs->ChooseOpenFile("Load a Background picture file", QDir::homePath().toStdString(),
                                                   "Pictures (*.bmp, *.jpg)|*.bmp;*.jpg");
  if (!name.empty()) {
    // The path is kept in two places, as a standard string in the session and as a QString in the
    // field window, so both must be set together.
    session_.BackPic = name;
    field_->BackPic = Q(name);
  }
  // A cancelled dialog reloads the picture there was; with none there is nothing to load.
  if (!field_->BackPic.isEmpty()) {
    field_->PiccyMode = true;
    field_->Newpic = true;
  }
  RedrawIfPaused(w_, *field_);
}

void MainWindow::RemovePicture() {
  session_.BackPic.clear();
  field_->SetBackground(QString());
  field_->PiccyMode = false;
  RedrawIfPaused(w_, *field_);
}

void MainWindow::TogglePause() {
  w_.Active = !w_.Active;
  host_->SetSecTick(!host_->SecTickRunning());
  SyncToggles();
}

void MainWindow::Play() {
  // Play and Stop set the world's flag and the second tick outright, where TogglePause flips them,
  // so a second press of the same button leaves them as they are.
  w_.Active = true;
  host_->SetSecTick(true);
  unfocus(w_);
  SyncToggles();
}

void MainWindow::Stop() {
  w_.Active = false;
  host_->SetSecTick(false);
  SyncToggles();
  // A layer chosen earlier with ShowEGrid is drawn at each stop. The grid goes first and the shots
  // and robots after it, so that they lie on top.
  if (gridLayer != 0) {
    DrawGrid(w_, gridLayer);
    field_->DrawShots();
    field_->DrawAllRobs();
  }
}

void MainWindow::ToggleFast() {
  fastMode = Toggle(fastMode);
  SyncToggles();
}

void MainWindow::ToggleFlicker() {
  field_->Flickermode = !field_->Flickermode;
  SyncToggles();
}

void MainWindow::ToggleSkin() {
  field_->Options().dispskin = !field_->Options().dispskin;
  SyncToggles();
}

void MainWindow::ToggleNopoff() {
  w_.NoDeathBurst = Toggle(w_.NoDeathBurst);
  SyncToggles();
}

void MainWindow::ToggleVideo() {
  videoOn = Toggle(videoOn);
  // The notice is set from the new value, so the flip has to come first: a 0 here means the video
  // has just been turned off.
  ShowVideoOffNotice(videoOn == 0);
  SyncToggles();
}

void MainWindow::ToggleInsert() {
  // The pointer shows the mode that starts now.
  field_->setCursor(insertMode ? Qt::ArrowCursor : Qt::CrossCursor);
  // Flipped after the cursor has been chosen from the old value: a nonzero insertMode there means
  // the mode is about to end, hence the arrow.
  insertMode = Toggle(insertMode);
  field_->SetInsertMode(insertMode != 0);
  SyncToggles();
}

void MainWindow::ToggleSmileys() {
  field_->Options().Smileys = !field_->Options().Smileys;
  SyncToggles();
}

void MainWindow::FindBest() {
  w_.FocusRob = fittest(w_);
  RedrawIfPaused(w_, *field_);
}

void MainWindow::TakeSnapshotCmd() {
  // The wait for the gap between two passes is built in here, so the toolbar button can call this
  // method directly.
  driver_->RunBetweenPasses("snapshot", [this](World& w) { TakeSnapshot(w, session_.Rec); });
}

void MainWindow::KillRobot() {
  RemoveRobot(w_, -1);
  RedrawIfPaused(w_, *field_);
}

void MainWindow::SelectEntireOrganism() {
  if (!FocusIsLive()) return;
  SelectOrganism(w_, w_.FocusRob);
  RedrawIfPaused(w_, *field_);
}

void MainWindow::KillEntireOrganism() {
  if (!FocusIsLive()) return;
  RemoveOrganism(w_, w_.FocusRob);
  RedrawIfPaused(w_, *field_);
}

// changerobcol: the picker opens with the focused robot's colour and the robot takes
// the colour only when the user accepts one.
void MainWindow::ChangeColor() {
  if (!FocusIsLive()) return;
  ColourPicker picker(this);
  picker.colour = w_.rob[w_.FocusRob].robcol;
  // Starting from false means that a picker closed without a choice leaves the robot's colour
  // alone.
  picker.chosen = false;
  picker.useClicked = false;
  {
    // The world waits for the answer: a slot freed meanwhile could go to another robot.
    const PassHold hold(driver_.get());
    picker.exec();
  }
  // The focus is tested again because the picker runs its own event loop, during which the focus
  // may have moved or been lost. The colour goes to the robot in focus now.
  if (!picker.chosen || !FocusIsLive()) return;
  w_.rob[w_.FocusRob].robcol = picker.colour;
  RedrawIfPaused(w_, *field_);
}

// The rates are taken back whether the user pressed Ok or Cancel: on Cancel the
// window gives back what it was loaded with, and a toggle of the switch stands.
void MainWindow::EditRobotMutationRates() {
  if (!FocusIsLive()) return;
  // The dialog is one shared instance, so it is loaded with this robot's rates and switch before
  // each showing; otherwise it would open with whatever it last held.
  MutationRatesDialog& dlg = MutationRatesDialog::Instance();
  {
    // This reference ends with the block, and a new one is taken after the dialog, so no reference
    // to a robot's record is kept while the event loop runs.
    const RobotRec& r = w_.rob[w_.FocusRob];
    for (int i = 0; i < kMutRates; ++i) dlg.SetRate(i, r.mutrates[static_cast<size_t>(i)]);
    dlg.mutations = r.MutEnabled;
  }
  {
    // The world waits for the answer, as it waits for any modal question.
    const PassHold hold(driver_.get());
    dlg.exec();
  }
  if (!FocusIsLive()) return;
  RobotRec& r = w_.rob[w_.FocusRob];
  for (int i = 0; i < kMutRates; ++i) r.mutrates[static_cast<size_t>(i)] = dlg.Rate(i);
  r.MutEnabled = dlg.mutations;
}

void MainWindow::ShowEGrid(int16_t layer) {
  // The layer is remembered as well as drawn, which is how Stop() knows what to draw at a later
  // pause. The world is stopped before the drawing, so that it does not move on while the grid is
  // shown.
  gridLayer = layer;
  w_.Active = false;
  host_->SetSecTick(false);
  DrawGrid(w_, gridLayer);
  field_->DrawShots();
  field_->DrawAllTies();
  field_->DrawAllRobs();
}

void MainWindow::ShowAbout() {
  // Made on first use and then kept, with this window as its owner. Raising and activating it
  // brings it forward when it is already open behind other windows.
  if (!about_) about_ = new AboutBox(this);
  about_->show();
  about_->raise();
  about_->activateWindow();
}

// Goes through closeEvent, so the menu entry asks the same question as closing the window does.
void MainWindow::Quit() { close(); }

void MainWindow::PopupAt(int /*slot*/, const QPoint& globalPos) {
  if (!simExists_) return;
  // exec returns only when the menu has closed, so the passes stay held for the whole time the
  // user is choosing.
  PassHold hold(driver_.get());
  menus_[QStringLiteral("popup")]->exec(globalPos);
}

void MainWindow::closeEvent(QCloseEvent* e) {
  // Set once the user has agreed, so that a further close event during the shutdown, such as one
  // caused by quit(), is accepted without a second question.
  if (quitting_) {
    e->accept();
    return;
  }
  const LocalTextsRec& t = LocalTexts();
  // Nothing has been changed up to this point, so a refusal leaves the program running as it was.
  if (!host_->Ask(t.MsgQuit, t.MsgWarning, MsgIcon::Warning)) {
    e->ignore();
    return;
  }
  quitting_ = true;
  // The field window's and the details window's unloads do nothing that outlives the program.
  DbCloseOnQuit(session_.Rec);  // every recorded row on disk before the program goes
  driver_->Stop();
  robotWin_->Consoles().Stepper().remaining = 0;  // a console's run of cycles ends too
  host_->SecTimer().stop();
  host_->AutosaveTimer().stop();
  if (startWindow_) startWindow_->hide();
  e->accept();
  // Other top-level windows may still be open, so closing this one need not end the event loop; it
  // is told to end here.
  QCoreApplication::quit();
}

// ---------------------------------------------------------------- parts

namespace {
// Looks a name up without adding it, where operator[] would insert a null entry. An unknown name
// gives null, which callers of MenuAction, Menu and ToolAction have to expect.
template <class T>
T* Find(const std::map<QString, T*>& m, const QString& name) {
  const auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}
}  // namespace

QAction* MainWindow::MenuAction(const QString& name) const { return Find(menuActions_, name); }

// The window receives the same action objects, not copies, so enabling or disabling an entry takes
// effect in all the windows at once. Only entries that exist at the time are shared, so the call
// must follow BuildMenus. The property on the window keeps a repeated call from going through the
// list again.
void MainWindow::ShareKeys(QWidget& window) {
  if (window.property("sharesKeys").toBool()) return;
  window.setProperty("sharesKeys", true);
  for (const auto& [name, a] : menuActions_)
    if (!a->shortcut().isEmpty()) window.addAction(a);
}
QMenu* MainWindow::Menu(const QString& name) const { return Find(menus_, name); }
QAction* MainWindow::ToolAction(const QString& key) const { return Find(toolActions_, key); }
