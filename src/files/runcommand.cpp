#include "files/runcommand.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "core/appcontext.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace qel {

namespace {

enum class TFailure { Resources, File, Path, Executable, Other };

TFailure Classify(const std::string& program, int error) {
  switch (error) {
    case ENOMEM:
    case EAGAIN:
    case EMFILE:
    case ENFILE:
    case E2BIG:
      return TFailure::Resources;
    case ENOENT: {
      // A name with a folder whose folder is missing is a path problem, not a file problem.
      const std::string folder = ExtractFilePath(program);
      if (!folder.empty() && ::access(folder.c_str(), F_OK) != 0) return TFailure::Path;
      return TFailure::File;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return TFailure::Path;
    case ENOEXEC:
    case ELIBBAD:
    case ETXTBSY:
      return TFailure::Executable;
    default:
      return TFailure::Other;
  }
}

}  // namespace

std::string StartFailureReason(const std::string& program, int error) {
  switch (Classify(program, error)) {
    case TFailure::Resources:
      return "The system is out of memory or resources.";
    case TFailure::File:
      return "The specified file was not found (check the defined Editor-Appl. in qel.ini).";
    case TFailure::Path:
      return "The specified path was not found.";
    case TFailure::Executable:
      return "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
    case TFailure::Other:
      break;
  }
  // Every failure is reported: a program that does not start without a word looks as if the
  // command had been ignored.
  return std::strerror(error);
}

bool RunCommand(TAppContext& ctx, const std::vector<std::string>& argv) {
  const std::string text = CommandLineText(argv);
  try {
    const int error = StartDetached(argv);
    if (error == 0) return true;
    // One message-table entry per reason, so a language file can word each one itself.
    const std::string program = argv.empty() ? std::string() : argv[0];
    const TFailure failure = Classify(program, error);
    const int number = failure == TFailure::File         ? 24
                       : failure == TFailure::Path       ? 25
                       : failure == TFailure::Executable ? 26
                                                         : 23;
    ctx.Host.MessageBox(TMsgDlgType::Error,
                        ctx.Msgs.Get(number) + "'" + text + "' could not be executed." + "\n\r" +
                            StartFailureReason(program, error),
                        mbOK);
  } catch (const std::exception& e) {
    ctx.Host.MessageBox(TMsgDlgType::Error, e.what(), mbOK);
  }
  return false;
}

}  // namespace qel
