// The windows that open onto a robot, and the tray of stealth mode: the console
// interpreter and its consoles, the details, family ties, gene activity and wall
// windows. One object, owned by the main window, wires them to the field window and
// answers the host's questions about them.
#pragma once
#include <QObject>
#include <memory>
#include <vector>

#include "control/console_commands.h"
#include "windows/tray_icon.h"

class GeneActivityWindow;
class ConsoleInterpreter;
class DetailsWindow;
class FieldWindow;
class MainWindow;
class WallTool;
class PassDriver;
class FamilyWindow;
struct World;

class RobotWindows : public QObject {
  Q_OBJECT
 public:
  RobotWindows(World& w, MainWindow& main, FieldWindow& field, PassDriver& driver,
               std::unique_ptr<TrayService> tray = {});
  ~RobotWindows() override;

  // ---- the menu entries and toolbar keys ----
  void ShowDetails();      // "Show robot info"
  void ShowFamilyTies();   // "Show family ties"
  void OpenConsole();      // "Open console"
  void ShowActivations();  // "View genes activations"
  void ShowWalls();        // "Draw walls" and the wall key
  void Cycle();            // the single-cycle key
  void Stealth();          // the stealth key: the tray icon instead of the window
  void TrayMouseDown();    // activity on the tray icon: the window comes back

  // ---- for the host ----
  bool DetailsVisible() const;
  void InfoUpdate(int slot);
  bool GeneActivityVisible() const;
  // One cycle of the selected robot's genes, drawn when it is the robot watched.
  void ActivityDraw(const std::vector<bool>& ran);
  // A new or loaded world: no robot is selected any more.
  void NewWorld();

  ConsoleInterpreter& Consoles() { return *consoles_; }
  DetailsWindow& Details() { return *details_; }
  GeneActivityWindow& Activity() { return *activity_; }
  WallTool& Walls() { return *walls_; }
  FamilyWindow& Family();
  TrayIcon& Tray() { return *tray_; }

 private:
  World& w_;
  MainWindow& main_;
  FieldWindow& field_;
  PassDriver& driver_;
  std::unique_ptr<ConsoleInterpreter> consoles_;
  DetailsWindow* details_ = nullptr;
  GeneActivityWindow* activity_ = nullptr;
  WallTool* walls_ = nullptr;
  FamilyWindow* family_ = nullptr;
  TrayIcon* tray_ = nullptr;
  int consolesOpened_ = 0;
  ConsoleRobot watched_;  // the robot whose genes the activity window shows

  // The selection moved: the details and gene activity windows follow it at once.
  void FocusMoved(int slot);
  void WatchActivity(int slot);
  void ShowActivityState();
  void CheckRobots();  // a robot shown that has gone says so
};
