/*
 * Pins down the status bar's text, from single numbers up to the finished widget. WindowNum turns
 * a number into text, StatusPanelTexts joins labels and a StatusFigures into the panel strings,
 * and StatusBar shows those strings, read back here through PanelText. The panels stay blank until
 * ShowFigures is called, and figures for a world without objects leave the earlier texts standing.
 */
#include "windows/status_bar.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "windows/qt_app.h"

namespace {

StatusFigures Figures(int32_t seconds) {
  StatusFigures f;
  f.cyc = 12.5f;
  f.tot = 300;
  f.tnv = 120;
  f.tv = 180;
  f.brn = 4567;
  f.totcyc = 89012;
  f.tottim = seconds;
  f.mutFactor = 1;
  f.restartCount = 3;
  return f;
}

}  // namespace

TEST(StatusBarNumbers, ShowABlankBeforeNumbersThatAreNotNegative) {
  const struct {
    double v;
    bool real;
    const char* text;
  } cases[] = {
      {0, false, " 0"},           {42, false, " 42"},       {-7, false, "-7"},
      {2147483647.0, false, " 2147483647"},
      {12.5, true, " 12.5"},      {0, true, " 0"},          {16, true, " 16"},
      {0.0625, true, " 0.0625"},  {-3, true, "-3"},         {1.0 / 3, true, " 0.3333333"},
      {1234567, true, " 1234567"}, {0.1, true, " 0.1"},
  };
  for (const auto& c : cases) {
    // The casts choose the overload, float or int64_t. As a float, 1.0 / 3 is cut to seven
    // significant digits, while 1234567 still prints in full.
    const std::string got = c.real ? WindowNum(static_cast<float>(c.v)) : WindowNum(static_cast<int64_t>(c.v));
    EXPECT_EQ(got, c.text) << c.v;
  }
}

TEST(StatusBarTexts, NinePanelsForTheFigures) {
  const auto t = StatusPanelTexts(StatusLabels{}, Figures(3723));
  EXPECT_EQ(t[0], "Cycles/sec. 12.5 ");
  EXPECT_EQ(t[1], "Total objects 300 ");
  EXPECT_EQ(t[2], "Total robots 120 ");
  EXPECT_EQ(t[3], "Total vegs 180 ");
  EXPECT_EQ(t[4], "Born 4567 ");
  EXPECT_EQ(t[5], "Total cycles 89012 ");
  EXPECT_EQ(t[6], "Time running 1h 2m 3s  ");
  EXPECT_EQ(t[7], "Mutations  1x ");
  EXPECT_EQ(t[8], "Restarts  3 ");
}

TEST(StatusBarTexts, RunningTimeInHoursMinutesAndSeconds) {
  const struct {
    int32_t seconds;
    const char* text;
  } cases[] = {
      {0, "Time running 0h 0m 0s  "},
      {59, "Time running 0h 0m 59s  "},
      {60, "Time running 0h 1m 0s  "},
      {3600, "Time running 1h 0m 0s  "},
      {8 * 7 * 86400 + 61, "Time running 1344h 1m 1s  "},  // eight weeks: far beyond 16-bit minutes
      {INT32_MAX, "Time running 596523h 14m 7s  "},
  };
  // INT32_MAX is 2147483647 seconds: 596523 hours take up 2147482800 of them, and the remaining
  // 847 are 14 minutes and 7 seconds.
  for (const auto& c : cases) EXPECT_EQ(StatusPanelTexts(StatusLabels{}, Figures(c.seconds))[6], c.text);
}

TEST(StatusBarTexts, MultiplierShowsItsFraction) {
  StatusFigures f = Figures(1);
  f.mutFactor = 1.0f / 16;
  EXPECT_EQ(StatusPanelTexts(StatusLabels{}, f)[7], "Mutations  0.0625x ");
}

TEST(StatusBarWidget, FillsItsPanelsAndKeepsThemForAnEmptyWorld) {
  // Qt needs an application object before any widget is constructed, so this call comes ahead of
  // the StatusBar.
  testsupport::TestApp();
  StatusBar bar;
  StatusLabels labels;
  labels.cycles = "C/s";
  bar.SetLabels(labels);
  for (int i = 0; i < kStatusPanels; ++i) EXPECT_TRUE(bar.PanelText(i).isEmpty());
  bar.ShowFigures(Figures(59));
  EXPECT_EQ(bar.PanelText(0).toStdString(), "C/s 12.5 ");
  EXPECT_EQ(bar.PanelText(8).toStdString(), "Restarts  3 ");

  StatusFigures empty = Figures(120);
  // A total of zero makes ShowFigures change nothing, so neither the 99 nor the two minutes reach
  // the panels.
  empty.tot = 0;
  empty.cyc = 99;
  bar.ShowFigures(empty);
  EXPECT_EQ(bar.PanelText(0).toStdString(), "C/s 12.5 ");
  EXPECT_EQ(bar.PanelText(6).toStdString(), "Time running 0h 0m 59s  ");
  EXPECT_TRUE(bar.PanelText(9).isEmpty());  // there are nine
}
