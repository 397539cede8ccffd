#pragma once
// qel-cli's --language NAME: the messages a run prints come from NAME.LGF beside qel-cli,
// found as the desktop program finds it, without ever asking. Without the option, English.

namespace qel {

class TAppContext;

// Takes "--language NAME" when it stands before the command (argv[1], argv[2]) out of the
// arguments. False when NAME is missing.
bool TakeLanguageOption(int& argc, char** argv);
// Gives a run's context the messages and constants of the language taken (if any); a missing
// file is reported once through the context's host and the run stays in English.
void ApplyCliLanguage(TAppContext& ctx);

}  // namespace qel
