#pragma once
// TDeviceLst: a circuit — an owning, ordered list of elements (the order of evaluation, of the
// file and of drawing), its board, its two clamp panels, counters, flags and header texts.
// A shown circuit (the one in the window) derives from it; a nested circuit of a macro
// element is a plain TDeviceLst whose board is never visible.

#include <cstdint>
#include <string>
#include <vector>

#include "core/customdevice.h"

namespace qel {

class TAppContext;
class TClamp;
class TClampPanel;

class TDeviceLst {
 public:
  // Creates the input panel, the output panel and the board as children of `parent` (the
  // macro element for a nested circuit). `shown` marks the circuit of the window.
  TDeviceLst(TAppContext& ctx, TControl* parent, bool shown = false);
  virtual ~TDeviceLst();
  TDeviceLst(const TDeviceLst&) = delete;
  TDeviceLst& operator=(const TDeviceLst&) = delete;

  int Count() const { return static_cast<int>(fItems.size()); }
  TCustomDevice* Item(int i) const { return fItems[static_cast<std::size_t>(i)]; }
  // The inputs of element i when it is a gate (both null otherwise), kept beside the list so
  // the passes over a big circuit read a compact array instead of every gate object.
  struct TGateInputs {
    TClamp* In0;
    TClamp* In1;
  };
  const TGateInputs& GateInputs(int i) const { return fGateInputs[static_cast<std::size_t>(i)]; }
  const std::vector<TCustomDevice*>& Items() const { return fItems; }
  int IndexOf(const TCustomDevice* device) const;

  // Appends an element (takes ownership; its parent control must be the board).
  void Add(TCustomDevice* device);
  // Unhooks the element's outputs from their readers and frees it.
  void Delete(TCustomDevice* device);
  // Moves an element to another place in the list (z-order and evaluation order).
  void Move(TCustomDevice* device, int index);
  // Frees all elements and external clamps; keeps the panels.
  virtual void Clear();
  // The next free element number (never reused while LastId is kept), always below
  // MaxElementIds.
  int NextId();
  // Element numbers are 0 to MaxElementIds - 1: the clipboard file writes them shifted down by
  // this much and relies on the result being negative, and the reader skips a section named
  // after 2147483647.
  static constexpr std::int32_t MaxElementIds = 16777215;
  // Disconnects every reader driven by `clamp`.
  void RemoveReferences(TClamp* clamp);
  // Largest fan-out of a gate output or a nested circuit's output clamp in the tree.
  int ComputeFanOut();

  // Hooks of the shown circuit; a nested circuit ignores them.
  virtual void SetModified() {}
  virtual bool IsModified() const { return false; }
  virtual void DrawConnections() {}
  virtual void UpdateScrollRange() {}
  // Invariants of the model; returns "" when they hold, else what is wrong.
  std::string Check() const;

  TAppContext& Ctx;
  const bool Shown;
  int DrawDepth = 0;
  bool fJustClearing = false;
  // A connection is being dragged with the mouse on this circuit.
  bool ConnectionDragActive = false;
  // Moves at every Clear: what watched the circuit before sees it is another one now.
  std::uint64_t ClearCount = 0;
  std::int32_t ChangeCount = 0;
  std::int32_t FanOutMax = 0;
  std::int32_t PassCount = 0;
  std::int32_t LastId = 0;
  std::int32_t ClockSpeed = 0;
  bool SingleClampsHidden = false;
  std::string FileName;
  std::int32_t FileAge = 0;
  std::string IntroducedBy, EditedBy, Description, Release;
  TCustomDevice* Board;
  TClampPanel* InputPanel;
  TClampPanel* OutputPanel;
  // Scratch of the evaluation pass (the drivers of the group being evaluated), kept here so a
  // pass allocates nothing.
  std::vector<TClamp*> Seen;

 private:
  void FreeDevice(TCustomDevice* device);
  void FreeAllItems();
  static TGateInputs GateInputsOf(TCustomDevice* device);
  std::vector<TCustomDevice*> fItems;    // owned
  std::vector<TGateInputs> fGateInputs;  // parallel to fItems
  // ComputeFanOut's last result and the structure it was computed for.
  int fFanOut = 0;
  std::uint64_t fFanOutVersion = ~std::uint64_t{0};
  std::uint64_t fFanOutFrees = 0;
};

}  // namespace qel
