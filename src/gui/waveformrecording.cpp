/*
 * Wires the waveform recorder into the main window through a checkable menu action, a red
 * "recording" label in the status bar and the context's settle observer hook. Ticking the action
 * runs Start, which asks for a file name and starts the recorder; unticking stops it. ShowState
 * then brings the tick and the label back in line with the recorder. While recording, pass and
 * settle callbacks are passed on to the recorder. SettleDone also repaints the canvas of the shown
 * circuit when its timeout frames appear or vanish.
 */
#include "gui/waveformrecording.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "gui/canvaswidget.h"
#include "gui/uqel.h"
#include "platform/paths.h"

namespace qel {

TWaveformRecording::TWaveformRecording(TFormQEL& form) : fForm(form), fRecorder(form.Ctx) {
  if (QMenu* view = form.MainMenuOf("View1")) {
    view->addSeparator();
    fAction = view->addAction("Record waveform...");
  } else {
    // Without a View menu the action is parented to the form, so the form still owns it.
    fAction = new QAction("Record waveform...", &form);
  }
  fAction->setObjectName("RecordWaveform");
  fAction->setCheckable(true);
  connect(fAction, &QAction::triggered, this, [this](bool on) { Toggle(on); });
  fLabel = new QLabel("recording", form.statusBar());
  fLabel->setObjectName("RecordingField");
  fLabel->setStyleSheet("color: #c00000;");
  form.statusBar()->addPermanentWidget(fLabel);
  fLabel->hide();
  fRecorder.OnStopped = [this] { ShowState(); };
  fRecorder.OnFailed = [this](const std::string& error) {
    // Said after the settle that hit the error, not from inside it.
    fForm.Host.PostJob([this, error] {
      ShowState();
      fForm.Host.MessageBox(TMsgDlgType::Error, "\r\nRecording stopped: " + error, mbOK);
    });
  };
  // Registration replaces any observer set before.
  form.Ctx.SettleObserver = this;
}

TWaveformRecording::~TWaveformRecording() {
  // The hook is cleared only while it still points here, so an observer installed later is kept.
  if (fForm.Ctx.SettleObserver == this) fForm.Ctx.SettleObserver = nullptr;
  fRecorder.Stop();
}

void TWaveformRecording::ShowState() {
  fAction->setChecked(fRecorder.Recording());
  fLabel->setVisible(fRecorder.Recording());
}

void TWaveformRecording::Toggle(bool on) {
  if (!on) {
    // A stop that fails still leaves the recorder stopped, so the tick and the label are still
    // brought in line below.
    if (!fRecorder.Stop())
      fForm.Host.MessageBox(TMsgDlgType::Error, "\r\nRecording incomplete: " + fRecorder.Error,
                            mbOK);
    ShowState();
    return;
  }
  Start();
  // When the dialog is cancelled or the start fails, Qt has already ticked the action; ShowState
  // unticks it again.
  ShowState();
}

void TWaveformRecording::Start() {
  TGUIDeviceLst& k = *fForm.Window.Circuit;
  TFileDialogSpec spec;
  spec.Title = "Record waveform";
  spec.Filter = "Waveforms *.vcd|*.vcd|All Files *.*|*.*";
  spec.DefaultExt = "vcd";
  spec.OverwritePrompt = true;
  std::string name = k.FileName.empty() ? std::string("circuit.qel") : k.FileName;
  const std::size_t dot = name.rfind('.');
  // The extension is dropped only when the dot lies past the first character of the last path
  // part. With no slash, npos + 1 wraps to 0: "circuit.qel" gives "circuit". "/home/.hidden" keeps
  // its name, and so does "dir.x/file", whose dot lies before the slash.
  if (dot != std::string::npos && dot > name.find_last_of('/') + 1) name.erase(dot);
  spec.FileName = name + ".vcd";
  if (!fForm.Host.SaveFileDialog(spec) || spec.FileName.empty()) return;
  TVcdRecorder::TOptions options;
  options.AllLevels = true;
  // OnFailed is not wanted here: the box follows at once.
  auto failed = std::move(fRecorder.OnFailed);
  const bool started = fRecorder.Start(k, spec.FileName, options);
  fRecorder.OnFailed = std::move(failed);
  if (!started)
    fForm.Host.MessageBox(TMsgDlgType::Error, "\r\nCannot record: " + fRecorder.Error, mbOK);
}

void TWaveformRecording::PassDone(TDeviceLst& k, int n, bool show) noexcept {
  if (fRecorder.Recording()) fRecorder.PassDone(k, n, show);
}

void TWaveformRecording::SettleDone(TDeviceLst& k, int n, bool show) noexcept {
  if (fRecorder.Recording()) fRecorder.SettleDone(k, n, show);
  // Settles of other device lists never repaint.
  if (&k != fForm.Window.Circuit.get()) return;
  const bool marked = !fForm.Ctx.Oscillators.empty();
  // The previous state counts too, so the settle after the frames vanish repaints once more to
  // erase them.
  if (marked || fMarked) fForm.Canvas()->viewport()->update();
  fMarked = marked;
}

}  // namespace qel
