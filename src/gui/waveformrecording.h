#pragma once
// TWaveformRecording: the desktop program's "Record waveform..." (View menu). While its entry
// is ticked, every settle of the shown circuit goes to a VCD file (core/vcdrecorder.h), all
// levels, one step per settle; the status bar says "recording". Unticking, clearing the
// circuit (New, Open) or a failed write ends it, the last with a message.
//
// It is the context's settle observer for the life of the window: besides forwarding to the
// recorder, it repaints the canvas when the red frames of a timeout (editor/oscillationmarks.h)
// appear or go, which costs one test per settle.

#include <QObject>

#include "core/appcontext.h"
#include "core/vcdrecorder.h"

class QAction;
class QLabel;

namespace qel {

class TFormQEL;

class TWaveformRecording : public QObject, public TSettleObserver {
 public:
  explicit TWaveformRecording(TFormQEL& form);
  ~TWaveformRecording() override;

  QAction* Action() const { return fAction; }
  bool Recording() const { return fRecorder.Recording(); }

  void PassDone(TDeviceLst& k, int n, bool show) noexcept override;
  void SettleDone(TDeviceLst& k, int n, bool show) noexcept override;

 private:
  void Toggle(bool on);
  void Start();
  void ShowState();

  TFormQEL& fForm;
  TVcdRecorder fRecorder;
  QAction* fAction = nullptr;
  QLabel* fLabel = nullptr;
  // The canvas shows frames of a timeout.
  bool fMarked = false;
};

}  // namespace qel
