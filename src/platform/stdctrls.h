#pragma once
// The headless controls a person types into, clicks or drags: edits, scroll bars, up/down
// pairs, buttons, check boxes and progress bars. Events are plain callbacks, so tests drive
// the controls exactly as the desktop program forwards real input to them.

#include <functional>
#include <string>

#include "platform/control.h"

namespace qel {

// Virtual key codes of the keys the controls react to.
enum TKey : int { vkBack = 8, vkReturn = 13, vkEscape = 27, vkUp = 38, vkDown = 40, vkDelete = 46 };

class TEdit : public TControl {
 public:
  explicit TEdit(TControl* parent) : TControl(parent, TControlKind::Edit) {}

  // Sets the text; OnChange runs when it differs from what was shown.
  void SetText(const std::string& text);
  const std::string& Text() const { return Caption; }
  // A typed character: OnKeyPress may change it or drop it (set it to 0); what is left is
  // inserted at the end (the caret of a one-line entry the user types into).
  void TypeChar(char c);
  // A key that is not a character (arrows, Delete, Backspace before OnKeyPress sees it).
  void PressKey(int key);

  int MaxLength = 0;  // 0: no limit
  bool UpperCase = false;
  std::function<void()> OnChange;
  std::function<void(char&)> OnKeyPress;
  // Returns true when it handled the key.
  std::function<bool(int)> OnKeyDown;
};

class TScrollBar : public TControl {
 public:
  explicit TScrollBar(TControl* parent, bool vertical)
      : TControl(parent, TControlKind::ScrollBar), Vertical(vertical) {}

  // Sets the range (the position is kept within it) and the position without events.
  void SetParams(int position, int min, int max);
  // The user moved the thumb: the position changes and OnScroll runs.
  void Scroll(int position);

  bool Vertical;
  int Min = 0, Max = 100, Position = 0;
  int SmallChange = 1, LargeChange = 1;
  std::function<void()> OnScroll;
};

class TUpDown : public TControl {
 public:
  explicit TUpDown(TControl* parent) : TControl(parent, TControlKind::UpDown) {}
  std::function<void()> OnUp;
  std::function<void()> OnDown;
  void ClickUp() {
    if (Enabled && OnUp) OnUp();
  }
  void ClickDown() {
    if (Enabled && OnDown) OnDown();
  }
};

class TButton : public TControl {
 public:
  explicit TButton(TControl* parent) : TControl(parent, TControlKind::Button) {}
  // A two-state button stays down until it is clicked again.
  bool AllowAllUp = false;
  bool Down = false;
  std::function<void()> OnClick;
  std::function<void()> OnRightClick;
  void Click();
  void RightClick() {
    if (Enabled && OnRightClick) OnRightClick();
  }
};

class TCheckBox : public TControl {
 public:
  explicit TCheckBox(TControl* parent) : TControl(parent, TControlKind::CheckBox) {}
  bool Checked = false;
  std::function<void()> OnClick;
  void Click() {
    if (!Enabled) return;
    Checked = !Checked;
    if (OnClick) OnClick();
  }
};

class TProgressBar : public TControl {
 public:
  explicit TProgressBar(TControl* parent) : TControl(parent, TControlKind::ProgressBar) {}
  int Min = 0, Max = 100, Position = 0;
};

}  // namespace qel
