// Small helpers shared by the settings dialog's tab files.
#pragma once
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QString>
#include <string>

#include "settings/dialog_values.h"
#include "windows/localize.h"
#include "windows/settings_dialog.h"

namespace dlg {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

// The number a box's text begins with.
inline double Num(const QLineEdit* box) { return TypedNumber(box->text().toStdString()); }
inline int16_t Short(const QLineEdit* box) { return TypedShort(box->text().toStdString()); }
inline int32_t Long(const QLineEdit* box) { return TypedLong(box->text().toStdString()); }
inline bool Ticked(const QCheckBox* b) { return b->isChecked(); }

// Setting a control acts as the user's change: its handler runs when the value differs.
inline void SetText(QLineEdit* box, const std::string& text) {
  const QString t = Q(text);
  if (box->text() != t) box->setText(t);
}
inline void SetNumber(QLineEdit* box, double v) { SetText(box, PlainNumber(v)); }
inline void SetCheck(QCheckBox* b, bool on) {
  if (b->isChecked() != on) b->setChecked(on);
}
// A value the control cannot show is shown clamped without running the handler, so
// the record keeps it until the user changes the control.
template <class Ctl>
void SetRanged(Ctl* c, int64_t v) {
  if (v < c->minimum() || v > c->maximum()) {
    const bool was = c->blockSignals(true);
    c->setValue(static_cast<int>(v < c->minimum() ? c->minimum() : c->maximum()));
    c->blockSignals(was);
    return;
  }
  if (c->value() != v) c->setValue(static_cast<int>(v));
}

template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}
inline QLineEdit* Box(const char* name, const char* text, int width = 70) {
  auto* b = Named(new QLineEdit(QString::fromLatin1(text)), name);
  b->setFixedWidth(width);
  return b;
}
inline QCheckBox* Check(const char* name, const char* caption) {
  return Named(new QCheckBox(QString::fromUtf8(caption)), name);
}
inline QPushButton* Button(const char* name, const char* caption) {
  return Named(new QPushButton(QString::fromUtf8(caption)), name);
}
inline QRadioButton* Option(const char* name, const char* caption) {
  return Named(new QRadioButton(QString::fromUtf8(caption)), name);
}
inline QGroupBox* Frame(const char* caption) { return new QGroupBox(QString::fromUtf8(caption)); }
inline QLabel* Label(const char* text) { return new QLabel(QString::fromUtf8(text)); }
// A control whose text the string table gives when the window loads (its design text
// shows until then).
template <class W>
W* Tagged(W* w, int number) {
  SetTag(w, number);
  return w;
}
inline QLabel* Label(const char* name, int number, const char* text) {
  return Tagged(Named(Label(text), name), number);
}
// A notice of several lines over the width of its frame.
inline QLabel* Notice(const char* name, int number, const char* text) {
  QLabel* l = Label(name, number, text);
  l->setWordWrap(true);
  return l;
}
inline QSlider* Slider(const char* name, int lo, int hi) {
  auto* s = Named(new QSlider(Qt::Horizontal), name);
  s->setRange(lo, hi);
  s->setSingleStep(1);
  s->setPageStep(1);
  return s;
}
// A row of a grid: a caption, a box and its arrows.
inline void BoxRow(QGridLayout* g, int row, QLabel* caption, QLineEdit* box, UpDown* arrows = nullptr,
                   QLabel* after = nullptr) {
  g->addWidget(caption, row, 0);
  g->addWidget(box, row, 1);
  if (arrows) g->addWidget(arrows, row, 2);
  if (after) g->addWidget(after, row, 3);
}
inline void BoxRow(QGridLayout* g, int row, const char* caption, QLineEdit* box, UpDown* arrows = nullptr,
                   const char* after = nullptr) {
  BoxRow(g, row, Label(caption), box, arrows, after ? Label(after) : nullptr);
}

}  // namespace dlg
