#include "windows/field_renderer.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPointingDevice>
#include <chrono>

#include "common/robot_table.h"
#include "storage/organism_exchange.h"
#include "world/world_state.h"
#include "control/field_mouse.h"
#include "storage/organism_file.h"
#include "support/test_support.h"
#include "windows/field_window.h"
#include "windows/main_window_fixture.h"
#include "windows/qt_app.h"
#include "world/env_grid.h"

namespace {

constexpr int32_t kWhite = 0xFFFFFF, kYellow = 0x00FFFF, kRed = 0x0000FF;
constexpr int32_t kBlueish = 0xC08040;  // red 0x40, green 0x80, blue 0xC0
constexpr int32_t kGreen = 0x00FF00;

// A 1200 by 1200 unit view on a 240 by 240 image: 5 units a pixel, a robot box is 24
// pixels, the outline pen 2 and the aim dot 12 pixels across.
class FieldRendererTest : public ::testing::Test {
 protected:
  std::unique_ptr<World> wp = testsupport::MakeWorld();
  World& w = *wp;
  FieldRenderer fr;
  FieldView view{0, 0, 1200, 1200, 1200, 1200};
  QImage img{240, 240, QImage::Format_RGB32};
  int a = 0, b = 0;

  void SetUp() override {
    testsupport::TestApp();
    w.CurSett.TieDrawMode = -1;
    // Robot a: centre (160, 160), pixel (32, 32), drawn radius 61.25 units (12.25 px),
    // aiming up so that its aim dot sits at the top of its circle.
    a = Add(100, 100, kBlueish);
    w.Index.SetAim(a, 1.5708f);
    // Robot b: centre pixel (152, 32), on the same row.
    b = Add(700, 100, kGreen);
    w.Index.SetAim(b, 1.5708f);
  }

  int Add(int32_t x, int32_t y, int32_t color) {
    const int n = FreeRobSlot(w);
    RobotRec& r = w.rob[n];
    r.inuse = -1;
    w.Index.Move(n, x, y);
    r.body = 1000;
    r.shape = 4;
    r.robcol = color;
    w.RobList.addrobot(static_cast<int16_t>(n), x);
    return n;
  }

  void Tie(int from, int to, int16_t countdown = 0) {
    w.rob[from].ties[1] = TieEnd{};
    w.rob[from].ties[1].partner = static_cast<int16_t>(to);
    w.rob[from].ties[1].twin = 1;
    w.rob[from].ties[1].countdown = countdown;
    w.rob[to].ties[1] = TieEnd{};
    w.rob[to].ties[1].partner = static_cast<int16_t>(from);
    w.rob[to].ties[1].twin = 1;
    w.rob[to].ties[1].passive = -1;
  }

  void Shot(int slot, int32_t x, int32_t y, int32_t color) {
    if (static_cast<int>(w.Shots.size()) <= slot) w.Shots.resize(slot + 1);
    w.Shots[slot].inuse = -1;
    w.Shots[slot].x = x;
    w.Shots[slot].y = y;
    w.Shots[slot].ShotColor = color;
  }

  uint32_t At(int x, int y) const { return img.pixel(x, y); }
  static uint32_t Px(int32_t color) { return FieldRenderer::Pixel(color); }
  static uint32_t Back() { return FieldRenderer::Pixel(FieldRenderer::kBackColor); }

  void Render() { fr.Render(w, view, img); }
};

TEST_F(FieldRendererTest, ColoursAreStoredRedLowest) {
  EXPECT_EQ(Px(kRed), qRgb(255, 0, 0));
  EXPECT_EQ(Px(kYellow), qRgb(255, 255, 0));
  EXPECT_EQ(Back(), qRgb(6, 18, 81));
  EXPECT_EQ(Px(kBlueish), qRgb(0x40, 0x80, 0xC0));
}

TEST_F(FieldRendererTest, DetailViewDrawsRingsBodiesAndAimDots) {
  Render();
  // Body outline in the robot's colour, its inside in the background colour.
  EXPECT_EQ(At(44, 32), Px(kBlueish));
  EXPECT_EQ(At(19, 32), Px(kBlueish));
  EXPECT_EQ(At(32, 32), Back());
  EXPECT_EQ(At(164, 32), Px(kGreen));
  // The aim dot, white, at the top.
  EXPECT_EQ(At(32, 19), Px(kWhite));
  // Nothing where nothing is.
  EXPECT_EQ(At(100, 150), Back());

  // The focused robot gets a white ring at twice the radius, a highlighted one a
  // yellow ring; the focus ring is drawn again over it with circular bodies.
  w.FocusRob = static_cast<int16_t>(a);
  Render();
  EXPECT_EQ(At(56, 32), Px(kWhite));
  EXPECT_EQ(At(44, 32), Px(kBlueish));
  w.rob[a].highlighted = -1;
  Render();
  EXPECT_EQ(At(56, 32), Px(kWhite));
  w.FocusRob = 0;
  Render();
  EXPECT_EQ(At(56, 32), Px(kYellow));
  // With polygon bodies the yellow ring is the last one.
  w.FocusRob = static_cast<int16_t>(a);
  fr.opt.Smileys = true;
  Render();
  EXPECT_EQ(At(56, 32), Px(kYellow));
}

TEST_F(FieldRendererTest, PolygonBodiesAreOutlinesOfTheShape) {
  fr.opt.Smileys = true;
  w.Index.SetAim(a, 0);
  const int wall = CreaMuro(w, 900, 600);  // a wall has no shape
  Render();
  // A diamond through (m, 0), (0, -m), (-m, 0), (0, m) about the centre.
  EXPECT_EQ(At(38, 25), Px(kBlueish));
  EXPECT_EQ(At(25, 38), Px(kBlueish));
  EXPECT_EQ(At(44, 44), Back());  // outside the diamond, inside the circle
  EXPECT_EQ(At(192, 132), Back());
  (void)wall;

  // Robots of a loaded world have no shape: they are drawn all the same.
  w.rob[a].shape = 0;
  Render();
  int drawn = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) drawn += At(x, y) == Px(kBlueish);
  EXPECT_GT(drawn, 10);
}

TEST_F(FieldRendererTest, WallsAreWhiteSquaresInBothViews) {
  const int wall = CreaMuro(w, 900, 600);  // pixels 180..204 by 120..144
  Render();
  EXPECT_EQ(At(192, 132), Px(kWhite));
  EXPECT_EQ(At(181, 121), Px(kWhite));
  EXPECT_EQ(At(203, 143), Px(kWhite));
  EXPECT_EQ(At(178, 132), Back());

  // Zoomed out: 300 boxes across a 240-pixel image.
  view = {0, 0, 36000, 36000, 36000, 36000};
  PlaceRobot(w, wall, 18000, 18000);
  PlaceRobot(w, a, 9000, 9000);
  Render();
  EXPECT_EQ(At(120, 120), Px(kWhite));
  // Zoomed-out bodies are filled with their colour.
  EXPECT_EQ(At(60, 60), Px(kBlueish));
}

TEST_F(FieldRendererTest, ZoomedOutViewSkipsAimDotsAndSkins) {
  view = {0, 0, 36000, 12000, 36000, 12000};
  img = QImage(720, 240, QImage::Format_RGB32);  // 50 units a pixel, a body 2.45 px across
  PlaceRobot(w, a, 17940, 5940);  // centre pixel (360, 120)
  w.rob[a].body = 20000;          // radius 85 units
  fr.opt.dispskin = true;
  Render();
  EXPECT_EQ(At(360, 120), Px(kBlueish));
  EXPECT_EQ(At(360, 118), Px(kBlueish));
  EXPECT_EQ(At(360, 116), Back());  // no aim dot above it
  EXPECT_EQ(w.rob[a].skinaim, 0);   // skins were not drawn
}

TEST_F(FieldRendererTest, TiesAreDrawnFromTheirActiveEndWithFlashes) {
  Tie(a, b);
  Render();
  // Between the two centres, along row 32, 6 pixels wide, in the active end's colour.
  EXPECT_EQ(At(92, 32), Px(kBlueish));
  EXPECT_EQ(At(92, 29), Px(kBlueish));
  EXPECT_EQ(At(92, 26), Back());

  struct Case {
    int16_t mem, nrg, share;
    int32_t color;
  } cases[] = {
      {1, 0, 0, kWhite},
      {1, 1, 0, kRed},     // white then red: red
      {0, 1, 1, kYellow},  // the last one set wins
      {1, 1, 1, kYellow},
  };
  for (const Case& c : cases) {
    TieEnd& e = w.rob[a].ties[1];
    e.memflash = c.mem;
    e.nrgflash = c.nrg;
    e.shareflash = c.share;
    Render();
    EXPECT_EQ(At(92, 32), Px(c.color));
    EXPECT_EQ(e.memflash, 0);
    EXPECT_EQ(e.nrgflash, 0);
    EXPECT_EQ(e.shareflash, 0);
    Render();  // seen once: the next drawing is plain again
    EXPECT_EQ(At(92, 32), Px(kBlueish));
  }
}

// Fast mode paces the main loop's redraws to what a screen shows: a redraw that comes
// too soon draws nothing but spends the flashes as a drawing would, so the world is
// the same at any pace; the frame left out comes later and leaves the world alone.
TEST_F(FieldRendererTest, PacedRedrawSpendsTheFlashesOfAFrameLeftOut) {
  Tie(a, b);
  FieldWindow fw(w);
  fw.resize(240, 240);
  fw.SetFieldScale(1200, 1200);
  fw.SetFrameInterval(3600 * 1000);  // the next frame is not due during this test
  fw.Redraw();
  ASSERT_EQ(fw.Image().pixel(92, 32), Px(kBlueish));
  TieEnd& e = w.rob[a].ties[1];

  e.memflash = 1;
  fw.PacedRedraw();
  EXPECT_EQ(e.memflash, 0);                            // spent as by a drawing
  EXPECT_EQ(fw.Image().pixel(92, 32), Px(kBlueish));  // but nothing drawn (a drawing shows white)
  EXPECT_TRUE(fw.LatestPending());

  e.nrgflash = 1;
  fw.SetFrameInterval(0);  // the frame left out is due now
  ASSERT_TRUE(testsupport::RunEventsUntil([&] { return !fw.LatestPending(); }, 0, 10000));
  EXPECT_EQ(fw.Image().pixel(92, 32), Px(kRed));  // the latest state
  EXPECT_EQ(e.nrgflash, 1);                       // left for the main loop's next redraw
  fw.PacedRedraw();                               // due: drawn and spent
  EXPECT_EQ(e.nrgflash, 0);
  EXPECT_FALSE(fw.LatestPending());
}

TEST_F(FieldRendererTest, PlainTieModeShowsOnlyBirthTies) {
  w.CurSett.TieDrawMode = 0;
  Tie(a, b);
  w.rob[a].ties[1].nrgflash = 1;
  Render();
  EXPECT_EQ(At(92, 32), Back());
  EXPECT_EQ(w.rob[a].ties[1].nrgflash, 1);  // flashes wait for the active mode

  Tie(a, b, 10);
  Render();
  EXPECT_EQ(At(92, 32), Px(kBlueish));
  EXPECT_EQ(At(92, 22), Px(kBlueish));  // the birth tie is a box wide
  EXPECT_EQ(At(92, 18), Back());
}

TEST_F(FieldRendererTest, ShotsAreDotsUpToTopShot) {
  Shot(1, 600, 900, 0x8000FF);  // pixel (120, 180)
  Shot(2, 300, 900, 0x8000FF);  // in use but above TopShot
  w.TopShot = 1;
  Render();
  EXPECT_EQ(At(120, 180), Px(0x8000FF));
  EXPECT_EQ(At(122, 180), Px(0x8000FF));  // 6 pixels across
  EXPECT_EQ(At(125, 180), Back());
  EXPECT_EQ(At(60, 180), Back());
  // A TopShot past the table's end reads nothing beyond it.
  w.TopShot = 100;
  Render();
  EXPECT_EQ(At(60, 180), Px(0x8000FF));
}

TEST_F(FieldRendererTest, SkinsAreCachedUntilTheRobotTurns) {
  fr.opt.dispskin = true;
  RobotRec& r = w.rob[a];
  w.Index.SetAim(a, 0);
  r.skinaim = 99;
  r.Skin = {50, 0, 50, 157, 50, 314, 50, 471};  // a square's corners around the box centre
  Render();
  EXPECT_EQ(r.skinaim, 0);
  EXPECT_EQ(r.skinpts[0], 110);
  EXPECT_EQ(r.skinpts[1], 60);
  EXPECT_EQ(r.skinpts[2], 60);
  EXPECT_EQ(r.skinpts[3], 110);
  EXPECT_EQ(r.skinpts[4], 10);
  // Between the first two points, inside the body: the skin line in the robot's colour.
  EXPECT_EQ(At(37, 37), Px(kBlueish));

  // Unchanged aim: the cache is used as it stands.
  r.skinpts[2] = 110;
  r.skinpts[3] = 60;
  Render();
  EXPECT_EQ(r.skinpts[2], 110);
  // A turn rebuilds it.
  w.Index.SetAim(a, 1.57f);
  Render();
  EXPECT_FLOAT_EQ(r.skinaim, 1.57f);
  EXPECT_EQ(r.skinpts[0], 60);
  EXPECT_EQ(r.skinpts[1], 10);
}

TEST_F(FieldRendererTest, GridSquaresGoThroughTheHost) {
  // A host that paints the grid's squares with the renderer, as the field window does.
  struct GridHost : FieldDisplay {
    FieldRenderer* fr;
    FieldView* view;
    QImage* img;
    void FillFieldRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) override {
      fr->FillFieldRect(*view, *img, x1, y1, x2, y2, color);
    }
  } host;
  host.fr = &fr;
  host.view = &view;
  host.img = &img;
  w.host = Host::Of(host);
  w.GridObj.at(1, 0, 5) = 200;  // oxygen: blue
  w.GridObj.at(0, 0, 5) = 400;  // drawn at most 255
  DrawGrid(w, 5);
  EXPECT_EQ(At(30, 10), qRgb(0, 0, 200));
  EXPECT_EQ(At(10, 10), qRgb(0, 0, 255));
  EXPECT_EQ(At(10, 30), qRgb(0, 0, 0));
}

TEST_F(FieldRendererTest, PortalsShowTheirPicturesWhileSharing) {
  ExchangeState net;
  fr.opt.exchange = &net;
  w.IntActive = -1;
  w.OutPortX = 0;
  w.OutPortY = 0;
  w.InPortX = 720;
  w.InPortY = 720;
  w.PortSize = 480;  // 96 pixels
  PlaceRobot(w, a, 600, 600);
  PlaceRobot(w, b, 600, 300);
  auto differs = [&](int x0, int y0) {
    int n = 0;
    for (int y = y0; y < y0 + 96; ++y)
      for (int x = x0; x < x0 + 96; ++x) n += At(x, y) != Back();
    return n;
  };
  net.UlBlockedSince = 1;
  Render();
  EXPECT_GT(differs(0, 0), 100);
  EXPECT_GT(differs(144, 144), 100);
  const QImage blocked = img.copy(0, 0, 96, 96);
  net.UlBlockedSince = 0;
  Render();
  EXPECT_NE(img.copy(0, 0, 96, 96), blocked);
  w.IntActive = 0;
  Render();
  EXPECT_EQ(differs(0, 0), 0);
}

TEST_F(FieldRendererTest, BackgroundPictureStaysUnderTheDrawing) {
  testsupport::TempDir dir;
  QImage pic(50, 40, QImage::Format_RGB32);
  pic.fill(qRgb(10, 200, 30));
  const QString file = QString::fromStdString(dir.file("back.png"));
  ASSERT_TRUE(pic.save(file));
  ASSERT_TRUE(fr.LoadBackground(file));
  Render();
  EXPECT_EQ(At(45, 35), qRgb(10, 200, 30));
  EXPECT_EQ(At(44, 32), Px(kBlueish));
  EXPECT_EQ(At(60, 35), Back());
  EXPECT_FALSE(fr.LoadBackground(QString::fromStdString(dir.file("missing.png"))));
  EXPECT_FALSE(fr.HasBackground());
}

TEST_F(FieldRendererTest, OddValuesDrawNothingHarmful) {
  w.Index.Move(a, INT32_MAX - 10, w.rob[a].y);
  w.rob[a].body = std::numeric_limits<float>::quiet_NaN();
  w.Index.SetAim(a, std::numeric_limits<float>::infinity());
  w.rob[b].shape = -3;
  fr.opt.dispskin = true;
  w.rob[b].ties[1].partner = 7000;  // beyond the table
  Render();
  fr.opt.Smileys = true;
  Render();
  view.ScaleWidth = 0;  // no view: nothing drawn, nothing divided by zero
  Render();
  SUCCEED();
}

TEST_F(FieldRendererTest, WritesAPictureOfAField) {
  img = QImage(480, 360, QImage::Format_RGB32);
  view = {0, 0, 4800, 3600, 4800, 3600};
  fr.opt.dispskin = true;
  int prev = 0;
  for (int i = 0; i < 24; ++i) {
    const int n = Add(300 + (i % 6) * 700, 300 + (i / 6) * 800, 0x2040FF + i * 0x0A0800);
    w.Index.SetAim(n, i * 0.5f);
    w.rob[n].Skin = {40, 0, 50, 200, 40, 400, 30, 100};
    if (i % 6 != 0) Tie(prev, n, i % 3 == 0 ? 5 : 0);
    prev = n;
  }
  CreaMuro(w, 4200, 3000);
  CreaMuro(w, 4320, 3000);
  for (int s = 1; s <= 30; ++s) Shot(s, 200 + s * 140, 3300, 0x00FFFF);
  w.TopShot = 30;
  w.FocusRob = static_cast<int16_t>(a);
  Render();
  ASSERT_TRUE(img.save("field_renderer.png"));
  QImage back("field_renderer.png");
  EXPECT_EQ(back.size(), img.size());
  EXPECT_TRUE(QFileInfo("field_renderer.png").size() > 0);
}

TEST_F(FieldRendererTest, AThousandRobotsDrawQuickly) {
  img = QImage(1200, 900, QImage::Format_RGB32);
  view = {0, 0, 16000, 12000, 16000, 12000};
  for (int i = 0; i < 2000; ++i) {
    const int n = Add((i * 97) % 15800, (i * 61) % 11800, 0x40A0FF);
    if (i % 2) Tie(n - 1, n);
  }
  Render();
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < 10; ++k) Render();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 10;
  // Generous even for a debug build: the loop redraws every cycle.
  EXPECT_LT(ms, 100.0) << ms << " ms a frame";
}

// ---- the window around the renderer ----

TEST_F(FieldRendererTest, FieldWindowMapsTheMouseToFieldUnits) {
  FieldWindow fw(w);
  fw.resize(240, 240);
  fw.SetFieldScale(1200, 1200);
  fw.Redraw();
  EXPECT_EQ(fw.Image().pixel(44, 32), Px(kBlueish));

  int focused = -1, details = -1, hides = 0;
  QObject::connect(&fw, &FieldWindow::robotFocused, [&](int s) { focused = s; });
  QObject::connect(&fw, &FieldWindow::detailsRequested, [&](int s) { details = s; });
  QObject::connect(&fw, &FieldWindow::logHideRequested, [&] { ++hides; });
  // A mouse of the test's own: the system's default one would outlive the application.
  const QPointingDevice mouse("test mouse", 1, QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic,
                              QInputDevice::Capability::Position, 1, 3);
  auto send = [&](QEvent::Type t, QPointF p, Qt::MouseButton bt, Qt::MouseButtons held) {
    QMouseEvent e(t, p, p, fw.mapToGlobal(p), bt, held, Qt::NoModifier, &mouse);
    QCoreApplication::sendEvent(&fw, &e);
  };
  // Pixel (32, 32) is field point (160, 160), robot a's centre.
  send(QEvent::MouseMove, {32, 32}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(fw.Mouse().PanAnchorX, 160);
  send(QEvent::MouseButtonPress, {32, 32}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(focused, a);
  EXPECT_EQ(w.FocusRob, a);
  // Dragged by 20 pixels: 100 units.
  send(QEvent::MouseMove, {52, 32}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(w.rob[a].x, 200);
  EXPECT_EQ(w.HeldRob, a);
  send(QEvent::MouseButtonRelease, {52, 32}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(w.HeldRob, 0);
  EXPECT_EQ(hides, 1);  // the click after the release, at the press point: empty now
  EXPECT_EQ(w.FocusRob, 0);
  send(QEvent::MouseMove, {52, 32}, Qt::NoButton, Qt::NoButton);
  send(QEvent::MouseButtonDblClick, {52, 32}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(details, a);
  EXPECT_EQ(w.FocusRob, a);
  send(QEvent::MouseButtonRelease, {52, 32}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(hides, 1);  // no click after a double click
}

TEST_F(FieldRendererTest, FieldWindowInsertsAnOrganismInsideTheView) {
  testsupport::RecordingHost host;
  w.host = Host::Of(host);
  testsupport::TempDir dir;
  Tie(a, b);
  const std::string file = dir.file("pair.zmf");
  ASSERT_TRUE(WriteOrganismFile(w, file, a));

  FieldWindow fw(w);
  fw.resize(240, 240);
  fw.SetView(FieldView{5000, 4000, 1200, 1200});
  ASSERT_TRUE(fw.InsertOrganism(QString::fromStdString(file)));
  EXPECT_EQ(w.RobList.count(), 4);
  const int first = w.RobList.robn(w.RobList.prevnode(w.RobList.prevnode(list::last)));
  EXPECT_GE(w.rob[first].x, 5000);
  EXPECT_LE(w.rob[first].x, 6200);
  EXPECT_GE(w.rob[first].y, 4000);
  EXPECT_LE(w.rob[first].y, 5200);

  EXPECT_FALSE(fw.InsertOrganism(QString::fromStdString(dir.file("missing.zmf"))));
  EXPECT_EQ(w.RobList.count(), 4);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("Organism not inserted"), std::string::npos);
}

}  // namespace
