// The robot details window ("Robot data"): the selected robot's figures, refreshed
// every cycle while it shows, with a second pane for its DNA or its mutation log.
#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "control/console_commands.h"

class QLabel;
class QPushButton;
class QTextEdit;
class QFrame;
struct World;

// The value labels' texts of ShowFigures, by label name.
struct DetailTexts {
  std::map<std::string, std::string> label;
};
DetailTexts InfoTexts(int32_t n, float nrg, int32_t par, int16_t mut, int32_t age, int16_t son, float pmut,
                      const std::string& fname, int16_t gn, int16_t mo, int16_t gennum, int16_t DnaLen,
                      const std::string& lastown, float Waste);

class DetailsWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kNarrowTwips = 3255;
  static constexpr int kShowDnaTwips = 6700;
  static constexpr int kWideTwips = 7950;

  explicit DetailsWindow(World& w, QWidget* parent = nullptr);

  bool enlarged = false;
  // The buttons that open other windows.
  std::function<void()> openConsole;
  std::function<void()> showActivations;

  // The figures of the robot in slot (nothing for a slot out of range). A slot other
  // than the one shown, or a new world, is a robot to follow; the same slot keeps
  // showing the robot it showed, and says so when that robot is gone (its slot may
  // hold another robot by now).
  void Refresh(int slot);
  // The selection moved to the robot in slot: the window shows it at once.
  void Follow(int slot);
  // Says that the robot shown is gone once it is, also while no cycle runs.
  void CheckRobot();
  // What the window shows: a robot, a robot that is gone, or none.
  enum class Showing { None, Robot, Gone };
  Showing State() const { return state_; }
  void ShowFigures(int32_t n, float nrg, int32_t par, int16_t mut, int32_t age, int16_t son, float pmut,
                  const std::string& fname, int16_t gn, int16_t mo, int16_t gennum, int16_t DnaLen,
                  const std::string& lastown, float Waste);
  void ShowDna();
  void RefreshDna();
  // The console's "showdna": shown, DNA refreshed, in front, filled, then ShowDna.
  void ShowDnaOfFocus();

  QString Value(const char* label) const;  // a value label's text
  QString PaneText() const;
  QPushButton* Button(const char* name) const;
  int WidthTwips() const { return width() * 15; }

 private:
  void SetWidthTwips(int twips);
  void Descendants();
  void DnaPane();
  void MutDetailsPane();
  void Shrink();
  bool FocusLive() const;

  void Fill();
  void SetState(Showing s);

  World& w_;
  ConsoleRobot shown_;
  Showing state_ = Showing::None;
  QString caption_;  // the caption from the string table
  std::map<std::string, QLabel*> values_;
  QTextEdit* dnatext_ = nullptr;
  QFrame* right_ = nullptr;
};
