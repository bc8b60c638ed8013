// A picture of each tab of the settings dialog in the working folder (the build's
// tests folder), settings_tab_<n>.png, with the controls' texts whole and no two
// controls on top of each other; and one of the rates window opened from the species tab.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/settings_rec.h"
#include "control/session.h"
#include "windows/main_window_fixture.h"
#include "windows/mutation_rates_dialog.h"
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
  SettingsDialog* f = rig.mw->Options();
  ASSERT_NE(f, nullptr);
  f->ShowPage(SettingsDialog::kSpecies, false);
  f->SpeciesList->setCurrentRow(0);
  f->SpeciesList->item(0)->setSelected(true);
  for (int tab = 0; tab < f->Tabs->count(); ++tab) {
    f->Tabs->setCurrentIndex(tab);
    QWidget* page = f->Tabs->widget(tab);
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
      if (auto* l = qobject_cast<QLabel*>(c); l && !l->text().isEmpty() && !l->wordWrap()) {
        EXPECT_GE(l->width(), l->sizeHint().width()) << tab << " label " << l->text().toStdString();
      }
      if (auto* b = qobject_cast<QAbstractButton*>(c)) {
        EXPECT_GE(b->width(), b->sizeHint().width()) << tab << " button " << b->text().toStdString();
      }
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
  f->CancelButton->click();
}

// The rates window as the species tab shows it for a species whose mutations are on:
// mutation_rates_species.png in the working folder.
TEST(SettingsDialogScreenshot, TheRatesOfASpeciesWithMutationsOn) {
  MainWindowRig rig;
  rig.Start();
  SettingsDialog* f = rig.mw->Options();
  ASSERT_NE(f, nullptr);
  f->ShowPage(SettingsDialog::kSpecies, false);
  SpeciesRec& sp = rig.mw->session().DlgSett.Species[1];
  sp.MutEnabled = -1;
  for (int i = 0; i < 15; ++i) sp.Rates[static_cast<size_t>(i)] = 4000 + 100 * i;
  MutationRatesDialog& rates = MutationRatesDialog::Instance();
  rates.mutations = 0;  // as the last caller left it
  f->SpeciesList->setCurrentRow(1);
  f->SpeciesList->item(1)->setSelected(true);
  QString label;
  QTimer::singleShot(0, &rates, [&] {
    testsupport::RunEventsFor(30);
    label = rates.StateLabel()->text();
    EXPECT_TRUE(rates.grab().save(QStringLiteral("mutation_rates_species.png")));
    rates.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
  });
  f->MutationRatesButton->click();
  EXPECT_EQ(label.toStdString(), "Mutations Enabled");
  EXPECT_EQ(sp.MutEnabled, -1);
  f->CancelButton->click();
}

}  // namespace
