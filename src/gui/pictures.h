#pragma once
// The window's pictures, drawn with QPainter when the program starts: tool button pictures,
// the gate symbols of the insert and change-kind menus, the three clock states and the lamp.
// Nothing is loaded from files.

#include <QIcon>
#include <QString>

namespace qel {

// Picture numbers of the clock states.
constexpr int PictureClockIdle = 28;
constexpr int PictureClockSingleRun = 29;
constexpr int PictureClockContinuous = 30;

// A tool button or menu picture by name: "new", "open", "save", "cut", "copy", "paste",
// "insx", "delx", "insy", "dely", "ins", "load", "del", "lampoff", "lampon", "help"; or a
// gate symbol "gate0" to "gate4"; or a clock state "clock28", "clock29", "clock30". An unknown
// name gives an empty icon.
QIcon Picture(const QString& name);

}  // namespace qel
