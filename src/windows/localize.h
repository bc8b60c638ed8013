// Window texts from the string table. A window and its controls carry the number
// of their text as a tag; LocalizeForm replaces their design texts by the table's.
//
// Where a tag lives in Qt:
// - a window or a control: the dynamic property "tag" (a number or its digits);
// - a tab of a tab bar: the tab's data (QTabBar::setTabData);
// - a column header of an item view: the header data under kTagRole;
// - a menu item: its text is the number; a toolbar button: its tooltip is the number.
#pragma once
#include <Qt>

class QObject;
class QWidget;

inline constexpr char kTagProperty[] = "tag";
inline constexpr int kTagRole = Qt::UserRole + 0x100;

// Gives a window or a control its string-table number.
void SetTag(QObject* object, int number);

// Applies the string table to a window: its caption from its own tag, then each
// of its controls by kind. Every step that cannot be done (no tag, a tag that is
// no number, a number without a text) is skipped and the design text stays.
// Child windows (dialogs parented to this one) are left to localize themselves.
void LocalizeForm(QWidget* window);
