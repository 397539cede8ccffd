/*
 * Turns the desktop program's arguments into a start-up action. A case-insensitive match of the
 * log switch among the first three arguments turns on the log file in the writable folder.
 * Argument 1, unless it is empty or a switch, is then resolved to a file and loaded at once
 * through the file commands, or reported as missing in status field 0.
 */
#include "commands/commandline.h"

#include <filesystem>
#include <system_error>

#include "commands/circuitwindow.h"
#include "commands/filecommands.h"
#include "core/appcontext.h"
#include "files/recentfiles.h"
#include "platform/fileio.h"
#include "platform/paths.h"

namespace qel {

namespace {

bool Exists(const std::string& path) {
  std::error_code ec;
  // An empty path counts as missing, and a filesystem error also gives false, because the error
  // code is taken rather than thrown.
  return !path.empty() && std::filesystem::exists(path, ec);
}

}  // namespace

bool IsCommandLineSwitch(const std::string& arg) {
  return !arg.empty() && arg[0] == '/' && arg.find('/', 1) == std::string::npos && !Exists(arg);
}

std::string CommandLineFile(const std::string& arg, const std::string& extension) {
  if (arg.empty()) return "";
  if (IsRegularFile(arg)) return arg;
  const std::string name = ExtractFileName(arg);
  // The stem differs from the name only when the name has an extension. So "adder" also tries
  // "adder." plus the extension, while "adder.old" is not extended.
  const bool hasExtension = ExtractFileStem(name) != name;
  if (!hasExtension && IsRegularFile(arg + "." + extension)) return arg + "." + extension;
  // A folder or the like: the load says why it cannot be read.
  return Exists(arg) ? arg : "";
}

void ApplyCommandLine(TFileCommands& files, const std::vector<std::string>& args) {
  if (args.empty()) return;
  TAppContext& ctx = files.Window().Ctx;
  // The loop stops at the first match, so a second log switch among the first three arguments
  // changes nothing.
  for (std::size_t i = 0; i < args.size() && i < 3; ++i)
    if (SameTextIgnoringCase(args[i], ctx.Consts.LogSwitch)) {
      ctx.EnableLog(WritableFolder() + ctx.Consts.Product + ".log");
      break;
    }
  const std::string& arg = args[0];
  // A switch in argument 1 means no file is loaded, even when the log switch was applied above.
  if (arg.empty() || IsCommandLineSwitch(arg)) return;
  const std::string file = CommandLineFile(arg, ctx.Consts.FileExtension);
  if (file.empty()) {
    ctx.Host.SetStatusField(0, ExtractFileName(arg) + ctx.Msgs.Get(3));
    return;
  }
  files.LoadNow(file);
}

}  // namespace qel
