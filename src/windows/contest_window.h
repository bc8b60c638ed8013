// The contest results window: the round, the first five species with their wins
// and populations, the winner, and a "W" button per row that hands the round to
// that species at once. It stays above all other windows.
#pragma once
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "control/contests.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QtHost;
struct Session;

class ContestWindow : public QWidget, public ContestView {
  Q_OBJECT
  friend std::shared_ptr<ContestWindow> InstallContestWindow(Session&, QtHost&, QWidget*, const QWidget*);

 public:
  explicit ContestWindow(Session& s, QWidget* parent = nullptr);

  // ContestView
  void Show() override;
  void Hide() override;
  void Repaint() override;
  void SetRound(int round) override;
  void SetMaxRounds(int rounds) override;
  void SetRow(int row, const std::string& name, int wins, int pop) override;
  void SetRowColour(int row, int32_t colour) override;
  void ClearRow(int row) override;
  void SetWinner(const std::string& heading, const std::string& result) override;
  void ReleaseInstaWin() override;
  void HideContestPicture() override;

  // The main window's contest picture lives in the main window, which sets this.
  std::function<void()> HideContestPictureHook;

  // The controls, by their names (rows 1..5; button 0 is the released state).
  QLabel* RoundLabel = nullptr;
  QLabel* MaxRoundsLabel = nullptr;
  QLabel* WinnerHeading = nullptr;
  QLabel* WinnerText = nullptr;
  std::array<QLabel*, 6> NameLabels{};
  std::array<QLabel*, 6> WinsLabels{};
  std::array<QLabel*, 6> PopLabels{};
  std::array<QPushButton*, 6> InstaWinButtons{};

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void InstaWinClicked(int index);

  Session& s_;
  QButtonGroup* group_ = nullptr;
  const QWidget* field_ = nullptr;
};

// Makes the contest window the host's contest display: a window of owner (kept in
// front of it) that opens in the field's top-left corner.
std::shared_ptr<ContestWindow> InstallContestWindow(Session& s, QtHost& host, QWidget* owner = nullptr,
                                                   const QWidget* field = nullptr);
