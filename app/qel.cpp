// qel: the desktop program. Argument 1 names a circuit file to open, with or without its
// extension; "/log" among the first three arguments writes the event log. With
// QEL_SCREENSHOT=OUT.png in the environment the program loads the file, settles, writes a
// picture of its main window to OUT.png and exits (0 when written). With QEL_UNATTENDED set
// it runs as usual but answers its message boxes itself. Every window but a picture joins the
// registry of running windows. The language switches ("/NL", "/LF" + name) and the language
// files beside the program choose the language before the window is built.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/circuitwindow.h"
#include "commands/filecommands.h"
#include "files/filetype.h"
#include "gui/screenshot.h"
#include "gui/ulangchoice.h"
#include "gui/ulanguage.h"
#include "gui/uqel.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("qel");
  QApplication::setApplicationVersion("2.1.3.1");
  const char* screenshot = std::getenv("QEL_SCREENSHOT");
  const bool takePicture = screenshot && *screenshot;
  const char* unattended = std::getenv("QEL_UNATTENDED");

  std::vector<std::string> args;
  for (const QString& arg : QCoreApplication::arguments().mid(1)) args.push_back(arg.toStdString());
  // The language is chosen before the main window exists: its product word names the window.
  qel::SetRunLanguage(qel::ChooseStartLanguage(args, takePicture || (unattended && *unattended)));
  qel::TFormQEL form;
  form.StartArguments = args;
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
    form.close();                           // closing writes the configuration, as in every run
    return written ? 0 : 1;
  }
  return QApplication::exec();
}
