#pragma once
// TCircuitWindow: the window around the shown circuit, without a screen — its circuit area,
// the circuit, the input words and the clock, wired together. The desktop program's main
// window builds on it; the command-line tool and the tests use it as it is.

#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/inputwords.h"
#include "core/windowhooks.h"
#include "editor/guidevicelst.h"
#include "platform/control.h"

namespace qel {

class TAppContext;
class TFileCommands;

class TCircuitWindow : public TWindowHooks {
 public:
  explicit TCircuitWindow(TAppContext& ctx);
  ~TCircuitWindow() override;

  void StopClock() override { Clock->Stop(); }
  bool ClockActive() const override { return Clock->TimerOn() || Clock->ButtonDown; }
  TInputWords* InputWords() override { return Inputs.get(); }
  void RestoreClock(int clockSpeed) override { Clock->RestoreFromFile(clockSpeed); }
  int CanvasWidth() const override { return Area.Width; }
  int CanvasHeight() const override { return Area.Height; }
  void FileLoaded(const std::string& fileName) override;
  void FileSaved(const std::string& fileName) override;
  void SaveAs() override;
  void UpdateCaption() override;
  // The caption shows the modified mark.
  void ModifiedChanged() override { UpdateCaption(); }
  void SetUndoEnabled(bool enabled) override { UndoEnabled = enabled; }
  void SetPasteEnabled(bool enabled) override { PasteEnabled = enabled; }
  void SetDialogOpen(bool open) override { DialogOpen = open; }
  // A click on a clamp panel or the tool bar: the current element becomes the previous one.
  void ForgetCurrentElement() override;
  void ScrollToEdge(bool right) override;
  // A double-click on a macro element: its file opens in a new window, through the file
  // commands (which find the file of the inner circuit).
  void OpenInNewWindow(const std::string& fileName) override;

  // The circuit area got a new size (the window was resized): the layout and the scroll
  // range follow.
  void SetCanvasSize(int width, int height);

  // The recent-file list, newest first, four entries at most; a file listed already swaps
  // places with the first entry.
  void AddRecentFile(const std::string& fileName);

  TAppContext& Ctx;
  // The circuit area (the scroll box the board lies in).
  TControl Area;
  std::unique_ptr<TGUIDeviceLst> Circuit;
  std::unique_ptr<TInputWords> Inputs;
  std::unique_ptr<TClock> Clock;
  // The File menu, the caption and the close query.
  std::unique_ptr<TFileCommands> Files;
  std::vector<std::string> RecentFiles;
  bool UndoEnabled = false;
  bool PasteEnabled = false;
  bool DialogOpen = false;
};

}  // namespace qel
