// Where the program's own windows open and how they stack: every tool window opens
// inside the field, so none covers the menus or the toolbar, and a modal window
// stands above every other window of the program.
#pragma once
#include <QRect>

class QWidget;

enum class FieldCorner { TopLeft, TopRight, BottomLeft, BottomRight };

// The field's area on the screen, in global pixels.
QRect FieldArea(const QWidget& field);
// The window's frame at a corner of the field, offset by (dx, dy) inward, kept inside
// the field as far as it fits (its top-left corner first).
void PlaceInField(QWidget& window, const QWidget& field, FieldCorner corner, int dx = 0, int dy = 0);
// PlaceInField on the window's first showing only; later the user's place stands.
void PlaceInFieldOnce(QWidget& window, const QWidget& field, FieldCorner corner, int dx = 0, int dy = 0);
// From now on, while a modal window shows, the windows that keep themselves above the
// others (consoles, robot data, gene activity, contest and graph windows) leave that
// layer, so the modal window is above every other window of the program.
void InstallModalStacking();
// The window, modal or not, stands above the tool windows whenever it shows, as a
// modal window does (the settings dialog, also in its modeless showing).
void StandAboveToolWindows(QWidget& window);
// The window keeps itself above the others now.
bool KeptOnTop(const QWidget& window);
