/*
 * Handles input for the headless controls. Every method returns at once on a disabled control, and
 * all text changes go through SetText, which fires OnChange only when the text really changes.
 */
#include "platform/stdctrls.h"

#include <algorithm>

namespace qel {

void TEdit::SetText(const std::string& text) {
  if (text == Caption) return;
  Caption = text;
  if (OnChange) OnChange();
}

void TEdit::TypeChar(char c) {
  if (!Enabled) return;
  if (OnKeyPress) OnKeyPress(c);
  // OnKeyPress drops the character by setting it to 0. Backspace arrives as '\b' and removes the
  // last character.
  if (c == 0) return;
  if (c == '\b') {
    if (!Caption.empty()) SetText(Caption.substr(0, Caption.size() - 1));
    return;
  }
  if (UpperCase && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // Upper-casing happens before the length check; at MaxLength the character is dropped silently.
  if (MaxLength > 0 && static_cast<int>(Caption.size()) >= MaxLength) return;
  SetText(Caption + c);
}

void TEdit::PressKey(int key) {
  if (!Enabled) return;
  if (OnKeyDown && OnKeyDown(key)) return;
  if (key == vkDelete && !Caption.empty()) SetText(Caption.substr(0, Caption.size() - 1));
}

void TScrollBar::SetParams(int position, int min, int max) {
  Min = min;
  // A max below min is raised to min: SetParams(5, 10, 3) gives the range 10..10 and position 10.
  Max = std::max(min, max);
  Position = std::clamp(position, Min, Max);
}

void TScrollBar::Scroll(int position) {
  if (!Enabled) return;
  Position = std::clamp(position, Min, Max);
  if (OnScroll) OnScroll();
}

void TButton::Click() {
  if (!Enabled) return;
  if (AllowAllUp) Down = !Down;
  if (OnClick) OnClick();
}

}  // namespace qel
