/*
 * Checks the help text on the DNA language and the window that shows it. The first two tests need
 * no window: they read the static lines, text and entry words, and hold the words against
 * kCellNames. The last opens the window from the main window's menu, then checks that a second
 * request adds no second window and that Escape and Return hide it.
 */
#include "windows/dna_help_window.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/mem_cells.h"
#include "windows/main_window_fixture.h"
#include "windows/qt_app.h"

namespace {

TEST(DnaHelpWindow, TextLayout) {
  const QStringList lines = DnaHelpWindow::HelpLines();
  ASSERT_GT(lines.size(), 10);
  EXPECT_EQ(lines.front(), "\t\t\t\tTolvekmara V2.32beta DNA");
  EXPECT_TRUE(lines.contains("add\t-----\tI take the top two numbers of the stack and put back their sum."));
  EXPECT_TRUE(lines.contains("\tSyntax.\t(15 25 add) will add 15 to 25 and leave 40 on the stack"));
  const QString text = DnaHelpWindow::HelpText();
  EXPECT_TRUE(text.endsWith("\r\n"));
  // The last line ends in a break too, so there are as many breaks as lines.
  EXPECT_EQ(text.count("\r\n"), lines.size());
  // Every line is the title, empty, an intro, an entry, a continuation or an example.
  for (int i = 1; i < lines.size(); ++i) {
    const QString& l = lines[i];
    const bool ok = l.isEmpty() || l.startsWith('\t') || l.contains("\t-----\t");
    EXPECT_TRUE(ok) << l.toStdString();
  }
}

TEST(DnaHelpWindow, EntriesAreTheOperatorsComparisonsAndNamedCellsInOrder) {
  const QStringList words = DnaHelpWindow::EntryWords();
  const QStringList leading = {"add", "sub", "mult", "div", "rnd", "inc", "dec", "store", "angle",
                               "=",   "%=",  "!=",   "!%=", ">",   "<"};
  ASSERT_GT(words.size(), leading.size());
  // The first fifteen entries are fixed, nine operators and then six comparisons; whatever follows
  // must be a cell name.
  EXPECT_EQ(words.mid(0, leading.size()), leading);
  std::set<std::string> cells;
  for (const CellName& c : kCellNames) cells.insert(std::string(c.name));
  for (int i = leading.size(); i < words.size(); ++i) {
    EXPECT_TRUE(cells.count(words[i].toStdString())) << "no such cell: " << words[i].toStdString();
  }
  const QStringList sectionStarts = {"up", "tie", "refup", "myup", "out1", "mkslime", "readtie"};
  int last = -1;
  for (const QString& w : sectionStarts) {
    const int at = words.indexOf(w);
    // indexOf gives -1 for a missing word, which never exceeds last, so this catches both a lost
    // section and a wrong order.
    EXPECT_GT(at, last) << w.toStdString();
    last = at;
  }
  EXPECT_EQ(words.back(), "trefbody");
}

TEST(DnaHelpWindow, WindowShowsTheTextOnceAndClosesOnEnterAndEscape) {
  testsupport::MainWindowRig rig;
  rig.Start();
  QAction* entry = rig.mw->MenuAction("DNAexp");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isEnabled());
  entry->trigger();
  auto* help = rig.mw->findChild<DnaHelpWindow*>();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->windowTitle(), "Tolvekmara V2.32beta DNA Help");
  EXPECT_EQ(help->TitleLabel()->text(), "Tolvekmara V2.32beta DNA Help");
  EXPECT_EQ(help->OkButton()->text(), "Enough Already!!");
  // toPlainText() parts lines with a bare newline, so the lines are joined that way here instead
  // of using HelpText().
  EXPECT_EQ(help->HelpBox()->toPlainText() + "\n", DnaHelpWindow::HelpLines().join("\n") + "\n");
  EXPECT_TRUE(help->HelpBox()->isReadOnly());

  entry->trigger();
  EXPECT_EQ(rig.mw->findChildren<DnaHelpWindow*>().size(), 1);

  for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
    // The key before has hidden the window, so it is shown again for each one.
    help = DnaHelpWindow::ShowFor(rig.mw.get());
    ASSERT_TRUE(help->isVisible());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(help, &press);
    EXPECT_FALSE(help->isVisible()) << key;
  }
}

}  // namespace
