#pragma once
// TWindowHooks: what the input and clock commands need from the window that shows the
// circuit. The main window implements it; tests use the defaults or a small fixture.

#include <string>

namespace qel {

class TCustomDevice;
class TInputWords;

// The context menus the canvas opens at the mouse.
enum class TPopupKind {
  ChangeKind,   // right button on a gate ("Change to:")
  Element,      // right button on a special element or single clamp, or on the empty board
  Makro,        // right button on a macro element
  OutputClamp,  // right button on the output clamp panel
  InputClamp,   // right button on the input clamp panel
};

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
  // A status table is being made: `done` of `total` settles ran. False cancels the run.
  virtual bool StatusTableProgress(int done, int total) {
    (void)done;
    (void)total;
    return true;
  }

  // What loading and saving a circuit file reads and sets on the window.
  // The window's input words (null when the window keeps none).
  virtual TInputWords* InputWords() { return nullptr; }
  // The clock menu follows the "clk" value of a loaded file.
  virtual void RestoreClock(int clockSpeed) { (void)clockSpeed; }
  // Size of the visible circuit area; pasted elements land in its middle.
  virtual int CanvasWidth() const { return 0; }
  virtual int CanvasHeight() const { return 0; }
  // A circuit file was loaded (plain load) or saved: recent files, caption, window list.
  virtual void FileLoaded(const std::string& fileName) { (void)fileName; }
  virtual void FileSaved(const std::string& fileName) { (void)fileName; }
  // The clipboard or undo file was written ("Paste" and "Undo" become possible), or a load
  // made "Undo" impossible.
  virtual void SetUndoEnabled(bool enabled) { (void)enabled; }
  virtual void SetPasteEnabled(bool enabled) { (void)enabled; }
  // The selection or the set of elements changed: enabled states of the commands may change.
  virtual void SelectionChanged() {}
  // "Save as": the read-only question of a save was answered with Yes.
  virtual void SaveAs() {}
  // A save stopped the clock; it starts again afterwards.
  virtual void RestartClock() {}
  // The circuit area is hidden during a load and shown again after it.
  virtual void SetCanvasVisible(bool visible) { (void)visible; }
  // The modified mark, the file name or the read-only mark changed: caption and file commands.
  virtual void UpdateCaption() {}
  // The modified mark changed: the caption and "Save" follow it.
  virtual void ModifiedChanged() {}
  // Open a context menu at the mouse; `subject` is the element it acts on (null: none).
  virtual void Popup(TPopupKind kind, TCustomDevice* subject) {
    (void)kind;
    (void)subject;
  }
  // A plain macro element was double-clicked: its file opens in a window of its own.
  virtual void OpenInNewWindow(const std::string& fileName) { (void)fileName; }
  // The program is the active application (mouse handlers on elements ignore events else).
  virtual bool ApplicationActive() const { return true; }
  // The status field 0 shows the current element's description (DescribeCurrent) and the
  // keyboard focus may move; the window returns the focus to itself when asked.
  virtual void FocusMainWindow() {}
};

}  // namespace qel
