#pragma once
// TGUIDeviceLst: the circuit shown in the window. It wraps the plain circuit with what the
// editor keeps about it: the current element, the modified mark and the worker that runs the
// deferred jobs.

#include "core/devicelst.h"
#include "core/devicethread.h"
#include "core/windowhooks.h"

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

  bool Modified = false;
  TCustomDevice* Current = nullptr;
  TCustomDevice* Previous = nullptr;
  TDeviceThread Worker;
};

}  // namespace qel
