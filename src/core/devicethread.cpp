/*
 * Runs one job step at a time through the event loop, re-posting it until no settle is running, no
 * connection redraw is in progress and no special element is busy. The job then goes to RunJob.
 * Resume posts only from the suspended state, so at most one step is queued. Each step holds a
 * weak reference, so it does nothing once this object is gone.
 */
#include "core/devicethread.h"

#include "core/appcontext.h"
#include "core/devicelst.h"
#include "core/specialelement.h"
#include "core/windowhooks.h"

namespace qel {

TDeviceThread::TDeviceThread(TAppContext& ctx, TDeviceLst& shown, TWindowHooks& hooks)
    : fCtx(ctx), fShown(shown), fHooks(hooks) {}

void TDeviceThread::Submit(TPendingJob job) {
  PendingJob = job;
  Resume();
}

void TDeviceThread::Resume() {
  if (!fSuspended) return;  // a step is already on its way
  fSuspended = false;
  PostStep();
}

void TDeviceThread::PostStep() {
  std::weak_ptr<TDeviceThread*> self = fSelf;
  fCtx.Host.PostJob([self] {
    if (auto alive = self.lock()) (*alive)->Step();
  });
}

bool TDeviceThread::AnyElementBusy() const {
  for (TCustomDevice* d : fShown.Items())
    if (TMAKRO* m = d->AsMakro(); m && m->IsGeber() && static_cast<TSpecialElement*>(m)->Busy)
      return true;
  return false;
}

void TDeviceThread::Step() {
  fShown.fJustClearing = true;
  fCtx.LetEventsRunNow();
  if (fHooks.ClockActive()) {
    fHooks.StopClock();
    fShown.fJustClearing = true;
    fCtx.LetEventsRunNow();
  }
  // fJustClearing is reset before the job runs, so the job finds a usable circuit.
  if (PendingJob != pjNone && !fCtx.fRunning && fShown.DrawDepth == 0 && !AnyElementBusy()) {
    fShown.fJustClearing = false;
    TPendingJob job = PendingJob;
    PendingJob = pjNone;
    if (RunJob) RunJob(job);
    fSuspended = true;
    if (PendingJob != pjNone) {  // the job submitted another one
      fSuspended = false;
      PostStep();
    }
    return;
  }
  if (PendingJob == pjNone) {
    // Nothing to do (the job was taken back): leave the circuit usable again.
    fShown.fJustClearing = false;
    fSuspended = true;
    return;
  }
  fShown.fJustClearing = true;
  PostStep();
}

}  // namespace qel
