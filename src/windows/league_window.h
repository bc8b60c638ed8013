// The league window: the league table or the challenger list in three columns of
// ten, the current pairing highlighted, the current challenger's name, and the
// File menu's Save and Reset.
#pragma once
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "common/displays.h"
#include "control/league.h"

class QLabel;
class QMenuBar;
class QAction;
class QPushButton;
class QtHost;
struct Session;
struct World;

class LeagueWindow : public QWidget, public LeagueView {
  Q_OBJECT
 public:
  explicit LeagueWindow(Session& run, QWidget* parent = nullptr);

  // LeagueView
  void Show() override;
  void SetLeagueCaption(const std::string& caption) override;
  void EraseHighlights() override;
  void ShowTable() override;
  void ShowCurrent() override;

  void ShowTablePage();
  void ShowChallengersPage();
  void SaveTable();
  void AskReset();

  // The settings dialog's "Start new", which sets the league up again; the main
  // window supplies it.
  std::function<void()> StartNewHook;

  bool Highlighted(int row) const;

  // The controls, by their names: rows 0..29, row 30 the current challenger.
  std::array<QLabel*, 31> NameLabels{};
  std::array<QLabel*, 30> RankLabels{};
  QPushButton* TableButton = nullptr;
  QPushButton* ChallengersButton = nullptr;
  QAction* SaveAction = nullptr;
  QAction* ResetAction = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Fills the rows from records (the table or the list).
  template <typename Records>
  void ShowRows(const Records& records);
  void ShowChallengerName(const LeagueState& L);
  void Highlight(int row);

  World& w_;
  Session& run_;
  const QWidget* field_ = nullptr;
  friend std::shared_ptr<LeagueWindow> InstallLeagueWindow(Session&, QtHost&, QWidget*, const QWidget*);
};

// Makes the league window the host's league display: a window of owner (kept in front
// of it) that opens in the field's bottom-right corner.
std::shared_ptr<LeagueWindow> InstallLeagueWindow(Session& run, QtHost& host, QWidget* owner = nullptr,
                                                const QWidget* field = nullptr);
