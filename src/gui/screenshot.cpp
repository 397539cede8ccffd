#include "gui/screenshot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QThread>
#include <QWidget>

namespace qel {

bool SaveWindowPicture(QWidget& window, const QString& file, int settleMs) {
  QElapsedTimer t;
  t.start();
  // Settling ends by time: posted jobs, layouts and the overlays' deferred sync all run.
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  } while (t.elapsed() < settleMs);
  // grab() renders the window the way it paints, on any platform plugin, even offscreen.
  const QPixmap picture = window.grab();
  if (picture.isNull()) return false;
  return picture.toImage().save(file, "PNG");
}

}  // namespace qel
