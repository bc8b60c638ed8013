#include "windows/status_bar.h"

#include <QLabel>
#include <cmath>
#include <cstdio>

// A number that is not negative gets a blank where the minus sign would stand: 5 becomes " 5" and
// -5 stays "-5".
std::string WindowNum(int64_t v) { return (v < 0 ? "" : " ") + std::to_string(v); }

std::string WindowNum(float v) {
  // Handled first because the C library's spelling of NaN differs between platforms.
  if (std::isnan(v)) return " NaN";
  char buf[32];
  // %g drops trailing zeros, so seven significant digits give the shortest form too.
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
  std::string s = buf;
  // Negative zero, or its rounded text, would otherwise show a minus sign.
  if (s == "-0") s = "0";
  return (s[0] == '-' ? "" : " ") + s;
}

std::array<std::string, kStatusPanels> StatusPanelTexts(const StatusLabels& l, const StatusFigures& f) {
  // 64-bit minutes: a run of many weeks must still show the right hours.
  const int64_t t = f.tottim;
  // 200000 seconds give 20 seconds and 3333 whole minutes, then 55 hours and 33 minutes: " 55h 33m
  // 20s".
  const int64_t sec = t % 60;
  const int64_t minutes = static_cast<int64_t>(std::floor(t / 60.0));
  const int64_t h = static_cast<int64_t>(std::floor(minutes / 60.0));
  const int64_t m = minutes % 60;
  return {
      l.cycles + WindowNum(f.cyc) + " ",
      l.objects + WindowNum(int64_t{f.tot}) + " ",
      l.robots + WindowNum(int64_t{f.tnv}) + " ",
      l.vegs + WindowNum(int64_t{f.tv}) + " ",
      l.born + WindowNum(int64_t{f.brn}) + " ",
      l.totCycles + WindowNum(int64_t{f.totcyc}) + " ",
      l.timeRun + WindowNum(h) + "h" + WindowNum(m) + "m" + WindowNum(sec) + "s  ",
      "Mutations " + WindowNum(f.mutFactor) + "x ",
      "Restarts " + WindowNum(int64_t{f.restartCount}) + " ",
  };
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  for (int i = 0; i < kStatusPanels; ++i) {
    auto* p = new QLabel(this);
    p->setObjectName(QStringLiteral("panel%1").arg(i + 1));
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setTextFormat(Qt::PlainText);
    // The figures never resize the window and its field: a line's height from the
    // start, and the width the bar gives, whatever the text.
    p->setMinimumHeight(p->fontMetrics().height() + 2 * p->frameWidth());
    p->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(p, 1);
    panels_[i] = p;
  }
}

void StatusBar::ShowFigures(const StatusFigures& f) {
  if (f.tot == 0) return;
  Fill(f);
}

void StatusBar::Fill(const StatusFigures& f) {
  const auto texts = StatusPanelTexts(labels_, f);
  for (int i = 0; i < kStatusPanels; ++i) {
    const QString t = QString::fromStdString(texts[i]);
    // A panel whose text has not changed is left alone, which spares a needless update on frequent
    // calls.
    if (panels_[i]->text() != t) panels_[i]->setText(t);
  }
}

QString StatusBar::PanelText(int i) const {
  // An index out of range gives an empty string.
  return i >= 0 && i < kStatusPanels ? panels_[i]->text() : QString();
}
