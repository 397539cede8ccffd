/*
 * Keeps one process-wide language, chosen by a leading --language NAME option, and hands its texts
 * to each run's context; without the option the default-constructed language stays in use.
 */
#include "clilanguage.h"

#include <cstring>
#include <string>

#include "core/appcontext.h"
#include "editor/language.h"
#include "platform/paths.h"

namespace qel {

namespace {
TLanguage& CliLanguage() {
  static TLanguage language;
  return language;
}
}  // namespace

bool TakeLanguageOption(int& argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--language") != 0) return true;
  // An empty NAME counts as missing.
  if (argc < 3 || argv[2][0] == '\0') return false;
  CliLanguage() = TLanguage::Named(argv[2], ProgramFolder());
  for (int i = 3; i <= argc; ++i) argv[i - 2] = argv[i];  // argv[argc] is the null pointer
  argc -= 2;
  return true;
}

void ApplyCliLanguage(TAppContext& ctx) { LoadMainWindowTexts(CliLanguage(), ctx); }

}  // namespace qel
