/*
 * Implements the retained control tree. A control adds itself to its parent's child list, made
 * lazily, when it is constructed, and removes itself when it is destroyed, so deleting a control
 * both frees and unlinks it. Seldom-set attributes live in a TRare block made on the first
 * non-default write, and getters fall back to shared defaults without it. Child order is the
 * z-order; MoveChild and BringToFront rearrange it.
 */
#include "platform/control.h"

#include <algorithm>
#include <unordered_map>

namespace qel {

namespace {
// Shared defaults returned by reference when a control has no TRare or child list; they outlive
// every control.
const std::string kNoText;
const std::vector<TControl*> kNoChildren;
const TControl::TMouseHandler kNoHandler;
}  // namespace

TControl::TControl(TControl* parent, TControlKind kind) : fParent(parent), fKind(kind) {
  if (fParent) {
    if (!fParent->fChildren) fParent->fChildren = std::make_unique<std::vector<TControl*>>();
    fParent->fChildren->push_back(this);
  }
}

TControl::~TControl() {
  ForgetMouseCapture(this);
  // Children go first, while this control is still whole.
  FreeChildren();
  // A child freed by FreeChildren or released by ReleaseChildrenIf has no parent here, so it
  // searches no list.
  if (fParent && fParent->fChildren) {
    auto& siblings = *fParent->fChildren;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) siblings.erase(it);
  }
}

const std::vector<TControl*>& TControl::Children() const {
  return fChildren ? *fChildren : kNoChildren;
}

int TControl::IndexOfChild(const TControl* child) const {
  const auto& kids = Children();
  auto it = std::find(kids.begin(), kids.end(), child);
  return it == kids.end() ? -1 : static_cast<int>(it - kids.begin());
}

void TControl::ReserveChildren(int count) {
  if (count <= 0) return;
  if (!fChildren) fChildren = std::make_unique<std::vector<TControl*>>();
  fChildren->reserve(static_cast<std::size_t>(count));
}

TControl::TRare& TControl::Rare() {
  if (!fRare) fRare = std::make_unique<TRare>();
  return *fRare;
}

const std::string& TControl::Name() const { return fRare ? fRare->Name : kNoText; }

void TControl::SetName(std::string name) {
  // A control without TRare is not given one just to store an empty name, which already reads as
  // empty.
  if (fRare || !name.empty()) Rare().Name = std::move(name);
}

const std::string& TControl::Hint() const { return fRare ? fRare->Hint : kNoText; }

void TControl::SetHint(std::string hint) {
  if (fRare || !hint.empty()) Rare().Hint = std::move(hint);
}

const TControl::TMouseHandler& TControl::OnMouse() const {
  return fRare ? fRare->OnMouse : kNoHandler;
}

void TControl::SetOnMouse(TMouseHandler handler) {
  if (fRare || handler) Rare().OnMouse = std::move(handler);
}

void TControl::SetFontColor(TColor color) {
  if (fRare || color != clWindowText) Rare().FontColor = color;
}

void TControl::SetFontBold(bool bold) {
  if (fRare || bold) Rare().FontBold = bold;
}

void TControl::MoveChild(TControl* child, int index) {
  int from = IndexOfChild(child);
  if (from < 0) return;
  // The clamp runs before the erase, so an index past the end lands at the end: with 3 children, 7
  // becomes 2, the last place once the child is removed.
  index = std::clamp(index, 0, ChildCount() - 1);
  auto& kids = *fChildren;
  kids.erase(kids.begin() + from);
  kids.insert(kids.begin() + index, child);
}

void TControl::BringToFront(const std::vector<TControl*>& inOrder) {
  // Maps each named child of this control to its last position in inOrder; nulls and other
  // controls' children are ignored.
  std::unordered_map<TControl*, std::size_t> last;
  for (std::size_t i = 0; i < inOrder.size(); ++i)
    if (inOrder[i] && inOrder[i]->fParent == this) last[inOrder[i]] = i;
  if (last.empty()) return;
  std::vector<TControl*> order;
  // At least one entry has this control as parent, so fChildren exists here.
  order.reserve(fChildren->size());
  for (TControl* c : *fChildren)
    if (!last.count(c)) order.push_back(c);
  // Named children are appended at their last mention only. Children [A,B,C,D] with inOrder
  // [B,A,B] give [C,D,A,B], the same result as moving B, A, then B to the end.
  for (std::size_t i = 0; i < inOrder.size(); ++i)
    if (auto it = last.find(inOrder[i]); it != last.end() && it->second == i)
      order.push_back(inOrder[i]);
  *fChildren = std::move(order);
}

void TControl::FreeChild(TControl* child) {
  // Controls owned by another parent are left alone.
  if (child && child->fParent == this) delete child;  // the destructor unlinks it
}

void TControl::FreeChildren() {
  if (!fChildren) return;
  while (!fChildren->empty()) {
    TControl* last = fChildren->back();
    // With the parent link cleared first, the child's destructor does not search this list for
    // itself.
    last->fParent = nullptr;
    fChildren->pop_back();
    delete last;
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

bool TControl::Showing() const {
  // Walks to the root; any hidden ancestor hides this control.
  for (const TControl* c = this; c; c = c->fParent)
    if (!c->Visible) return false;
  return true;
}

}  // namespace qel
