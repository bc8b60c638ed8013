#include "common/host.h"

#include <gtest/gtest.h>

// A headless run has no boxes: what it is told and asked goes to stderr, and the
// answers stay "no" and "cancel".
TEST(HeadlessHost, WritesEveryMessageAndQuestionToStderrWithItsTitle) {
  Dialogs& h = *Host{}.dialogs;
  testing::internal::CaptureStderr();
  h.ShowMessage("robots\\Alga.txt is not a valid robot", "", MsgIcon::Warning);
  h.ShowMessage("Cannot locate the variables file", "Warning!");
  const bool yes = h.AskYesNo("Change the robot's name?", "Robot DNA saved");
  const std::string open = h.ChooseOpenFile("Cannot find robots\\Alga.txt", "/x", "DNA text (*.txt)");
  const std::string save = h.ChooseSaveFile("Select a name for your snapshot file.");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(yes);
  EXPECT_TRUE(open.empty());
  EXPECT_TRUE(save.empty());
  EXPECT_EQ(said,
            "Message: robots\\Alga.txt is not a valid robot\n"
            "Warning!: Cannot locate the variables file\n"
            "Robot DNA saved: Change the robot's name? (answered no)\n"
            "Open file: Cannot find robots\\Alga.txt (no file chosen)\n"
            "Save file: Select a name for your snapshot file. (no file chosen)\n");
}

// A world's host takes each part from the object that serves it; the parts the
// object does not serve stay headless, and a headless yield runs nothing.
TEST(HeadlessHost, APartNobodyServesStaysHeadless) {
  struct Both : Dialogs, RunWindows {
  } both;
  const Host h = Host::Of(both);
  EXPECT_EQ(h.dialogs, static_cast<Dialogs*>(&both));
  EXPECT_EQ(h.windows, static_cast<RunWindows*>(&both));
  EXPECT_EQ(h.events, &HeadlessRunEvents());
  EXPECT_EQ(h.loop, &HeadlessEventLoop());
  EXPECT_EQ(h.field, &HeadlessFieldDisplay());
  EXPECT_FALSE(h.loop->YieldWillRun());
  EXPECT_FALSE(h.events->StartsSimulations());
}
