/*
 * Holds the input words of the shown circuit and the commands that act on them. Each command
 * writes a word to the input panel with WriteValue or reads it with ReadValue, and keeps it in
 * ActiveInput, IdleInput or a predefined slot. It then recalculates the shown circuit through
 * Reset and marks it modified. Dialogs go through AskWord, which tells the window hooks a dialog
 * is open while the host's query runs. Adding and deleting clamps stop the clock first, and a
 * deletion asked for during a running settle is put off through a posted job.
 */
#include "core/inputwords.h"

#include <algorithm>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/devicelst.h"
#include "core/engine.h"
#include "core/windowhooks.h"
#include "platform/numtext.h"

namespace qel {

namespace {
constexpr const char* ActivePrompt = "Ext.-Input-Value (hex):";
}  // namespace

TInputWords::TInputWords(TAppContext& ctx, TDeviceLst& shown, TWindowHooks& hooks)
    : fCtx(ctx), fShown(shown), fHooks(hooks) {}

TClampPanel& TInputWords::Inputs() const { return *fShown.InputPanel; }

bool TInputWords::HasInputs() const { return Inputs().ClampCount() > 0; }

void TInputWords::Reset() { Recalculate(fShown); }

void TInputWords::AddClamp(bool input) {
  fHooks.StopClock();
  TClampPanel& panel = input ? *fShown.InputPanel : *fShown.OutputPanel;
  panel.Visible = true;
  // Past MaxShownClamps nothing is added, but the clock has already stopped and the panel is
  // already visible.
  if (panel.ClampCount() >= TClampPanel::MaxShownClamps) return;
  panel.AddClamp(true);
  fShown.SetModified();
  fShown.UpdateScrollRange();
  UpdateStatusBar(fShown);
  fHooks.ClampsChanged();
  fHooks.ScrollToEdge(!input);
}

void TInputWords::DeleteClamp(bool input) {
  fHooks.StopClock();
  TClampPanel& panel = input ? *fShown.InputPanel : *fShown.OutputPanel;
  if (panel.ClampCount() == 0) return;
  if (fCtx.fRunning) {
    // A settle is walking the circuit (we were let in by its event processing): make it stop
    // at its next test and come back once it has unwound, so it never meets the freed clamp.
    fShown.fJustClearing = true;
    fCtx.Host.PostJob([this, input] {
      // The flag is cleared only once the settle has unwound. While it still runs, the repeated
      // call sets the flag again and posts itself again, so the deletion keeps waiting.
      if (!fCtx.fRunning) fShown.fJustClearing = false;
      DeleteClamp(input);
    });
    return;
  }
  // References to the last clamp are removed before it is freed, so no connection is left pointing
  // at the freed clamp.
  fShown.RemoveReferences(panel.Clamp(panel.ClampCount() - 1));
  panel.FreeLastClamp();
  fShown.SetModified();
  fShown.DrawConnections();
  fShown.UpdateScrollRange();
  UpdateStatusBar(fShown);
  fHooks.ClampsChanged();
}

bool TInputWords::AskWord(const std::string& caption, const std::string& prompt,
                          std::int32_t current, std::int32_t& value) {
  std::string text = HexText(static_cast<std::uint32_t>(current));
  fHooks.SetDialogOpen(true);
  const bool ok = fCtx.Host.InputQuery(caption, prompt, text);
  fHooks.SetDialogOpen(false);
  if (!ok) return false;
  // The "$" prefix makes the text parse as hexadecimal. Text that does not parse yields NoValue
  // and is refused, and so is a typed word that equals NoValue.
  value = StrToIntDef("$" + text, NoValue);
  return value != NoValue;
}

void TInputWords::SetInput() {
  if (!HasInputs()) return;
  // When neither word has been set, the dialog offers the panel's current word, or 1 if the inputs
  // read 0. For example, with all inputs LOW it offers 1.
  if (ActiveInput == 0 && IdleInput == 0) {
    ActiveInput = Inputs().ReadValue();
    if (ActiveInput == 0) ActiveInput = 1;
  }
  std::int32_t v;
  if (!AskWord(fCtx.Msgs.Get(77), ActivePrompt, ActiveInput, v)) return;
  Inputs().WriteValue(v);
  ActiveInput = v;
  Reset();
  fShown.SetModified();
}

void TInputWords::SetIdleInput() {
  if (!HasInputs()) return;
  std::int32_t v;
  if (!AskWord(fCtx.Msgs.Get(78), "Ext.-Idle-Input-Value (hex):", IdleInput, v)) return;
  Inputs().WriteValue(v);
  IdleInput = v;
  Reset();
  fShown.SetModified();
}

void TInputWords::FirstToggle() {
  if (!fCtx.fFirstToggle) return;
  fCtx.fFirstToggle = false;
  if (ActiveInput == 0) ActiveInput = Inputs().ReadValue();
}

bool TInputWords::ReadyToToggle() {
  if (!HasInputs()) return false;
  FirstToggle();
  if (IdleInput != ActiveInput) return true;
  if (Inputs().ClampCount() == 1) {
    ActiveInput = 1;
    IdleInput = 0;
    return true;
  }
  // Asked for, not applied: the run itself applies it, from the idle word, as its first tick.
  std::int32_t v = ActiveInput;
  // Here the two words are equal, so this test means both are 0. The offer then falls back to the
  // panel's word, or to 1.
  if (v == 0 && IdleInput == 0) v = Inputs().ReadValue() != 0 ? Inputs().ReadValue() : 1;
  if (!AskWord(fCtx.Msgs.Get(77), ActivePrompt, v, v)) return false;
  // The circuit is marked modified only when the word really changed. If the dialog was cancelled
  // or given the idle word, the result is false.
  if (v != ActiveInput) {
    ActiveInput = v;
    fShown.SetModified();
  }
  return IdleInput != ActiveInput;
}

void TInputWords::ToggleInput() {
  if (!HasInputs()) return;
  TClampPanel& in = Inputs();
  FirstToggle();
  // With equal words, one clamp toggles between 1 and 0. With more clamps, SetInput asks for the
  // word, and the word is written again afterwards, unchanged if the dialog was cancelled.
  if (IdleInput == ActiveInput) {
    if (in.ClampCount() == 1) {
      ActiveInput = 1;
      IdleInput = 0;
    } else {
      SetInput();
    }
    in.WriteValue(ActiveInput);
  } else if (in.ReadValue() == ActiveInput) {
    in.WriteValue(IdleInput);
    IdleInput = in.ReadValue();  // reading back drops bits that have no clamp
  } else {
    in.WriteValue(ActiveInput);
    ActiveInput = in.ReadValue();
  }
  Reset();
}

void TInputWords::DefinePredefined(int n) {
  // Slot numbers outside 0 to 9 are ignored.
  if (n < 0 || n > 9) return;
  if (!HasInputs()) {
    fCtx.Host.SetStatusField(0, fCtx.Msgs.Get(29));
    return;
  }
  std::int32_t v;
  const std::string prompt = "Predefined Ext.-Input-Value #" + std::to_string(n) + " (hex):";
  if (!AskWord(fCtx.Msgs.Get(28), prompt, PredefinedInputs[static_cast<std::size_t>(n)], v)) return;
  Inputs().WriteValue(v);
  PredefinedInputs[static_cast<std::size_t>(n)] = v;
  Reset();
  fShown.SetModified();
}

void TInputWords::ApplyPredefined(int n) {
  if (n < 0 || n > 9) return;
  if (!HasInputs()) {
    fCtx.Host.SetStatusField(0, fCtx.Msgs.Get(27));
    return;
  }
  TClampPanel& in = Inputs();
  const std::int32_t p = PredefinedInputs[static_cast<std::size_t>(n)];
  const std::int32_t now = in.ReadValue();
  // Applying a word whose bits are all set already clears them again.
  if (p != 0 && (now & p) == p)
    in.WriteValue(now ^ p);
  else
    in.WriteValue(p);
  Reset();
}

std::string TInputWords::PredefinedCaption(int n, bool define) const {
  if (n < 0 || n > 9) return "";
  return "#" + std::to_string(n) + fCtx.Msgs.Get(define ? 166 : 167) +
         HexText(static_cast<std::uint32_t>(PredefinedInputs[static_cast<std::size_t>(n)])) + "h)";
}

void TInputWords::ClickPanel(TClampPanel& panel) {
  fHooks.ForgetCurrentElement();
  fShown.DrawConnections();
  if (panel.IsInputPanel) SetInput();
}

void TInputWords::MovePanel(TClamp& clamp, int y, bool both, bool snap) {
  TControl* parent = clamp.Parent();
  TCustomDevice* dev = parent ? parent->AsDevice() : nullptr;
  TClampPanel* panel = dev ? dev->AsClampPanel() : nullptr;
  if (!panel) return;
  // This rounds y + 8 down to a multiple of 8: 13 becomes 16, and 16 becomes 24.
  if (snap) y = (y + 8) / 8 * 8;
  // The clamps of a panel sit 16 apart, so the top is moved back by 16 per clamp above this one,
  // and 1 more. For example, index 2 at y = 50 gives top 17. The result never goes below
  // MinClampTop.
  const int top = std::max(y - 16 * panel->IndexOfChild(&clamp) - 1, TClampPanel::MinClampTop);
  panel->SetClampTop(top);
  if (both) {
    // The other panel takes the same top, so both panels line up.
    TClampPanel* other = panel == fShown.InputPanel ? fShown.OutputPanel : fShown.InputPanel;
    other->SetClampTop(top);
  }
  fShown.SetModified();
  fShown.UpdateScrollRange();
  fShown.DrawConnections();
}

}  // namespace qel
