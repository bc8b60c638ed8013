/*
 * Builds small trees of Qt widgets, marks them with text numbers, runs LocalizeForm on the root
 * and compares the wording that comes out. A number can sit in a tag, in a tooltip or in the
 * caption of a menu entry, and it is replaced by the text it selects. Where it selects nothing,
 * the design text has to stay. Numbers are set before the call, since the call itself does the
 * replacing. The fixture makes sure that the application object exists before a test creates its
 * first widget.
 */
#include "windows/localize.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "windows/qt_app.h"

namespace {

// Plain strings make gtest print readable text when a comparison fails.
std::string S(const QString& s) { return s.toStdString(); }

class Localize : public ::testing::Test {
 protected:
  // Qt aborts when a QWidget is built without a QApplication, and SetUp runs before each test
  // body.
  void SetUp() override { testsupport::TestApp(); }
};

TEST_F(Localize, WindowCaptionComesFromItsOwnTag) {
  QWidget window;
  window.setWindowTitle("Form1");
  SetTag(&window, 1000);
  LocalizeForm(&window);
  EXPECT_EQ(S(window.windowTitle()), "Tolvekmara II");

  QWidget untagged;
  untagged.setWindowTitle("design");
  LocalizeForm(&untagged);
  EXPECT_EQ(S(untagged.windowTitle()), "design");
}

TEST_F(Localize, LabelsTakeTheTextOfTheirTagOrKeepTheirOwn) {
  // The tag is a QVariant so that one table can hold numbers, strings and the absence of a tag.
  struct Case {
    QVariant tag;
    std::string shown;
  };
  // A string counts only if all of it, apart from outer blanks, is a number: " 15002 " is looked
  // up, while "15001x" is left alone although it begins with a known number.
  const std::vector<Case> cases = {
      {15001, "Founder name"},
      {QString(" 15002 "), "Robot id"},  // digits in the tag, blanks around them
      {QVariant(), "design"},            // no tag
      {QString(""), "design"},
      {QString("abc"), "design"},
      {QString("15001x"), "design"},  // no number
      {2000, "design"},               // no entry
      {1001, "design"},               // an entry without wording
      {0, "design"},
  };
  QWidget window;
  std::vector<QLabel*> labels;
  for (const Case& c : cases) {
    // The window owns its labels and deletes them when it leaves scope; the vector only keeps them
    // in the order of the cases.
    auto* label = new QLabel("design", &window);
    // An invalid QVariant means that the property is never set, which differs from the empty
    // string in the next case.
    if (c.tag.isValid()) label->setProperty(kTagProperty, c.tag);
    labels.push_back(label);
  }
  LocalizeForm(&window);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(S(labels[i]->text()), cases[i].shown) << "case " << i << ": " << S(cases[i].tag.toString());
}

TEST_F(Localize, CaptionedControlsTakeTheirTextOrATooltip) {
  QWidget window;
  auto* check = new QCheckBox("Usa internet", &window);
  SetTag(check, 31101);
  auto* captioned = new QPushButton("Disegna", &window);
  SetTag(captioned, 8002);
  auto* blank = new QPushButton("", &window);  // no caption: the text becomes its tooltip
  SetTag(blank, 8003);
  auto* frame = new QGroupBox("Cornice", &window);
  SetTag(frame, 2010);
  auto* inside = new QCheckBox("Toro", frame);  // controls inside a frame are reached too
  SetTag(inside, 2302);
  auto* edit = new QLineEdit("typed", &window);  // a control without a caption gets nothing from its tag
  // 2011 would be looked up on a control with a caption. Here neither the typed text nor the
  // tooltip may change.
  SetTag(edit, 2011);
  auto* zero = new QPushButton("zero", &window);
  SetTag(zero, 0);
  auto* negative = new QPushButton("negative", &window);
  SetTag(negative, -3);
  auto* missing = new QPushButton("missing", &window);
  // 2000 has no entry, so this button keeps its caption, as those tagged 0 and -3 do.
  SetTag(missing, 2000);

  LocalizeForm(&window);
  EXPECT_EQ(S(check->text()), "Use internet organisms sharing");
  EXPECT_EQ(S(captioned->text()), "Draw path for wall");
  EXPECT_EQ(S(captioned->toolTip()), "");
  EXPECT_EQ(S(blank->text()), "");
  EXPECT_EQ(S(blank->toolTip()), "Make wall");
  EXPECT_EQ(S(frame->title()), "Species starting properties");
  EXPECT_EQ(S(inside->text()), "Toroidal");
  EXPECT_EQ(S(edit->text()), "typed");
  EXPECT_EQ(S(edit->toolTip()), "");
  EXPECT_EQ(S(zero->text()), "zero");
  EXPECT_EQ(S(negative->text()), "negative");
  EXPECT_EQ(S(missing->text()), "missing");
}

TEST_F(Localize, NumbersWrittenAsTooltipsAreReplaced) {
  QWidget window;
  auto* numbered = new QPushButton("Calcola", &window);
  numbered->setToolTip("9012");
  // No caption: the tag's text goes to the tooltip first, so the number written there is gone.
  auto* both = new QPushButton("", &window);
  SetTag(both, 9014);
  both->setToolTip("9015");
  auto* plain = new QPushButton("x", &window);
  plain->setToolTip("a plain tip");
  auto* zero = new QPushButton("y", &window);
  // "0" is a number but selects no text, so it stays as an ordinary tooltip, just as a tag of 0
  // has no effect.
  zero->setToolTip("0");
  auto* edit = new QLineEdit(&window);  // tooltips apply to controls without a caption too
  edit->setToolTip("9013");

  LocalizeForm(&window);
  EXPECT_EQ(S(numbered->toolTip()), "Calculate");
  EXPECT_EQ(S(both->toolTip()), "Mark offspring");
  EXPECT_EQ(S(plain->toolTip()), "a plain tip");
  EXPECT_EQ(S(zero->toolTip()), "0");
  EXPECT_EQ(S(edit->toolTip()), "generations");
}

TEST_F(Localize, MenusTabsToolbarsAndColumnHeaders) {
  QMainWindow window;
  // Menus and their entries carry the number as their own text and need no tag. "Open" is not a
  // number and stays.
  QMenu* menu = window.menuBar()->addMenu("9010");
  QAction* item = menu->addAction("15011");
  QAction* literal = menu->addAction("Open");
  QMenu* sub = menu->addMenu("Sub");
  // An entry of a nested menu shows that the search goes below the first level.
  QAction* subItem = sub->addAction("9011");

  QToolBar* tools = window.addToolBar("tools");
  QAction* button = tools->addAction("Mark");
  button->setToolTip("9014");

  auto* central = new QWidget(&window);
  window.setCentralWidget(central);
  auto* tabs = new QTabBar(central);
  tabs->addTab("Generale");
  // A tab is not a widget and cannot hold a property, so its number is kept in the tab data. The
  // tooltip has a separate number: 2020 gives the caption and 2021 the tip.
  tabs->setTabData(0, 2020);
  tabs->setTabToolTip(0, "2021");
  tabs->addTab("Altro");
  tabs->setTabToolTip(1, "not a number");

  auto* tree = new QTreeWidget(central);
  tree->setColumnCount(2);
  tree->setHeaderLabels({"uno", "due"});
  // One header item serves all columns, so the number is stored per column under kTagRole. Column
  // 1 has none and keeps "due".
  tree->headerItem()->setData(0, kTagRole, 15002);

  LocalizeForm(&window);
  EXPECT_EQ(S(menu->title()), "Family ties");
  EXPECT_EQ(S(item->text()), "Descendants");
  EXPECT_EQ(S(literal->text()), "Open");
  EXPECT_EQ(S(subItem->text()), "Offspring");
  EXPECT_EQ(S(button->toolTip()), "Mark offspring");
  EXPECT_EQ(S(tabs->tabText(0)), "General properties");
  EXPECT_EQ(S(tabs->tabToolTip(0)), "Field size");
  EXPECT_EQ(S(tabs->tabText(1)), "Altro");
  EXPECT_EQ(S(tabs->tabToolTip(1)), "not a number");
  EXPECT_EQ(S(tree->headerItem()->text(0)), "Robot id");
  EXPECT_EQ(S(tree->headerItem()->text(1)), "due");
}

TEST_F(Localize, ChildWindowsAreLeftToThemselves) {
  QWidget window;
  auto* dialog = new QDialog(&window);
  dialog->setWindowTitle("dialog");
  SetTag(dialog, 12001);
  auto* label = new QLabel("design", dialog);
  SetTag(label, 12002);
  // The dialog is a child of the window in Qt's ownership but a window of its own, so this call
  // must skip it together with its label. Only the later call with the dialog as root changes
  // them.
  LocalizeForm(&window);
  EXPECT_EQ(S(dialog->windowTitle()), "dialog");
  EXPECT_EQ(S(label->text()), "design");
  LocalizeForm(dialog);
  EXPECT_EQ(S(dialog->windowTitle()), "Some details you could not live without!");
  EXPECT_EQ(S(label->text()), "Gene machines!");
}

}  // namespace
