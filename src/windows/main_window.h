// The program's main window: the frame around the field window, with the menus, the
// toolbar and the status bar. It runs the start-up, turns menu entries and toolbar
// keys into calls on the rest of the program, and keeps the display switches that
// the main loop reads. Each other window is its own file; this one stays a table of
// commands.
#pragma once
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/session.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class AboutBox;
class FieldWindow;
class SettingsDialog;
class PassDriver;
class QtHost;
class RobotWindows;
class StartWindow;
class StatusBar;
class ZoomHold;
struct StatusFigures;
struct World;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Makes the host the window answers the core with; tests give their own.
  using HostFactory = std::function<std::unique_ptr<QtHost>(Session&, MainWindow&, FieldWindow&, PassDriver&)>;

  explicit MainWindow(World& w, const HostFactory& makeHost = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The start-up: texts, caption, program folder, the field window's loading, the
  // start window. The program's first code after the window is made.
  void StartUp();
  // When set, StartUp writes the name of each of its steps here.
  std::vector<std::string>* startUpTrace = nullptr;

  // ---- switches the main loop and the field read (-1 true, 0 false) ----
  int16_t videoOn = 0;      // video output on
  int16_t fastMode = 0;     // a redraw every tenth cycle
  int16_t insertMode = 0;   // a click on the field inserts a robot of the chosen species
  int16_t gridLayer = 0;    // environment-grid layer drawn on pause, 0 none
  int16_t stealthMode = 0;  // the window is hidden, only the tray icon shows

  // The robot and edit menus and the zoom buttons, usable once a simulation exists.
  void EnableSimCommands();
  void DisableSimCommands();
  // The status bar's figures (the one-second tick and the console's cycle stepping).
  void ShowStatus(float cyclesPerSecond);
  StatusFigures StatusFiguresNow(float cyclesPerSecond) const;
  // Draws the field and the status of a world no pass has drawn yet (just loaded,
  // or started with nothing placed), the status also when the world is empty.
  void ShowWorldNow();
  void ShowFigures(const StatusFigures& f);
  void ShowDayNight(bool day);
  void ShowContestPicture(bool on);
  void ShowVideoOffNotice(bool on);

  // ---- commands ----
  void NewSimulation();     // the settings dialog, modeless
  void NewSimulationKey();  // the toolbar's key: the dialog modal, then the field
  void SettingsPage(int page);  // the settings dialog modal on one of its pages
  void LoadSimDialog();
  void SaveSimDialog();
  void SaveDnaDialog();
  void InsertOrganismDialog();
  void SaveOrganismDialog();
  void LoadPictureDialog();
  void RemovePicture();
  void TogglePause();  // the menu: Active and the tick each toggled by itself
  void Play();
  void Stop();
  void ToggleFast();
  void ToggleFlicker();
  void ToggleSkin();
  void ToggleNopoff();
  void ToggleVideo();
  void ToggleInsert();
  void ToggleSmileys();
  void FindBest();
  void TakeSnapshotCmd();
  void KillRobot();
  void SelectEntireOrganism();
  void KillEntireOrganism();
  void ChangeColor();
  // The selected robot's mutation rates and switch in the mutation-rates window.
  void EditRobotMutationRates();
  void ShowEGrid(int16_t layer);
  void ShowAbout();
  void Quit();
  // The species choice of the toolbar, from the live settings.
  void FillSpeciesChoice();

  // ---- parts, for the program and its tests ----
  QAction* MenuAction(const QString& name) const;  // a menu entry by its name ("loadsim")
  // The menus' shortcut keys work while the window has the focus (F12 pauses from a graph).
  void ShareKeys(QWidget& window);
  QMenu* Menu(const QString& name) const;          // a menu by its name ("edit")
  QAction* ToolAction(const QString& key) const;   // a toolbar button by its key ("play")
  QToolBar* ToolBar() const { return toolbar_; }
  QToolButton* ZoomInButton() const { return zoomIn_; }
  QToolButton* ZoomOutButton() const { return zoomOut_; }
  QComboBox* SpeciesChoice() const { return speciesChoice_; }
  QLabel* VideoOffNotice() const { return videoOff_; }
  QLabel* DayPic() const { return dayPic_; }
  QLabel* NightPic() const { return nightPic_; }
  StartWindow* StartWin() const { return startWindow_; }
  FieldWindow& Field() { return *field_; }
  StatusBar& Status() { return *status_; }
  QtHost& Host() { return *host_; }
  PassDriver& Driver() { return *driver_; }
  ZoomHold& Zoom() { return *zoom_; }
  RobotWindows& RobotWin() { return *robotWin_; }
  World& world() { return w_; }
  Session& session() { return session_; }
  SettingsDialog* Options() { return options_; }
  bool SimulationExists() const { return simExists_; }  // a simulation was started or loaded
  // The field window shows (a start or a load shows it; until then the frame's grey
  // background stands in its place).
  bool FieldVisible() const;
  void ShowFieldWindow();
  bool SettingsShown() const;  // the settings dialog is on the screen

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Trace(const char* step);
  void BuildMenus();
  void BuildToolbar();
  QAction* AddItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& key,
                   std::function<void()> run, bool ready);
  QAction* AddTool(const char* key, const char* tooltip, std::function<void()> run, bool ready,
                   bool checkable = false);
  // A command whose work must see the world between two cycles.
  std::function<void()> BetweenPasses(const char* key, void (MainWindow::*cmd)());
  void LoadFieldWindow();
  void FieldResized();
  void PlaceVideoOffNotice();
  void PopupAt(int slot, const QPoint& globalPos);
  bool FocusIsLive() const;
  std::string Folder(const char* name) const;
  void SyncToggles();
  void ShowPausedStatus();

  World& w_;
  Session session_;  // the run of the program around the world
  bool simExists_ = false;  // a simulation was started or loaded
  bool fieldLoaded_ = false;  // the field window's loading has run
  bool quitting_ = false;
  float shownRate_ = 0;  // the cycles per second the status bar shows
  FieldWindow* field_ = nullptr;
  StatusBar* status_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QToolButton* zoomIn_ = nullptr;
  QToolButton* zoomOut_ = nullptr;
  QComboBox* speciesChoice_ = nullptr;
  QLabel* dayPic_ = nullptr;
  QLabel* nightPic_ = nullptr;
  QLabel* contestPic_ = nullptr;
  QLabel* videoOff_ = nullptr;
  QWidget* backdrop_ = nullptr;  // the frame's background over the field until it shows
  StartWindow* startWindow_ = nullptr;
  SettingsDialog* options_ = nullptr;
  AboutBox* about_ = nullptr;
  std::unique_ptr<PassDriver> driver_;
  std::unique_ptr<QtHost> host_;
  std::unique_ptr<ZoomHold> zoom_;
  std::unique_ptr<RobotWindows> robotWin_;  // details, consoles, gene activity, walls, family ties, tray
  std::map<QString, QAction*> menuActions_;
  std::map<QString, QMenu*> menus_;
  std::map<QString, QAction*> toolActions_;
  // Entries of the edit and robot menus that work (the others wait for their windows).
  std::vector<QAction*> simActions_;
};
