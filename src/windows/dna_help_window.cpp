/*
 * Holds the robot's DNA guide as a table and turns it into the text of a modeless dialog. Sections
 * keeps the table; HelpLines lays it out as tabbed lines, which feed both the help box and
 * HelpText, while EntryWords reads the table directly. A new word or section therefore needs
 * adding only in the table. ShowFor keeps one window between calls: closing it merely hides it,
 * and another is made only after it has been destroyed.
 */
#include "windows/dna_help_window.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <vector>

namespace {

// One command or cell of the guide. The strings are literals, so the bare pointers stay valid for
// the whole run; text built at run time would need storage of its own.
struct Entry {
  const char* word;
  // Needs at least one string, because HelpLines calls front() on it without a test. A further
  // string becomes a continuation line under the first.
  std::vector<const char*> lines;  // the first goes on the entry's own line
  // Null, the default when an entry leaves it out, means that no Syntax line is printed; an empty
  // string would still print one.
  const char* syntax = nullptr;    // an example, in parentheses
};

// A block of the guide. Either part may be empty, as the loops over it then add nothing: the
// opening and closing sections have an intro but no entries.
struct Section {
  std::vector<const char*> intro;
  std::vector<Entry> entries;
};

// The order here is the order on screen and in EntryWords. The table is built on the first call
// and lives until the program ends, so callers may hold the reference and the pointers inside it.
const std::vector<Section>& Sections() {
  static const std::vector<Section> sections = {
      {{"This is a brief listing of all the DNA commands, told from my point of view: I am a robot.",
        "My DNA is made of genes: cond, some conditions, start, some actions, stop."},
       {}},
      {{"Mathematical operators. I can use these only in the action step, after start."},
       {{"add", {"I take the top two numbers of the stack and put back their sum."}, "(15 25 add) will add 15 to 25 and leave 40 on the stack"},
        {"sub", {"I take the top two numbers and put back the first less the second."}, "(25 15 sub) will leave 10 on the stack"},
        {"mult", {"I take the top two numbers and put back their product."}, "(4 5 mult) will leave 20 on the stack"},
        {"div", {"I take the top two numbers and put back the first divided by the second.", "Dividing by zero leaves zero."}, "(20 5 div) will leave 4 on the stack"},
        {"rnd", {"I take the top number and put back a random number from 0 up to it."}, "(10 rnd) will leave a number from 0 to 10 on the stack"},
        {"inc", {"I add one to the memory cell whose number is on top of the stack."}, "(.up inc) will add 1 to the up cell"},
        {"dec", {"I take one from the memory cell whose number is on top of the stack."}, "(.up dec) will take 1 from the up cell"},
        {"store", {"I take a cell number and a value and write the value into that cell.", "Every store costs me a little energy."}, "(10 .up store) will put 10 into the up cell"},
        {"angle", {"I take an x and a y and put back the aim that points at them."}, "(100 200 angle .setaim store) will turn me towards 100, 200"}}},
      {{"Boolean comparisons. I use these in the condition step, between cond and start."},
       {{"=", {"True when the two top numbers are equal."}, "(*.eye5 0 =) is true when I see nothing"},
        {"%=", {"True when the numbers are almost equal: plus or minus 10%."}},
        {"!=", {"True when the two numbers differ."}},
        {"!%=", {"True when the numbers are not almost equal: further apart than plus or minus 10%."}},
        {">", {"True when the first number is greater than the second."}, "(*.nrg 1000 >) is true when I have more than 1000 energy"},
        {"<", {"True when the first number is less than the second."}}}},
      {{"System variables. I write a cell's name with a dot in front (.up) to mean its number,",
        "and with a star and a dot (*.up) to read its value. Many cells are read-only:",
        "I can read them but my writes are forgotten. The names are also in the sysvar names file."},
       {{"up", {"Thrust me forward by the value stored here."}, "(10 .up store) will push me forward"},
        {"dn", {"Thrust me backward."}},
        {"sx", {"Thrust me to my left."}},
        {"dx", {"Thrust me to my right."}},
        {"aimsx", {"Turn me to the left by the value stored here."}},
        {"aimdx", {"Turn me to the right by the value stored here."}},
        {"setaim", {"Turn me to face exactly this aim."}},
        {"shoot", {"Fire a shot. -1 takes energy, -2 gives energy, -3 is venom, -4 is waste,",
                   "-5 is body, -6 takes body; a positive value writes that memory cell of the robot I hit."}},
        {"shootval", {"The strength of my shot, or the value written by a memory shot."}},
        {"backshot", {"Fire my shot backwards when set."}},
        {"ploc", {"The memory cell my poison upsets in the robot it reaches."}},
        {"vloc", {"The memory cell my venom changes in the robot it reaches."}},
        {"venval", {"The value my venom writes there."}},
        {"robage", {"My age in cycles."}},
        {"mass", {"My mass."}},
        {"maxvel", {"The fastest I may move."}},
        {"aim", {"Where I am facing."}},
        {"eye1", {"My eyes, eye1 to eye9: the nearer a robot, the bigger the number.", "eye5 looks straight ahead."}},
        {"vel", {"My speed."}},
        {"pain", {"How much energy I lost last cycle."}},
        {"pleas", {"How much energy I gained last cycle."}},
        {"hitup", {"Set when I am touched from the front; hitdn, hitsx and hitdx for the other sides."}},
        {"shup", {"Set when a shot hits my front; shdn, shsx and shdx for the other sides."}},
        {"edge", {"Set when I touch the edge of the field."}},
        {"fixed", {"Set when I am fixed in place."}},
        {"fixpos", {"Store a value other than 0 to fix me in place, 0 to free me."}},
        {"depth", {"How deep I am in the field."}},
        {"daytime", {"1 by day, 0 by night."}},
        {"ypos", {"My position from top to bottom."}},
        {"xpos", {"My position from left to right."}},
        {"nrg", {"My energy."}},
        {"body", {"My body, the energy I keep in store."}},
        {"strbody", {"Turn this much energy into body."}},
        {"fdbody", {"Turn this much body back into energy."}},
        {"setboy", {"A value I keep in my body for later."}},
        {"rdboy", {"The value kept by setboy."}},
        {"repro", {"Split me in two; the value is the share of energy for my child."}},
        {"mrepro", {"Like repro, but my child mutates more."}},
        {"sexrepro", {"Mate with the robot I see."}}}},
      {{"Ties. I can tie myself to the robot I see and use the tie."},
       {{"tie", {"Make a tie to the robot in eye 5; the value is its number."}, "(1 .tie store) will tie me with tie number 1"},
        {"tienum", {"The number of the tie the tie commands below work on."}},
        {"deltie", {"Cut the tie with this number."}},
        {"tiepres", {"The number of the last tie made to me."}},
        {"tieloc", {"The memory cell a tie write goes to in the robot at the other end."}},
        {"tieval", {"The value a tie write puts there."}},
        {"tieang", {"The angle of the tie."}},
        {"tielen", {"The length of the tie."}},
        {"fixang", {"Harden the tie at this angle."}},
        {"fixlen", {"Hold the tie at this length."}},
        {"stifftie", {"How stiff my ties are."}},
        {"sharenrg", {"Share my energy over the tie: the share I want to keep."}},
        {"sharewaste", {"Share my waste over the tie."}},
        {"shareshell", {"Share my shell over the tie."}},
        {"shareslime", {"Share my slime over the tie."}},
        {"multi", {"Set when I am part of a multibot."}}}},
      {{"Reference variables. They tell me about the robot I see in eye 5."},
       {{"refup", {"How often its up appears in its DNA; refdn, refsx and refdx likewise."}},
        {"refdn", {"Its dn count."}},
        {"refsx", {"Its sx count."}},
        {"refdx", {"Its dx count."}},
        {"refaimsx", {"Its aimsx count."}},
        {"refaimdx", {"Its aimdx count."}},
        {"refshoot", {"Its shoot count."}},
        {"refeye", {"Its eye count."}},
        {"refnrg", {"Its energy."}},
        {"refage", {"Its age."}},
        {"refaim", {"Where it is facing."}},
        {"reftie", {"Its tie count."}},
        {"refpoison", {"Its poison."}},
        {"refvenom", {"Its venom."}},
        {"reffixed", {"Set when it is fixed in place."}},
        {"refkills", {"How many robots it has killed."}}}},
      {{"Personal variables. The same counts about myself, to compare with the robot I see."},
       {{"myup", {"myup, mydn, mysx, mydx, myaimsx, myaimdx, myshoot, myeye, myties, mypoison", "and myvenom: my own counts and stores."}},
        {"kills", {"How many robots I have killed."}}}},
      {{"Communication."},
       {{"out1", {"A value I show to the robots that see me."}},
        {"out2", {"A second such value."}},
        {"in1", {"The out1 of the robot I see."}},
        {"in2", {"The out2 of the robot I see."}},
        {"memloc", {"The memory cell I want to read in the robot I see."}},
        {"memval", {"The value found there."}},
        {"tmemloc", {"The memory cell I want to read in the robot at the other end of my tie."}},
        {"tmemval", {"The value found there."}}}},
      {{"Combat and waste."},
       {{"mkslime", {"Turn this much energy into slime, which makes ties slip off me."}},
        {"mkshell", {"Turn this much energy into shell, which stops shots."}},
        {"slime", {"My slime."}},
        {"shell", {"My shell."}},
        {"strvenom", {"Turn this much energy into venom."}},
        {"strpoison", {"Turn this much energy into poison."}},
        {"venom", {"My venom."}},
        {"poison", {"My poison."}},
        {"waste", {"My waste."}},
        {"pwaste", {"My lasting waste, which I cannot get rid of."}},
        {"sun", {"Set when I face the sun."}}}},
      {{"Tie reference variables. They tell me about the robot at the other end of a tie."},
       {{"readtie", {"The number of the tie I read through."}},
        {"trefup", {"trefup to trefaim: the same as the ref cells, for the robot on the tie."}},
        {"trefbody", {"Its body."}}}},
      {{"That is all I know about myself.", "Now go and write some DNA for me!"}, {}},
  };
  return sections;
}

}  // namespace

// Builds the guide anew from the table on each call. For store it gives an empty line, then the
// word, five dashes and the first text on one line, then the second text behind two tabs, then the
// Syntax line: four lines in all. For %=, which has one text and no example, it gives two.
QStringList DnaHelpWindow::HelpLines() {
  const QString tab = QStringLiteral("\t");
  QStringList out;
  // The name and version are spelled out here and again in kTitle, so a change has to be made in
  // both places.
  out << QStringLiteral("\t\t\t\tTolvekmara V2.32beta DNA");
  for (const Section& s : Sections()) {
    out << QString();
    for (const char* line : s.intro) out << tab + QString::fromUtf8(line);
    for (const Entry& e : s.entries) {
      out << QString();
      out << QString::fromUtf8(e.word) + tab + QStringLiteral("-----") + tab + QString::fromUtf8(e.lines.front());
      // Starts at 1 since the first text is already on the word's line. Two tabs put the rest
      // under that text, as long as the word is shorter than one tab stop.
      for (size_t i = 1; i < e.lines.size(); ++i) out << tab + tab + QString::fromUtf8(e.lines[i]);
      if (e.syntax) out << tab + QStringLiteral("Syntax.") + tab + QString::fromUtf8(e.syntax);
    }
  }
  return out;
}

// The last line gets its line end too, so the text has as many CR LF pairs as HelpLines has
// strings. The help box does not use this form, since appendPlainText starts a paragraph for each
// line itself.
QString DnaHelpWindow::HelpText() {
  QString text;
  for (const QString& line : HelpLines()) text += line + QStringLiteral("\r\n");
  return text;
}

// Gives only the words that head an entry. Names merely mentioned in an entry's text are left out:
// myup is in the list, while mydn, which stands in the text of myup, is not.
QStringList DnaHelpWindow::EntryWords() {
  QStringList words;
  for (const Section& s : Sections())
    for (const Entry& e : s.entries) words << QString::fromUtf8(e.word);
  return words;
}

DnaHelpWindow::DnaHelpWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("DnaHelpWindow"));
  setWindowTitle(QString::fromUtf8(kTitle));
  // The window is opened with show(), so the rest of the program stays usable while the guide is
  // read.
  setModal(false);

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("Icon"));
  icon->setFixedSize(36, 36);
  // windowIcon() gives the application's icon when the window has none of its own. It is read once
  // here, so an icon set later does not appear.
  icon->setPixmap(windowIcon().pixmap(32, 32));
  title_ = new QLabel(QString::fromUtf8(kTitle), this);
  title_->setObjectName(QStringLiteral("TitleLabel"));
  top->addWidget(icon);
  top->addWidget(title_, 1);
  layout->addLayout(top);

  helpBox_ = new QPlainTextEdit(this);
  helpBox_->setObjectName(QStringLiteral("HelpBox"));
  helpBox_->setReadOnly(true);
  helpBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  helpBox_->setMinimumSize(665, 389);
  helpBox_->clear();
  for (const QString& line : HelpLines()) helpBox_->appendPlainText(line);
  // Filling the box can leave it scrolled away from the start; moving the cursor there scrolls the
  // view back, so that the guide opens at its heading.
  helpBox_->moveCursor(QTextCursor::Start);
  layout->addWidget(helpBox_);

  auto* rule = new QFrame(this);
  rule->setObjectName(QStringLiteral("Rule"));
  rule->setFrameShape(QFrame::HLine);
  rule->setStyleSheet(QStringLiteral("color: #808080;"));
  layout->addWidget(rule);

  ok_ = new QPushButton(QStringLiteral("Enough Already!!"), this);
  ok_->setObjectName(QStringLiteral("OkButton"));
  QFont bold = ok_->font();
  bold.setBold(true);
  bold.setPointSizeF(8.25);
  ok_->setFont(bold);
  ok_->setDefault(true);
  ok_->setAutoDefault(true);
  // accept() hides the dialog without deleting it, so the next ShowFor shows the same window, with
  // the text scrolled to where the reader left it.
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok_, 0, Qt::AlignRight);
  // Esc closes a dialog through reject(), Enter through the default button.
}

// The parent counts only when a window is made: while one exists, the parent of a later call is
// ignored. The window belongs to its parent and is deleted with it, so the returned pointer must
// not be used beyond the parent's life. With a null parent nothing here deletes the window.
DnaHelpWindow* DnaHelpWindow::ShowFor(QWidget* parent) {
  // QPointer becomes null by itself when the window is destroyed, for example along with its
  // parent, so the test below then makes a new window. A plain static pointer would be left
  // dangling.
  static QPointer<DnaHelpWindow> instance;
  if (!instance) instance = new DnaHelpWindow(parent);
  instance->show();
  // For a window that is already open show() changes nothing; these two calls bring it out from
  // behind the others and ask for the keyboard focus.
  instance->raise();
  instance->activateWindow();
  return instance;
}
