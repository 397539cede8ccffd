#pragma once
// The red frames around the elements of the shown circuit that kept changing when the last
// settle gave up (an element inside a macro element marks that macro element), drawn over the
// picture until the next settle clears the list.

#include <vector>

#include "core/oscillation.h"

namespace qel {

class TControl;
class TCustomDevice;
class TDeviceLst;
class TPainter;

// The elements of `k` the list names, each once, in list order.
std::vector<const TCustomDevice*> MarkedElements(const TDeviceLst& k,
                                                 const std::vector<TOscillator>& list);
// Frames each of them two pixels outside its bounds, in the coordinates of `root` (an
// ancestor of the circuit's board); elements that are not shown get none.
void PaintOscillationMarks(TPainter& painter, const TControl& root, const TDeviceLst& k,
                           const std::vector<TOscillator>& list);

}  // namespace qel
