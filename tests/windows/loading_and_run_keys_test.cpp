// What a new user met in the main window: a load shows the loaded world with video
// on, a file saved before any world existed loads soundly, and Play and Pause show
// whether the world runs.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>

#include "windows/field_renderer.h"
#include "windows/main_window_fixture.h"
#include "windows/status_bar.h"
#include "world/world_state.h"

using testsupport::MainWindowRig;

namespace {

int Pixels(const QImage& img, uint32_t px) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == px;
  return n;
}

}  // namespace

TEST(LoadingView, ALoadSwitchesVideoOnAndDrawsTheWorld) {
  testsupport::TempDir dir;
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  rig.Passes(3);
  rig.host->fileReplies.push_back(dir.file("run.sim"));
  rig.mw->SaveSimDialog();
  rig.mw->ToggleVideo();
  ASSERT_EQ(rig.mw->videoOn, 0);
  rig.mw->Field().FillRect(0, 0, 100000, 100000, 0);  // whatever was shown, black
  rig.host->fileReplies.push_back(dir.file("run.sim"));
  rig.mw->LoadSimDialog();
  EXPECT_NE(rig.mw->videoOn, 0);
  EXPECT_FALSE(rig.mw->VideoOffNotice()->isVisibleTo(&rig.mw->Field()));
  EXPECT_FALSE(rig.mw->ToolAction("Novideo")->isChecked());
  EXPECT_GT(Pixels(rig.mw->Field().Image(), FieldRenderer::Pixel(FieldRenderer::kBackColor)), 0);
}

TEST(LoadingView, AFileSavedBeforeAnyWorldLoadsAsASoundEmptyWorld) {
  testsupport::TempDir dir;
  MainWindowRig rig;
  rig.Start();
  rig.host->fileReplies.push_back(dir.file("empty.sim"));
  rig.mw->SaveSimDialog();
  ASSERT_TRUE(rig.host->messages.empty());
  rig.w->RestartCount = 77;  // left from an earlier run
  rig.w->AutoRestart = -1;
  rig.host->fileReplies.push_back(dir.file("empty.sim"));
  rig.mw->LoadSimDialog();
  EXPECT_TRUE(rig.mw->Menu("popup")->menuAction()->isEnabled());
  rig.Passes(20);
  const QImage& img = rig.mw->Field().Image();
  // The field's own colour, not a black rectangle.
  EXPECT_GT(Pixels(img, FieldRenderer::Pixel(FieldRenderer::kBackColor)), img.width() * img.height() / 2);
  EXPECT_EQ(rig.w->RestartCount, 0);
  EXPECT_EQ(rig.w->CurSett.CycleCount, 20);
  EXPECT_TRUE(rig.mw->Status().PanelText(8).startsWith(QStringLiteral("Restarts  0")))
      << rig.mw->Status().PanelText(8).toStdString();
}

TEST(RunKeys, PlayAndPauseShowWhetherTheWorldRuns) {
  MainWindowRig rig;
  rig.Start();
  rig.NewSim();
  QAction* play = rig.mw->ToolAction("play");
  QAction* stop = rig.mw->ToolAction("stop");
  struct Step {
    std::function<void()> act;
    bool runs;
  } steps[] = {
      {[&] { stop->trigger(); }, false},
      {[&] { play->trigger(); }, true},
      {[&] { play->trigger(); }, true},  // a second click keeps it pressed
      {[&] { rig.mw->MenuAction("pause")->trigger(); }, false},
      {[&] { rig.mw->MenuAction("pause")->trigger(); }, true},
      {[&] {
         rig.w->Active = false;
         testsupport::RunEventsUntil([&] { return !play->isChecked(); }, 400);
       },
       false},  // paused elsewhere
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].act();
    EXPECT_EQ(rig.w->Active, steps[i].runs) << i;
    EXPECT_EQ(play->isChecked(), steps[i].runs) << i;
    EXPECT_EQ(stop->isChecked(), !steps[i].runs) << i;
  }
  rig.mw->Driver().Stop();
}
