#pragma once
// TShownDeviceLst: the circuit a window shows, as far as the layers below the editor see it —
// the window's hooks, the modified and read-only marks, the file the window shows, the
// background text, the current element and the selection. The file reader and writer, the
// special elements and the status tables work on this; the editor's TGUIDeviceLst derives from
// it and adds what only the editor keeps (mouse drags, scroll position, drawn connections).

#include <string>
#include <vector>

#include "core/devicelst.h"
#include "core/windowhooks.h"

namespace qel {

class TShownDeviceLst : public TDeviceLst {
 public:
  // `parent` is the window's circuit area; `hooks` is the window.
  TShownDeviceLst(TAppContext& ctx, TControl* parent, TWindowHooks& hooks)
      : TDeviceLst(ctx, parent, true), Hooks(hooks) {}

  // The modified mark. Nothing changes while the window closes or a file is read; an empty
  // circuit is never modified.
  void SetModified(bool modified);
  void SetModified() override { SetModified(true); }
  bool IsModified() const override { return Modified; }

  // Elements other than the current one are marked selected.
  bool OthersSelected() const;
  // The current element exists or some element is marked.
  bool AnythingSelected() const;
  void UnselectAll();

  TWindowHooks& Hooks;
  bool Modified = false;
  bool ReadOnly = false;
  // The file the window shows (the circuit's FileName is what the loader last read, which for
  // a paste is the clipboard file).
  std::string WindowFileName;
  // The background text, line by line, and its position 0..8.
  std::vector<std::string> BackgroundText;
  int BackgroundTextPos = 0;
  TCustomDevice* Current = nullptr;
  TCustomDevice* Previous = nullptr;
};

// The shown circuit behind `k`, or null when `k` is a nested circuit. Only a TShownDeviceLst
// is made with the shown mark, so the mark tells which one it is.
inline TShownDeviceLst* AsShown(TDeviceLst* k) {
  return k && k->Shown ? static_cast<TShownDeviceLst*>(k) : nullptr;
}

}  // namespace qel
