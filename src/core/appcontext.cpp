/*
 * Creates the incremental engine on first request and lets the host run pending events at most
 * once per EventIntervalMs.
 */
#include "core/appcontext.h"

#include "core/fastengine.h"

namespace qel {

TAppContext::TAppContext(THost& host) : Host(host), Msgs(MainWindowMessages()) {}

TAppContext::~TAppContext() = default;

TFastEngine& TAppContext::FastEngine() {
  if (!fFastEngine) fFastEngine = std::make_unique<TFastEngine>(*this);
  return *fFastEngine;
}

[[gnu::cold, gnu::noinline]] void TAppContext::LetEventsRunNow() {
  if (EventIntervalMs > 0) {
    std::int64_t now = Host.NowMs();
    // With 15 ms, a call 10 ms after the last run returns at once.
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
