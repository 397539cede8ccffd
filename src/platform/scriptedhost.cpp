/*
 * Implements the scripted host. Message boxes, queries and file dialogs are recorded and answered
 * by popping the front of their queues. Posted jobs collect in fJobs until RunPostedJobs. Each
 * TFakeTimer registers itself in the host's fTimers for its lifetime, so AdvanceTime can pick the
 * earliest due enabled timer, fire it, and run the jobs it posted before choosing the next. Now is
 * the only clock, and nothing here sleeps.
 */
#include "platform/scriptedhost.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace qel {

class TScriptedHost::TFakeTimer : public THostTimer {
 public:
  TFakeTimer(TScriptedHost& host, std::function<void()> onTick)
      : fHost(host), fOnTick(std::move(onTick)) {
    // The timer registers here and removes itself in the destructor, so fTimers holds only live
    // timers, and a timer freed inside its own tick is not visited again.
    fHost.fTimers.push_back(this);
  }
  ~TFakeTimer() override {
    auto& t = fHost.fTimers;
    t.erase(std::remove(t.begin(), t.end(), this), t.end());
  }
  void SetInterval(int ms) override {
    fInterval = ms;
    // A minimum of 1 ms keeps a zero or negative interval from firing endlessly at the same
    // instant in AdvanceTime.
    fDue = fHost.Now + std::max(ms, 1);
  }
  int Interval() const override { return fInterval; }
  void SetEnabled(bool on) override {
    // Re-enabling restarts the countdown from Now, while enabling an already enabled timer leaves
    // its due time alone.
    if (on && !fEnabled) fDue = fHost.Now + std::max(fInterval, 1);
    fEnabled = on;
  }
  bool Enabled() const override { return fEnabled; }

  TScriptedHost& fHost;
  std::function<void()> fOnTick;
  int fInterval = 1000;
  bool fEnabled = false;
  std::int64_t fDue = 0;
};

TScriptedHost::TScriptedHost() = default;
TScriptedHost::~TScriptedHost() = default;

void TScriptedHost::SetStatusField(int index, const std::string& text) {
  if (index >= 0 && index < StatusFieldCount) Status[index] = text;
}

std::string TScriptedHost::StatusField(int index) const {
  return index >= 0 && index < StatusFieldCount ? Status[index] : std::string();
}

TModalResult TScriptedHost::MessageBox(TMsgDlgType type, const std::string& text,
                                       unsigned buttons) {
  Messages.push_back({type, text, buttons});
  if (EchoMessages) {
    std::string t = text;
    while (!t.empty() && (t.front() == '\r' || t.front() == '\n')) t.erase(t.begin());
    std::fprintf(stderr, "%s\n", t.c_str());
  }
  if (!BoxAnswers.empty()) {
    TModalResult r = BoxAnswers.front();
    BoxAnswers.pop_front();
    return r;
  }
  // For example, mbYes|mbNo with no queued answer returns Yes, and mbNo alone returns Cancel.
  if (buttons & mbOK) return TModalResult::Ok;
  if (buttons & mbYes) return TModalResult::Yes;
  return TModalResult::Cancel;
}

bool TScriptedHost::InputQuery(const std::string& caption, const std::string& prompt,
                               std::string& value) {
  Queries.push_back({caption, prompt, value});
  if (InputAnswers.empty()) return false;
  auto answer = InputAnswers.front();
  InputAnswers.pop_front();
  // A queued nullopt stands for a cancelled dialog, and value is then left unchanged.
  if (!answer) return false;
  value = *answer;
  return true;
}

namespace {
bool Answer(std::deque<std::optional<std::string>>& q, std::string& out) {
  if (q.empty()) return false;
  auto a = q.front();
  q.pop_front();
  if (!a) return false;
  out = *a;
  return true;
}
}  // namespace

bool TScriptedHost::OpenFileDialog(TFileDialogSpec& spec) {
  // The spec is recorded before the answer is written into FileName, so the record shows what the
  // dialog was opened with.
  FileDialogs.push_back(spec);
  return Answer(FileAnswers, spec.FileName);
}

bool TScriptedHost::SaveFileDialog(TFileDialogSpec& spec) {
  FileDialogs.push_back(spec);
  return Answer(FileAnswers, spec.FileName);
}

bool TScriptedHost::BrowseFolder(const std::string&, std::string& folder) {
  return Answer(FolderAnswers, folder);
}

void TScriptedHost::ProcessEvents() {
  ++ProcessEventsCalls;
  if (OnProcessEvents) OnProcessEvents();
}

void TScriptedHost::PostJob(std::function<void()> job) { fJobs.push_back(std::move(job)); }

int TScriptedHost::RunPostedJobs(int limit) {
  int ran = 0;
  // Jobs posted by a running job join the back of fJobs and run in the same call, as long as limit
  // is not reached.
  while (!fJobs.empty() && ran < limit) {
    auto job = std::move(fJobs.front());
    fJobs.pop_front();
    job();
    ++ran;
  }
  return ran;
}

std::unique_ptr<THostTimer> TScriptedHost::CreateTimer(std::function<void()> onTick) {
  return std::make_unique<TFakeTimer>(*this, std::move(onTick));
}

void TScriptedHost::AdvanceTime(int ms) {
  const std::int64_t end = Now + ms;
  for (;;) {
    TFakeTimer* next = nullptr;
    std::int64_t due = std::numeric_limits<std::int64_t>::max();
    // The scan repeats on every pass because a tick may create, free or reprogram timers. With the
    // strict < comparison, ties go to the timer registered first.
    for (TFakeTimer* t : fTimers)
      if (t->fEnabled && t->fDue < due) {
        due = t->fDue;
        next = t;
      }
    if (!next || due > end) break;
    // max keeps the clock from going back after a slow tick. For example, a tick at 100 that sets
    // Now to 250 makes a 100-ms timer due at 200 fire at 250 instead.
    Now = std::max(Now, due);
    // The timer is rescheduled before its tick, so a SetInterval or SetEnabled call inside the
    // tick overrides this due time.
    next->fDue = Now + std::max(next->fInterval, 1);
    next->fOnTick();  // may free or reprogram the timer
    RunPostedJobs();
  }
  // Now reaches end even when no timer fired, but a slow tick can leave it beyond end.
  Now = std::max(Now, end);
}

}  // namespace qel
