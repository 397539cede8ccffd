#pragma once
// TQtHost: the user-interface services of the core over Qt — status bar fields, message boxes,
// input and file dialogs, the busy cursor, letting events run, posted jobs, timers, the
// clipboard, help pages and repaint requests. Built before the main window (the application
// context needs it), it is connected to the window's widgets once they exist.

#include <QLabel>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

#include "gui/helpviewer.h"
#include "platform/host.h"

class QLabel;
class QWidget;

namespace qel {

// A field of the status bar: it asks for the width it was made with, or for what its text
// measures when that is more. In a window too narrow for all fields they give way (their text
// is cut at their edge) instead of being laid over each other.
class TStatusField : public QLabel {
 public:
  TStatusField(int baseWidth, QWidget* parent) : QLabel(parent), fBase(baseWidth) {}
  // Measures the text again; the layout follows when the width asked for changed.
  void Fit();
  QSize sizeHint() const override { return {fWanted, QLabel::sizeHint().height()}; }
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

 private:
  int fBase;
  int fWanted = 0;
};

class TQtHost : public THost {
 public:
  TQtHost();
  ~TQtHost() override;

  // The five labels of the status bar and the window dialogs are centred on.
  void ConnectStatusFields(const std::array<QLabel*, StatusFieldCount>& fields);
  void SetDialogParent(QWidget* parent) { fParent = parent; }
  // Called before any modal dialog opens (the window stops its clock: a clock left running
  // behind a time-out message would bring the message back after every tick).
  std::function<void()> BeforeModal;
  // Called for every repaint request.
  std::function<void(TControl*)> OnInvalidate;
  // The folder the help pages are looked up in. A page is shown by the desktop's HTML viewer
  // when it has one, else in the program's own help window.
  QString HelpFolder;
  // Unattended runs (pictures, scripts): message boxes go to standard error and are answered
  // with their most cautious button (Cancel, else No, else OK) instead of waiting for a person.
  bool EchoErrorsOnly = false;

  void SetStatusField(int index, const std::string& text) override;
  std::string StatusField(int index) const override;
  void RepaintStatusBar() override;
  TModalResult MessageBox(TMsgDlgType type, const std::string& text, unsigned buttons) override;
  bool InputQuery(const std::string& caption, const std::string& prompt,
                  std::string& value) override;
  bool OpenFileDialog(TFileDialogSpec& spec) override;
  bool SaveFileDialog(TFileDialogSpec& spec) override;
  bool BrowseFolder(const std::string& title, std::string& folder) override;
  void SetBusyCursor(bool busy) override;
  void ProcessEvents() override;
  void PostJob(std::function<void()> job) override;
  std::unique_ptr<THostTimer> CreateTimer(std::function<void()> onTick) override;
  std::int64_t NowMs() const override;
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() const override;
  void ShowHelp(const std::string& page) override;
  void Invalidate(TControl* control) override;
  // The program's own help window, once "Help" opened it (null before).
  THelpViewer* HelpViewer() const { return fHelpViewer; }

 private:
  QPointer<THelpViewer> fHelpViewer;
  std::array<std::string, StatusFieldCount> fStatus;
  std::array<QPointer<QLabel>, StatusFieldCount> fFields;
  QPointer<QWidget> fParent;
  int fBusy = 0;
  // Each posted job holds this; the destructor clears it so that jobs still queued when the
  // host goes away do nothing.
  std::shared_ptr<bool> fAlive;
};

// A filter of the form "Text *.qel|*.qel|All Files *.*|*.*" as Qt's "Text *.qel (*.qel);;...".
QString ToQtFilter(const std::string& filter);

}  // namespace qel
