#pragma once
// TDeviceThread: runs the jobs that must not happen under a running settle — deleting the
// selection, clearing the circuit, loading a file — once the settle has unwound.
//
// There is no real thread: the job step is posted to the event loop and re-posted until it
// could run (no settle running, no connection redraw in progress, no special element busy).
// While a job waits, the circuit's fJustClearing stays set, so a running settle stops at its
// next test.

#include <cstdint>
#include <functional>
#include <memory>

namespace qel {

class TAppContext;
class TDeviceLst;
class TWindowHooks;

enum TPendingJob : std::uint8_t { pjNone = 0, pjDelete = 1, pjClear = 2, pjLoad = 3 };

class TDeviceThread {
 public:
  TDeviceThread(TAppContext& ctx, TDeviceLst& shown, TWindowHooks& hooks);

  // Sets the pending job (a newer one replaces a waiting one) and wakes the worker.
  void Submit(TPendingJob job);
  // One job step; public for the event loop and for tests.
  void Step();
  bool Suspended() const { return fSuspended; }

  TPendingJob PendingJob = pjNone;
  // Carries out a job (delete, clear, load) on the user-interface thread.
  std::function<void(TPendingJob)> RunJob;

 private:
  void Resume();
  void PostStep();
  bool AnyElementBusy() const;

  TAppContext& fCtx;
  TDeviceLst& fShown;
  TWindowHooks& fHooks;
  bool fSuspended = true;
  // Posted steps hold a weak reference, so a step posted before the circuit went away does
  // nothing.
  std::shared_ptr<TDeviceThread*> fSelf = std::make_shared<TDeviceThread*>(this);
};

}  // namespace qel
