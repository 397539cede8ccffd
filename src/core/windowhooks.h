#pragma once
// TWindowHooks: what the input and clock commands need from the window that shows the
// circuit. The main window implements it; tests use the defaults or a small fixture.

namespace qel {

class TWindowHooks {
 public:
  virtual ~TWindowHooks() = default;
  // Commands stop a running clock before they act.
  virtual void StopClock() {}
  // The clock timer is on or its tool button is down.
  virtual bool ClockActive() const { return false; }
  // The current element becomes the previous one and none is current.
  virtual void ForgetCurrentElement() {}
  // Scroll the circuit area fully left (false) or fully right (true).
  virtual void ScrollToEdge(bool right) { (void)right; }
  // A modal dialog of the window opens (true) or closes (false).
  virtual void SetDialogOpen(bool open) { (void)open; }
  // External clamps were added or removed: enabled states of the commands may change.
  virtual void ClampsChanged() {}
};

}  // namespace qel
