#pragma once
// Reading and writing clamp levels, making connections, and following a connection to its
// driver. The engine is built entirely from these.

#include "core/clamp.h"
#include "core/level.h"

namespace qel {

class TClamp;
class TCustomDevice;
class TNOR;

TLevel GetValueThroughSingles(const TClamp* c) noexcept;
// The clamp whose Value GetValue(c) returns: `c` itself, or for a clamp of a single clamp
// element the real driver its chain leads to; null for a ring of single clamps (reads LOW).
TClamp* LevelSource(TClamp* c) noexcept;
void SetChangedValue(TClamp* c, TLevel v) noexcept;

// The level a reader sees at `c`: single clamps read straight through to their real driver.
// A ring of single clamps that drives itself has no driver and reads LOW.
inline TLevel GetValue(const TClamp* c) noexcept {
  return c->SingleOwner ? GetValueThroughSingles(c) : c->Value;
}
// Stores a level; a change is logged and told to the special element owning the clamp.
inline void SetValue(TClamp* c, TLevel v) noexcept {
  if (c->Value != v) SetChangedValue(c, v);
}
// Wires reader `r` to driver `d` (or unwires it for null); on the shown circuit the level
// arrives at once and the circuit settles.
void Connect(TClamp* r, TClamp* d) noexcept;
// The driver that feeds input `c` (for a single clamp: what feeds its input).
TClamp* Driver(const TClamp* c) noexcept;
// Computes a gate's output from its inputs.
void Evaluate(TNOR* g) noexcept;

// The element or clamp panel owning `c`, shown or not.
TCustomDevice* Owner(const TClamp* c);
// The element that shows `c` on screen: for clamps deep inside macros the outermost macro.
TCustomDevice* VisibleOwner(const TClamp* c);

}  // namespace qel
