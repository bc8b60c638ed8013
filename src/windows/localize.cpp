/*
 * Replaces the text numbers placed on a window's controls with the texts that FindText returns for
 * them. LocalizeForm sets the title and then walks the widget tree, and LocalizeControl picks the
 * treatment by the kind of control. Numbers come from the tag property, from tab data or a header
 * role, or from a caption or tooltip that is itself a number. Where there is no number or no text
 * for it, the control keeps what it shows.
 */
#include "windows/localize.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QVariant>
#include <QWidget>
#include <optional>

#include "common/string_table.h"

namespace {

// A whole number, blanks around it allowed; anything else is no number.
std::optional<int> AsNumber(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return n;
}

// A property that was never set arrives as an invalid variant and counts as no number.
std::optional<int> AsNumber(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  return AsNumber(v.toString());
}

// Passes a missing number straight through, so callers need a single test for both no number and
// no text.
std::optional<QString> Text(std::optional<int> number) {
  if (!number) return std::nullopt;
  const auto text = FindText(*number);
  if (!text) return std::nullopt;
  // The length is given explicitly, so the text need not end in a zero byte.
  return QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size()));
}

std::optional<QString> TextOfTag(const QObject* o) { return Text(AsNumber(o->property(kTagProperty))); }

// Controls outside the special kinds use this stricter test: a tag or tooltip of 0 or below is
// left alone.
std::optional<int> PositiveNumber(const QString& text) {
  const auto n = AsNumber(text);
  if (n && *n > 0) return n;
  return std::nullopt;
}

// Menu items carry their number as their caption; submenus are walked too.
void LocalizeMenuItems(QWidget* menuOwner) {
  for (QAction* a : menuOwner->actions()) {
    // The text overwrites the number, so a second visit through the widget tree finds no number,
    // unless the text is one itself.
    if (const auto t = Text(AsNumber(a->text()))) a->setText(*t);
    if (QMenu* sub = a->menu()) LocalizeMenuItems(sub);
  }
}

void LocalizeTabs(QTabBar* bar) {
  for (int i = 0; i < bar->count(); ++i) {
    // Caption and tooltip have separate numbers, and either may be missing.
    if (const auto t = Text(AsNumber(bar->tabData(i)))) bar->setTabText(i, *t);
    if (const auto t = Text(AsNumber(bar->tabToolTip(i)))) bar->setTabToolTip(i, *t);
  }
}

void LocalizeToolButtons(QToolBar* bar) {
  for (QAction* a : bar->actions())
    if (const auto t = Text(AsNumber(a->toolTip()))) a->setToolTip(*t);
}

void LocalizeColumnHeaders(QAbstractItemView* view) {
  QAbstractItemModel* model = view->model();
  // A view without a model has no columns to name.
  if (!model) return;
  // The number is read from kTagRole and the text written to DisplayRole, so the two do not
  // overwrite each other.
  for (int c = 0; c < model->columnCount(); ++c)
    if (const auto t = Text(AsNumber(model->headerData(c, Qt::Horizontal, kTagRole))))
      model->setHeaderData(c, Qt::Horizontal, *t, Qt::DisplayRole);
}

// A control's caption, when its kind has one: a button's or check box's text,
// a frame's title.
std::optional<QString> Caption(const QWidget* w) {
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (const auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  return std::nullopt;
}

void SetCaption(QWidget* w, const QString& text) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(text);
}

void LocalizeOtherControl(QWidget* w) {
  // A tag counts only for controls that have a caption; a line edit, for example, can get just its
  // tooltip below. When the caption is empty, as on a button with only an icon, the text becomes
  // the tooltip instead.
  if (const auto caption = Caption(w); caption && PositiveNumber(w->property(kTagProperty).toString())) {
    if (const auto t = TextOfTag(w)) {
      if (!caption->isEmpty()) SetCaption(w, *t);
      else w->setToolTip(*t);
    }
  }
  if (const auto t = Text(PositiveNumber(w->toolTip()))) w->setToolTip(*t);
}

void LocalizeControl(QWidget* w) {
  // The first matching kind wins, so a label or a view never reaches the general case, and a
  // number in its own tooltip stays as it is.
  if (auto* label = qobject_cast<QLabel*>(w)) {
    if (const auto t = TextOfTag(label)) label->setText(*t);
  } else if (auto* menu = qobject_cast<QMenu*>(w)) {
    LocalizeMenuItems(menu);
  } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
    LocalizeMenuItems(bar);
  } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
    LocalizeTabs(tabs);
  } else if (auto* tools = qobject_cast<QToolBar*>(w)) {
    LocalizeToolButtons(tools);
  } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
    // A header view shares its table's model: the table itself does the work.
    if (!qobject_cast<QHeaderView*>(w)) LocalizeColumnHeaders(view);
  } else {
    LocalizeOtherControl(w);
  }
}

void LocalizeChildren(QWidget* parent) {
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w) continue;
    // Popup menus are windows of their own in Qt but belong to this window's menus.
    if (w->isWindow() && !qobject_cast<QMenu*>(w)) continue;
    LocalizeControl(w);
    // Goes down into every kind of control, which is how the tab bar inside a tab widget is
    // reached.
    LocalizeChildren(w);
  }
}

}  // namespace

void SetTag(QObject* object, int number) {
  if (object) object->setProperty(kTagProperty, number);
}

// Child windows other than menus are skipped, so each dialog needs its own call, made after its
// controls exist and have their tags.
void LocalizeForm(QWidget* window) {
  if (!window) return;
  if (const auto t = TextOfTag(window)) window->setWindowTitle(*t);
  LocalizeChildren(window);
}
