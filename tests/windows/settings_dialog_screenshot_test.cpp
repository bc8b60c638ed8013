// A picture of each tab of the settings dialog in the working folder (the build's
// tests folder), settings_tab_<n>.png, with the controls' texts whole and no two
// controls on top of each other.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPixmap>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "windows/main_window_fixture.h"
#include "windows/settings_dialog.h"

using testsupport::MainWindowRig;

namespace {

// The controls a user reads or uses; frames and layouts hold them.
bool IsControl(QWidget* c) {
  return qobject_cast<QAbstractButton*>(c) || qobject_cast<QLabel*>(c) || qobject_cast<QLineEdit*>(c) ||
         qobject_cast<QComboBox*>(c) || qobject_cast<UpDown*>(c) || qobject_cast<QAbstractSlider*>(c);
}

TEST(SettingsDialogScreenshot, EveryTabReadableWithoutOverlaps) {
  MainWindowRig rig;
  rig.Start();
  OptionsForm* f = rig.mw->Options();
  ASSERT_NE(f, nullptr);
  f->ShowPage(OptionsForm::kSpecies, false);
  f->SpecList->setCurrentRow(0);
  f->SpecList->item(0)->setSelected(true);
  for (int tab = 0; tab < f->SSTab1->count(); ++tab) {
    f->SSTab1->setCurrentIndex(tab);
    QWidget* page = f->SSTab1->widget(tab);
    testsupport::RunEventsFor(30);
    std::vector<QWidget*> controls;
    for (QWidget* c : page->findChildren<QWidget*>()) {
      if (!c->isVisibleTo(page) || !IsControl(c)) continue;
      // Parts of a control (a spin box's own editor) belong to it.
      if (c->parentWidget() && IsControl(c->parentWidget())) continue;
      controls.push_back(c);
    }
    ASSERT_FALSE(controls.empty()) << tab;
    for (QWidget* c : controls) {
      const QRect r(c->mapTo(page, QPoint(0, 0)), c->size());
      EXPECT_TRUE(page->rect().contains(r)) << tab << " " << c->objectName().toStdString();
      if (auto* l = qobject_cast<QLabel*>(c); l && !l->text().isEmpty() && !l->wordWrap())
        EXPECT_GE(l->width(), l->sizeHint().width()) << tab << " label " << l->text().toStdString();
      if (auto* b = qobject_cast<QAbstractButton*>(c))
        EXPECT_GE(b->width(), b->sizeHint().width()) << tab << " button " << b->text().toStdString();
      for (QWidget* o : controls) {
        if (o <= c) continue;
        const QRect q(o->mapTo(page, QPoint(0, 0)), o->size());
        EXPECT_FALSE(r.intersects(q)) << tab << ": " << c->objectName().toStdString() << " and "
                                      << o->objectName().toStdString();
      }
    }
    const QPixmap shot = f->grab();
    ASSERT_FALSE(shot.isNull());
    const QString name = QStringLiteral("settings_tab_%1.png").arg(tab);
    EXPECT_TRUE(shot.save(name)) << name.toStdString();
  }
  f->Cancel->click();
}

}  // namespace
