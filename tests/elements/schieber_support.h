#pragma once
// A shift register or RAM on a shown circuit, with helpers that drive its inputs the way a
// settle does: one clamp level at a time, through SetValue, so every change reaches the
// element's dispatch.

#include <initializer_list>
#include <string>
#include <vector>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/clampvalue.h"
#include "elements/ram.h"
#include "elements/schieber.h"
#include "session.h"

namespace qel::test {

class TMemoryFixture {
 public:
  TSession S;

  // A register with `dataBits` data inputs.
  TSchieber* Register(int dataBits, int depth, bool additionalMemory = false,
                      const std::string& file = "", int style = 0) {
    TGUIDeviceLst& k = S.Circuit();
    auto* r = new TSchieber(k.Board, S.Ctx, k.NextId(), &k, dataBits + 3, additionalMemory, file,
                            style, depth);
    r->Visible = true;
    k.Add(r);
    return r;
  }
  TRAM* Ram(const std::string& file = "", int depth = 4) {
    TGUIDeviceLst& k = S.Circuit();
    auto* r = new TRAM(k.Board, S.Ctx, k.NextId(), &k, file, 0, depth);
    r->Visible = true;
    k.Add(r);
    return r;
  }

  static TClamp* Input(TSchieber* e, int fromEnd) {
    TClampPanel& in = e->InputPanel();
    return in.Clamp(in.ClampCount() - fromEnd);
  }
  static void SetCd(TSchieber* e, bool on) { SetValue(Input(e, 3), on ? HIGH : LOW); }
  // r/w is the second-to-last input of both kinds.
  static void SetRw(TSchieber* e, bool on) { SetValue(Input(e, 2), on ? HIGH : LOW); }
  // Puts `value` on the first `bits` inputs.
  static void SetInputs(TSchieber* e, std::uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i)
      SetValue(e->InputPanel().Clamp(i), (value >> i) & 1u ? HIGH : LOW);
  }
  static void Clock(TSchieber* e) {
    SetValue(Input(e, 1), HIGH);
    SetValue(Input(e, 1), LOW);
  }
  static std::vector<std::uint32_t> List(const TSchieber* e) {
    return {e->Words.begin(), e->Words.end()};
  }
};

}  // namespace qel::test
