#pragma once
// The settling engine.
//
// A settle alternates a fetch pass (every connected reader takes its driver's level, into
// nested circuits too) and an evaluation pass (per circuit level, the first gate in list order
// whose inputs changed is evaluated together with every other changed gate reading one of the
// same drivers; every macro element gets one inner pass, and a second one at once when nothing
// changed yet or when it reads one of the group's drivers). It ends when a fetch finds no
// change after at least two passes, when the circuit is being cleared, or at PassLimit passes.
//
// FetchInputs and EvaluatePass below are the straightforward reference engine: each pass walks
// the whole tree twice, so a settle costs passes x (elements + clamps). Settle runs the
// incremental engine of fastengine.h, which gives the same results at the cost of what changed,
// unless the context asks for the reference one (UseReferenceEngine) or the event log is on.

namespace qel {

class TDeviceLst;

// Zeroes the counters, then settles with display. Returns the passes made.
int Recalculate(TDeviceLst& k) noexcept;
// Settles `k`; `show` reports the result on the shown circuit. Returns the passes made (0 when
// the settle was refused because another runs or the circuit is being cleared).
int Settle(TDeviceLst& k, bool show) noexcept;
// One fetch pass; true when a reader's level differs from the level it last consumed.
bool FetchInputs(TDeviceLst& k) noexcept;
// One evaluation pass; true when something was evaluated.
bool EvaluatePass(TDeviceLst& k) noexcept;
// Repaints the clamps whose level changed since they were last drawn.
void RefreshClamps(TDeviceLst& k) noexcept;
// Panel captions and status fields 0 to 2 of the shown circuit.
void UpdateStatusBar(TDeviceLst& k) noexcept;

}  // namespace qel
