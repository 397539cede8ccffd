#pragma once
// TGUIDeviceLst: the circuit shown in the window. It wraps the plain circuit with what the
// editor keeps about it: the current element, the modified mark and the worker that runs the
// deferred jobs.

#include <string>
#include <vector>

#include "core/devicelst.h"
#include "core/devicethread.h"
#include "core/windowhooks.h"
#include "editor/linecache.h"

namespace qel {

class TGUIDeviceLst : public TDeviceLst {
 public:
  // `parent` is the window's circuit area; `hooks` is the window.
  TGUIDeviceLst(TAppContext& ctx, TControl* parent, TWindowHooks& hooks);
  ~TGUIDeviceLst() override;

  void SetModified() override { Modified = true; }
  bool IsModified() const override { return Modified; }
  void Clear() override;
  // Frees an element; the current element is forgotten first.
  void DeleteElement(TCustomDevice* device);

  // Elements other than the current one are marked selected.
  bool OthersSelected() const;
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
  // Lies on the board below every element; connections are drawn on it.
  TControl* LinePaintBox;
  // The connections of the last completed redraw, in collection order.
  TLineCache LineCache;
  TDeviceThread Worker;
};

}  // namespace qel
