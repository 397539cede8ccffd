// qel: the desktop program. Argument 1 names a circuit file to open, with or without its
// extension. With QEL_SCREENSHOT=OUT.png in the environment the program loads the file,
// settles, writes a picture of its main window to OUT.png and exits (0 when written).

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/screenshot.h"
#include "gui/uqel.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("qel");
  QApplication::setApplicationVersion("2.1.3.1");
  const char* screenshot = std::getenv("QEL_SCREENSHOT");
  const bool takePicture = screenshot && *screenshot;

  qel::TFormQEL form;
  // "/log" among the first three arguments writes the event log beside the program.
  for (int i = 1; i < argc && i <= 3; ++i)
    if (std::string(argv[i]) == "/log")
      form.Ctx.EnableLog(qel::WritableFolder() + form.Ctx.Consts.Product + ".log");
  form.show();
  if (argc > 1 && std::string(argv[1]) != "/log") {
    if (takePicture) {
      // A picture is taken unattended: a missing file is reported on standard error, not in
      // a message box nobody can close.
      form.Host.EchoErrorsOnly = true;
    }
    form.LoadStartFile(argv[1]);
  }
  if (takePicture) {
    const bool written = qel::SaveWindowPicture(form, QString::fromLocal8Bit(screenshot));
    if (!written) std::fprintf(stderr, "qel: cannot write %s\n", screenshot);
    form.Window.Circuit->Modified = false;  // nothing was edited: no question on closing
    return written ? 0 : 1;
  }
  return QApplication::exec();
}
