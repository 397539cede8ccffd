#pragma once
// TControl: the small retained control tree the model lives in.
//
// Elements are panels and clamps are labels; the logic needs the parent chain, the child
// order (clamp numbers, z-order), visibility and geometry. The tree is headless: the desktop
// program renders it and feeds it events, tests drive it directly. A control owns its children
// and frees them when it is freed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mouseevents.h"

namespace qel {

// Colours are 0x00BBGGRR (blue-green-red), the order circuit files and settings store them in.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clAqua = 0xFFFF00;
// System colours are marked by the top byte, resolved by whoever paints.
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clGrayText = 0xFF000011;

enum class TControlKind : std::uint8_t {
  Control,
  Panel,
  Label,
  Shape,
  Image,
  Edit,
  ScrollBar,
  UpDown,
  Button,
  CheckBox,
  ProgressBar,
  PaintBox,
};

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
};

class TCustomDevice;

class TControl {
 public:
  explicit TControl(TControl* parent, TControlKind kind = TControlKind::Control);
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  TControlKind ControlKind() const { return fKind; }
  TControl* Parent() const { return fParent; }
  const std::vector<TControl*>& Children() const;
  int ChildCount() const { return fChildren ? static_cast<int>(fChildren->size()) : 0; }
  TControl* Child(int i) const { return (*fChildren)[static_cast<std::size_t>(i)]; }
  int IndexOfChild(const TControl* child) const;
  // Makes room for `count` children in all, so a control that knows how many it gets holds
  // them in one exactly sized block.
  void ReserveChildren(int count);

  // Moves `child` (already a child of this control) to position `index` of the child order.
  void MoveChild(TControl* child, int index);
  // Brings children to the front one after the other, as MoveChild to the end would for each
  // in turn (a child named twice ends where its last mention puts it), in one pass.
  void BringToFront(const std::vector<TControl*>& inOrder);
  // Frees a child with everything it owns.
  void FreeChild(TControl* child);
  // Frees all children, last to first.
  void FreeChildren();
  // Unlinks, in one pass, every child for which `pred` holds; the caller frees them afterwards.
  // Freeing thousands of children one by one would search and close up the child list for
  // each (quadratic); a released child's destructor touches no list.
  template <class TPred>
  void ReleaseChildrenIf(TPred pred) {
    if (!fChildren) return;
    std::erase_if(*fChildren, [&](TControl* c) {
      if (!pred(c)) return false;
      c->fParent = nullptr;
      return true;
    });
  }

  // Cheap downcast for the device classes; no RTTI in hot paths.
  virtual TCustomDevice* AsDevice() { return nullptr; }
  virtual const TCustomDevice* AsDevice() const { return nullptr; }

  using TMouseHandler = std::function<bool(TControl&, const TMouseEvent&)>;

  // Name, hint, mouse handler, font colour and bold font are set on a few dozen controls of a
  // window, never on the clamps and labels that make up most of a circuit; they live in a part
  // made on their first write of a value other than the default, and read as the default
  // without it.
  const std::string& Name() const;
  void SetName(std::string name);
  const std::string& Hint() const;
  void SetHint(std::string hint);
  const TMouseHandler& OnMouse() const;
  void SetOnMouse(TMouseHandler handler);
  TColor FontColor() const { return fRare ? fRare->FontColor : clWindowText; }
  void SetFontColor(TColor color);
  bool FontBold() const { return fRare && fRare->FontBold; }
  void SetFontBold(bool bold);

  // Mouse input delivered by DispatchMouse (position in this control's coordinates). Returns
  // true when handled; otherwise the event goes on to the parent. The default asks OnMouse.
  virtual bool HandleMouse(const TMouseEvent& event) {
    return fRare && fRare->OnMouse && fRare->OnMouse(*this, event);
  }

  void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return {Left, Top, Left + Width, Top + Height}; }
  // True when this control and every ancestor are visible.
  bool Showing() const;

 private:
  struct TRare {
    std::string Name;
    std::string Hint;
    TMouseHandler OnMouse;
    TColor FontColor = clWindowText;
    bool FontBold = false;
  };
  TRare& Rare();

  TControl* fParent;
  // Owned. Most controls are leaves (clamps, labels): they hold no list at all.
  std::unique_ptr<std::vector<TControl*>> fChildren;
  std::unique_ptr<TRare> fRare;

 public:
  // A circuit holds several controls per element, so these fields are ordered to leave no
  // padding (a label is 88 bytes, 96 with the allocator's header). Font sizes are points.
  std::string Caption;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  TColor Color = clWhite;
  std::uint8_t FontSize = 8;
  bool Visible = false;
  bool Enabled = true;

 private:
  TControlKind fKind;
};

}  // namespace qel
