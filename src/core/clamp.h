#pragma once
// TClamp: a pin of an element or an external clamp of a circuit. A connection is stored only on
// the reading clamp (`Source` is its driver); drivers know nothing of their readers.

#include "core/level.h"
#include "platform/control.h"

namespace qel {

class TAppContext;
class TCustomDevice;
class TSingle;
class TSpecialElement;

class TClamp : public TControl {
 public:
  // `owner` is the element (for gate clamps) or the clamp panel the clamp sits on. `atTop`
  // places a gate input at the top, else at the bottom, of the element's left edge.
  TClamp(TControl* owner, TAppContext& ctx, bool isInput, bool atTop, bool isExternal,
         bool isTopLevel);

  // A gate has three clamps and a circuit may hold a hundred thousand gates: the clamp is 152
  // bytes, which with the allocator's 8-byte header fills a 160-byte block, so one more field
  // costs a 176-byte block for every clamp.
  //
  // The fields a settle touches come first, together: a pass visits every clamp it changes,
  // and big circuits do not fit in the cache. (Not cache-line aligned: that cost 80 bytes a
  // clamp, three clamps a gate, for a line shared with the control's last fields anyway.)
  TClamp* Source = nullptr;
  // Cached from the fixed parent chain (clamps never move to another owner):
  // the single clamp element this clamp belongs to, if any;
  TSingle* SingleOwner = nullptr;
  // the special element told about changes of this input clamp, if any;
  TSpecialElement* NotifyOwner = nullptr;
  TAppContext& Ctx;
  TLevel Value = LOW;
  TLevel PrevValue = LOW;
  TLevel PaintedValue = LOW;
  bool IsInput;
  // Where the incremental engine keeps this clamp: the build it was stamped by and its slot
  // in that build's arrays (valid only while EngineEpoch is the context's LiveEpoch).
  std::uint32_t EngineEpoch = 0;
  std::int32_t EngineSlot = -1;
  bool IsExternal;
  bool IsTopLevel;
  // the position on a clamp panel (the bit of the panel value), -1 for gate clamps.
  int Number = -1;
  int FanOutCount = 0;
  // The connection parked with the right button, restored by the next one; null when none.
  TClamp* ParkedSource = nullptr;

 private:
  static int ChildCountBefore(TCustomDevice* panel);
};

}  // namespace qel
