/*
 * Implements qel-cli info: sets up a headless context whose scripted host echoes messages, loads
 * the named file into a circuit window, and prints the plain-text form of the file info built from
 * that circuit.
 */
#include "cliinfo.h"

#include <cstdio>
#include <string>

#include "commands/circuitwindow.h"
#include "commands/commandline.h"
#include "core/appcontext.h"
#include "files/loader.h"
#include "files/ufileinfo.h"
#include "platform/paths.h"
#include "platform/scriptedhost.h"

namespace qel {

int InfoCommand(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: qel-cli info FILE\n", stderr);
    return 1;
  }
  TScriptedHost host;
  host.EchoMessages = true;
  TAppContext ctx(host);
  ctx.Headless = true;
  TCircuitWindow window(ctx);
  // An empty result means the file was not found, as the message below reports.
  const std::string file = CommandLineFile(argv[2], ctx.Consts.FileExtension);
  if (file.empty()) {
    std::fprintf(stderr, "%s not found.\n", ExtractFileName(argv[2]).c_str());
    return 2;
  }
  if (!LoadFromFile(*window.Circuit, MakeLoadInfo(file, false, false, true, false))) return 2;
  TFileInfo info;
  info.Build(*window.Circuit, window.Circuit->WindowFileName, ctx, LoginName());
  const std::string text = info.PlainText();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace qel
