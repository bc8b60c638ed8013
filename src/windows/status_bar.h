// The main window's status bar: nine panels with the run's totals, refreshed once a
// second by the one-second tick (and by the console's cycle stepping).
#pragma once
#include <QStatusBar>
#include <array>
#include <cstdint>
#include <string>

class QLabel;

inline constexpr int kStatusPanels = 9;

// A number as the windows show it: a leading blank when it is not negative, a minus
// sign otherwise.
std::string WindowNum(int64_t v);
// A real in its shortest form, at most 7 significant digits, with the same sign rule.
std::string WindowNum(float v);

// The seven panel labels, from the string table.
struct StatusLabels {
  std::string cycles = "Cycles/sec.";
  std::string objects = "Total objects";
  std::string robots = "Total robots";
  std::string vegs = "Total vegs";
  std::string born = "Born";
  std::string totCycles = "Total cycles";
  std::string timeRun = "Time running";
};

// The figures that ShowFigures shows.
struct StatusFigures {
  float cyc = 0;       // cycles per second
  int16_t tot = 0;     // robot slots in use, all kinds
  int16_t tnv = 0;     // animals
  int16_t tv = 0;      // vegetables
  int32_t brn = 0;     // births so far
  int32_t totcyc = 0;  // cycles so far
  int32_t tottim = 0;  // seconds of running time
  float mutFactor = 1;       // the live mutation multiplier
  int32_t restartCount = 0;  // restarts so far
};

// The nine panel texts for the figures.
std::array<std::string, kStatusPanels> StatusPanelTexts(const StatusLabels& labels, const StatusFigures& f);

class StatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit StatusBar(QWidget* parent = nullptr);

  void SetLabels(const StatusLabels& labels) { labels_ = labels; }
  // Fills the panels; with no object in the world (tot 0) they keep their last texts.
  void ShowFigures(const StatusFigures& f);
  // The panels from these figures even for an empty world (a world just loaded: the
  // figures of the world before it would be wrong).
  void Fill(const StatusFigures& f);
  QString PanelText(int i) const;  // panel 0..8

 private:
  StatusLabels labels_;
  std::array<QLabel*, kStatusPanels> panels_{};
};
