// qel: the desktop program. Argument 1 names a circuit file to open, with or without its
// extension; "/log" among the first three arguments writes the event log. With
// QEL_SCREENSHOT=OUT.png in the environment the program loads the file, settles, writes a
// picture of its main window to OUT.png and exits (0 when written). With QEL_UNATTENDED set
// it runs as usual but answers its message boxes itself. Every window but a picture joins the
// registry of running windows.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/circuitwindow.h"
#include "files/filecommands.h"
#include "files/filetype.h"
#include "gui/screenshot.h"
#include "gui/uqel.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("qel");
  QApplication::setApplicationVersion("2.1.3.1");
  const char* screenshot = std::getenv("QEL_SCREENSHOT");
  const bool takePicture = screenshot && *screenshot;
  const char* unattended = std::getenv("QEL_UNATTENDED");

  qel::TFormQEL form;
  const QStringList args = QCoreApplication::arguments();
  for (qsizetype i = 1; i < args.size(); ++i) form.StartArguments.push_back(args[i].toStdString());
  if (takePicture) {
    // A picture is taken unattended: problems go to standard error, not into message boxes
    // nobody can close; and an unattended run leaves the desktop's file types alone.
    form.Host.EchoErrorsOnly = true;
  } else {
    // Scripts and tests run windows that nobody answers (QEL_UNATTENDED): boxes go to
    // standard error and take their most cautious answer, as in picture mode, and the
    // desktop's file types are left alone.
    if (unattended && *unattended)
      form.Host.EchoErrorsOnly = true;
    else
      qel::RegisterFileType(form.Ctx, form.Window.Files->Executable);
    form.StartInstanceRegistry();
  }
  form.show();  // the first showing reads the command line
  if (takePicture) {
    const bool written = qel::SaveWindowPicture(form, QString::fromLocal8Bit(screenshot));
    if (!written) std::fprintf(stderr, "qel: cannot write %s\n", screenshot);
    form.Window.Circuit->Modified = false;  // nothing was edited: no question on closing
    return written ? 0 : 1;
  }
  return QApplication::exec();
}
