/*
 * Builds a fixed-size modal dialog whose labels are made once in the constructor, while the
 * scrolling text box stays empty until the dialog is shown. Each show event applies the window
 * texts, then refills the box from AboutLines, which assembles its list from the constants at the
 * top. The name and version constants feed both the labels and that list, so a change there
 * reaches both places.
 */
#include "windows/about_box.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "windows/localize.h"

namespace {

constexpr const char* kProductName = "Tolvekmara";
constexpr const char* kVersion = "2.3";

// The credit, contact and licence wording is the product owner's; these lines
// hold its place until it is supplied.
constexpr const char* kCreditLines[] = {
    "Written by the Tolvekmara developers.",
    "Thanks to everyone who sent robots, bug reports and ideas.",
};
constexpr const char* kContactLines[] = {
    "Comments and bug reports are welcome through the project's home page.",
};
constexpr const char* kRightsLine = "Copyright (C) the Tolvekmara developers. All rights reserved.";
constexpr const char* kLicenceLines[] = {
    "You may use, copy and share this program and its sample robots freely.",
    "This program is provided \"as is\", without warranty of any kind, express or implied, "
    "including the warranties of merchantability and fitness for a particular purpose. In no event "
    "shall the authors be liable for any damage arising from its use.",
};

// The object name is set so the label can be found by it later. Word wrap matters because the
// dialog has a fixed width and cannot grow for a long text.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  SetTag(this, 12001);
  // The existing flags are kept and extended; only the context help button is taken out. Assigning
  // a fresh set here would drop the dialog flags the base class chose.
  setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) &
                 ~Qt::WindowContextHelpButtonHint);
  setModal(true);

  auto* title = MakeLabel(this, "lblTitle", QString::fromLatin1(kProductName));
  QFont big = title->font();
  // pointSize() is -1 when the font was given in pixels, so doubling it would be meaningless; 20
  // is used then. A 9 point font becomes 9 * 2 + 4 = 22.
  big.setPointSize(big.pointSize() > 0 ? big.pointSize() * 2 + 4 : 20);
  big.setBold(true);
  title->setFont(big);

  auto* subtitle = MakeLabel(this, "Label1", QString());
  SetTag(subtitle, 12002);
  auto* version = MakeLabel(this, "lblVersion", QStringLiteral("Version %1").arg(QString::fromLatin1(kVersion)));
  // Only the first credit line appears as a label; the text box lists them all.
  auto* credits = MakeLabel(this, "lblCredits", QString::fromLatin1(kCreditLines[0]));
  auto* comments = MakeLabel(this, "Label2", QString());
  SetTag(comments, 12006);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("Text1"));
  text_->setReadOnly(true);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  SetTag(ok, 12008);
  ok->setDefault(true);
  ok->setAutoDefault(true);
  // Escape rejects a dialog, which hides it just as the button does.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(subtitle);
  layout->addWidget(version);
  layout->addWidget(credits);
  layout->addWidget(comments);
  layout->addWidget(text_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  layout->addLayout(buttons);

  setFixedSize(420, 380);
}

// Empty strings separate the blocks. With the present constants this gives 11 lines: name and
// version, two credits, one contact line, the rights line and two licence entries, with four
// blanks between the blocks. The long licence text is one entry, because adjacent literals without
// a comma join.
QStringList AboutBox::AboutLines() {
  QStringList lines;
  lines << QStringLiteral("%1 %2").arg(QString::fromLatin1(kProductName), QString::fromLatin1(kVersion));
  lines << QString();
  for (const char* line : kCreditLines) lines << QString::fromLatin1(line);
  lines << QString();
  for (const char* line : kContactLines) lines << QString::fromLatin1(line);
  lines << QString();
  lines << QString::fromLatin1(kRightsLine);
  lines << QString();
  for (const char* line : kLicenceLines) lines << QString::fromLatin1(line);
  return lines;
}

void AboutBox::showEvent(QShowEvent* event) {
  LocalizeForm(this);
  text_->clear();
  for (const QString& line : AboutLines()) text_->appendPlainText(line);
  // Appending leaves the view free to follow the end of the text, so the cursor goes back to the
  // start and reading begins at the top.
  text_->moveCursor(QTextCursor::Start);
  QDialog::showEvent(event);
}
