#pragma once
// THost: every user-interface service the core asks for. The core never shows anything itself;
// the desktop program implements this with its toolkit, the command-line tool prints, and
// tests script it (TScriptedHost).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qel {

class TControl;

enum class TMsgDlgType { Information, Warning, Error, Confirmation };

// Button set of a message box, as a bit mask.
enum TMsgDlgButton : unsigned { mbOK = 1, mbYes = 2, mbNo = 4, mbCancel = 8 };
constexpr unsigned mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr unsigned mbYesNo = mbYes | mbNo;
constexpr unsigned mbOKCancel = mbOK | mbCancel;

enum class TModalResult { None, Ok, Cancel, Yes, No };

struct TFileDialogSpec {
  std::string Title;
  std::string Filter;  // "Text *.qel|*.qel|All Files *.*|*.*"
  std::string DefaultExt;
  std::string InitialDir;
  std::string FileName;       // in: proposed name; out: chosen file
  bool ShowReadOnly = false;  // offer the "open read-only" box
  bool ReadOnly = false;      // out: the box was ticked
  bool OverwritePrompt = false;
};

// A repeating timer delivered on the user-interface thread.
class THostTimer {
 public:
  virtual ~THostTimer() = default;
  virtual void SetInterval(int ms) = 0;
  virtual int Interval() const = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
};

constexpr int StatusFieldCount = 5;

class THost {
 public:
  virtual ~THost() = default;

  // The five fields of the main window's status bar.
  virtual void SetStatusField(int index, const std::string& text) = 0;
  virtual std::string StatusField(int index) const = 0;
  // Repaint the status bar now, even inside a long computation.
  virtual void RepaintStatusBar() {}

  virtual TModalResult MessageBox(TMsgDlgType type, const std::string& text, unsigned buttons) = 0;
  // A one-line text input dialog; false when cancelled. `value` holds the default on entry.
  virtual bool InputQuery(const std::string& caption, const std::string& prompt,
                          std::string& value) = 0;
  virtual bool OpenFileDialog(TFileDialogSpec& spec) = 0;
  virtual bool SaveFileDialog(TFileDialogSpec& spec) = 0;
  virtual bool BrowseFolder(const std::string& title, std::string& folder) = 0;

  virtual void SetBusyCursor(bool busy) = 0;
  // Let pending user-interface events run (called often from long computations; the caller
  // throttles).
  virtual void ProcessEvents() = 0;
  // Run `job` later from the event loop, on the user-interface thread.
  virtual void PostJob(std::function<void()> job) = 0;
  virtual std::unique_ptr<THostTimer> CreateTimer(std::function<void()> onTick) = 0;
  // Milliseconds of a monotonic clock.
  virtual std::int64_t NowMs() const = 0;

  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() const = 0;
  virtual void ShowHelp(const std::string& page) = 0;
  // The control (or everything, for null) needs repainting.
  virtual void Invalidate(TControl* control) = 0;
};

}  // namespace qel
