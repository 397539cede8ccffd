#pragma once
// Pictures of a window for scripts and checks: the window is laid out, its pending events and
// repaints run, and what it shows is written to a PNG file.

#include <QString>

class QWidget;

namespace qel {

// Lets pending events run for about `settleMs` milliseconds, then renders `window` (with every
// child widget) into `file`. Returns false when the picture could not be written.
bool SaveWindowPicture(QWidget& window, const QString& file, int settleMs = 300);

}  // namespace qel
