#include "core/appcontext.h"

namespace qel {

TAppContext::TAppContext(THost& host) : Host(host), Msgs(MainWindowMessages()) {}

[[gnu::cold, gnu::noinline]] void TAppContext::LetEventsRunNow() {
  if (EventIntervalMs > 0) {
    std::int64_t now = Host.NowMs();
    if (now - fLastEvents < EventIntervalMs) return;
    fLastEvents = now;
  }
  Host.ProcessEvents();
}

void TAppContext::EnableLog(const std::string& fileName) {
  LogEnabled = true;
  Log.SetFileName(fileName);
}

}  // namespace qel
