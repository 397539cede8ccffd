#include "platform/control.h"

#include <algorithm>
#include <unordered_map>

namespace qel {

TControl::TControl(TControl* parent, TControlKind kind) : fKind(kind), fParent(parent) {
  if (fParent) fParent->fChildren.push_back(this);
}

TControl::~TControl() {
  ForgetMouseCapture(this);
  FreeChildren();
  if (fParent) {
    auto& siblings = fParent->fChildren;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) siblings.erase(it);
  }
}

int TControl::IndexOfChild(const TControl* child) const {
  auto it = std::find(fChildren.begin(), fChildren.end(), child);
  return it == fChildren.end() ? -1 : static_cast<int>(it - fChildren.begin());
}

void TControl::MoveChild(TControl* child, int index) {
  int from = IndexOfChild(child);
  if (from < 0) return;
  index = std::clamp(index, 0, ChildCount() - 1);
  fChildren.erase(fChildren.begin() + from);
  fChildren.insert(fChildren.begin() + index, child);
}

void TControl::BringToFront(const std::vector<TControl*>& inOrder) {
  std::unordered_map<TControl*, std::size_t> last;
  for (std::size_t i = 0; i < inOrder.size(); ++i)
    if (inOrder[i] && inOrder[i]->fParent == this) last[inOrder[i]] = i;
  if (last.empty()) return;
  std::vector<TControl*> order;
  order.reserve(fChildren.size());
  for (TControl* c : fChildren)
    if (!last.count(c)) order.push_back(c);
  for (std::size_t i = 0; i < inOrder.size(); ++i)
    if (auto it = last.find(inOrder[i]); it != last.end() && it->second == i)
      order.push_back(inOrder[i]);
  fChildren = std::move(order);
}

void TControl::FreeChild(TControl* child) {
  if (child && child->fParent == this) delete child;  // the destructor unlinks it
}

void TControl::FreeChildren() {
  while (!fChildren.empty()) {
    TControl* last = fChildren.back();
    last->fParent = nullptr;
    fChildren.pop_back();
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
  for (const TControl* c = this; c; c = c->fParent)
    if (!c->Visible) return false;
  return true;
}

}  // namespace qel
