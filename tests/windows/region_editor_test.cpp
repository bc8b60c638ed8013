/*
 * Drives the region editor with synthetic mouse events and reads the outcome from the species
 * record in the settings. ShowSpecies binds the editor to a settings record and a slot; from then
 * on, dragging a corner handle writes that species' region in field units. The tests cover the
 * rounding caused by the coarser mini-map, the limits at the field's edges, and dragging with no
 * valid species selected.
 */
#include "windows/region_editor.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

#include "common/settings_rec.h"
#include "windows/qt_app.h"

namespace {

using regionmap::Corner;

class RegionEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sett.FieldW = 16000;
    sett.FieldH = 12000;
    SpeciesRec& sp = sett.Species[2];
    sp.RegLeft = 4000;
    sp.RegTop = 3000;
    sp.RegRight = 8000;
    sp.RegBottom = 6000;
  }

  // Follows Qt's convention for the two button arguments: a move names no button but lists the
  // held one, and a release names the button but no longer lists it as held.
  void Send(QEvent::Type t, QPoint p, Qt::MouseButton bt, Qt::MouseButtons held) {
    QMouseEvent e(t, QPointF(p), QPointF(p), editor.mapToGlobal(QPointF(p)), bt, held, Qt::NoModifier, &mouse);
    QCoreApplication::sendEvent(&editor, &e);
  }
  // Grabs the handle at its centre and passes through a halfway point, so the editor sees a real
  // drag and not a single jump.
  void Drag(Corner c, QPoint to) {
    const QPoint from = editor.HandleRect(c).center();
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }

  QApplication& app = testsupport::TestApp();  // before any widget
  // Declared before the editor, which writes into it after ShowSpecies, so it is also destroyed
  // after it.
  SettRec sett;
  RegionEditor editor;
  // A mouse of the test's own: the system's default one would outlive the application.
  const QPointingDevice mouse{"test mouse", 1, QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic,
                              QInputDevice::Capability::Position, 1, 3};
};

TEST_F(RegionEditorTest, SelectingPlacesTheHandlesAndStoresTheRegionBack) {
  editor.ShowSpecies(&sett, 2);
  const SpeciesRec& sp = sett.Species[2];
  // Within one step of the mini-map's grid.
  EXPECT_NEAR(sp.RegLeft, 4000, 6);
  EXPECT_NEAR(sp.RegRight, 8000, 6);
  EXPECT_NEAR(sp.RegBottom, 6000, 8);
  EXPECT_LT(editor.HandleRect(Corner::TopLeft).right(), editor.HandleRect(Corner::TopRight).left());
}

TEST_F(RegionEditorTest, DraggingWritesTheSelectedSpeciesInsideTheField) {
  editor.ShowSpecies(&sett, 2);
  int changes = 0;
  QObject::connect(&editor, &RegionEditor::RegionChanged, [&](int s) { changes += s == 2; });
  const SpeciesRec& sp = sett.Species[2];

  // Targets far outside the map are used on purpose: the region has to stop at the field's edge.
  Drag(Corner::BottomRight, {2000, 2000});
  EXPECT_EQ(sp.RegRight, 16000);
  EXPECT_EQ(sp.RegBottom, 12000);
  EXPECT_GT(changes, 0);

  Drag(Corner::TopLeft, {-500, -500});
  EXPECT_EQ(sp.RegLeft, 0);
  EXPECT_EQ(sp.RegTop, 0);

  // A corner moves just its own two sides, here left and bottom.
  Drag(Corner::BottomLeft, {-500, 2000});
  EXPECT_EQ(sp.RegLeft, 0);
  EXPECT_EQ(sp.RegBottom, 12000);

  // Past the right handles: the region narrows to nothing, never inverts.
  Drag(Corner::TopLeft, {2000, 60});
  EXPECT_LE(sp.RegLeft, sp.RegRight);
  EXPECT_LE(sp.RegRight, 16000);
}

TEST_F(RegionEditorTest, WithoutASelectedSpeciesNothingIsWritten) {
  editor.ShowSpecies(&sett, 2);
  // A copy taken after the first ShowSpecies, which may itself have shifted the numbers by a grid
  // step.
  const SpeciesRec before = sett.Species[2];
  editor.ShowSpecies(&sett, -1);
  Drag(Corner::BottomRight, {2000, 2000});
  EXPECT_EQ(sett.Species[2].RegRight, before.RegRight);
  EXPECT_EQ(editor.Handles().right, regionmap::kMaxRightLeft);  // the handles still move
  // Slots run from 0, so kSpeciesSlots is one past the last and must be treated like no selection.
  editor.ShowSpecies(&sett, kSpeciesSlots);  // no such slot
  Drag(Corner::TopLeft, {0, 0});
  EXPECT_EQ(sett.Species[2].RegLeft, before.RegLeft);
}

}  // namespace
