// The main window's pictures, drawn in code: the toolbar buttons' icons, the day and
// night pictures, the contest picture and the program's icon.
#pragma once
#include <QIcon>
#include <QPixmap>
#include <QString>

// The icon of the toolbar button with this key (an empty icon for an unknown key).
QIcon ToolbarIcon(const QString& key);
// The light model's two pictures and the contest picture, side by side pixels high.
QPixmap DayPicture(int side);
QPixmap NightPicture(int side);
QPixmap ContestPicture(int side);
// The program's icon.
QIcon ProgramIcon();
