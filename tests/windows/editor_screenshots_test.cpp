// Pictures of the mutation-rates window and the start-region editor, kept in the
// working folder (the build's tests folder), and a check that no two controls of
// the window overlap and no caption is cut.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSlider>
#include <gtest/gtest.h>

#include "common/settings_rec.h"
#include "windows/mutation_rates_dialog.h"
#include "windows/qt_app.h"
#include "windows/region_editor.h"

namespace {

TEST(EditorScreenshots, MutationRatesWindow) {
  testsupport::TestApp();
  MutationRatesDialog dlg;
  for (int i = 0; i < mutrates::kRates; ++i) dlg.SetRate(i, 5000 + i);
  dlg.show();
  // Children of a window that isn't shown report isVisible() as false, so the dialog must be shown
  // before the controls are gathered.
  QCoreApplication::processEvents();

  std::vector<QWidget*> controls;
  for (QWidget* c : dlg.findChildren<QWidget*>()) {
    if (!c->isVisible() || qobject_cast<QGroupBox*>(c)) continue;
    if (qobject_cast<QLabel*>(c) || qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractButton*>(c) ||
        qobject_cast<QSlider*>(c))
      controls.push_back(c);
  }
  // An empty or short list would let the loops below pass without checking much.
  ASSERT_GT(controls.size(), 40u);
  // A widget's own position is relative to its parent; mapping to the dialog makes controls from
  // different group boxes comparable.
  auto inDialog = [&](QWidget* c) { return QRect(c->mapTo(&dlg, QPoint(0, 0)), c->size()); };
  for (size_t a = 0; a < controls.size(); ++a) {
    EXPECT_TRUE(dlg.rect().contains(inDialog(controls[a]))) << controls[a]->objectName().toStdString();
    if (auto* l = qobject_cast<QLabel*>(controls[a])) {
      EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
    }
    // Starting at a + 1 takes each pair once and no control against itself. Touching is allowed: a
    // control 10 pixels wide at x 0 covers 0 to 9, so a neighbour at 10 doesn't intersect it.
    for (size_t b = a + 1; b < controls.size(); ++b)
      EXPECT_FALSE(inDialog(controls[a]).intersects(inDialog(controls[b])))
          << controls[a]->objectName().toStdString() << " / " << controls[b]->objectName().toStdString();
  }
  EXPECT_TRUE(dlg.grab().save(QStringLiteral("mutation_rates.png")));
  dlg.hide();
}

TEST(EditorScreenshots, StartRegionEditor) {
  testsupport::TestApp();
  SettRec s;
  s.FieldW = 16000;
  s.FieldH = 12000;
  s.Species[0].RegLeft = 2000;
  s.Species[0].RegTop = 1500;
  s.Species[0].RegRight = 9000;
  s.Species[0].RegBottom = 7000;
  RegionEditor editor;
  editor.ShowSpecies(&s, 0);
  // The editor is never shown, so its size is set here; grab() renders hidden widgets too.
  editor.resize(editor.sizeHint());
  const QPixmap shot = editor.grab();
  // A pixmap's size counts device pixels, so this equality needs a device pixel ratio of 1.
  EXPECT_EQ(shot.size(), editor.sizeHint());
  EXPECT_TRUE(shot.save(QStringLiteral("region_editor.png")));
}

}  // namespace
