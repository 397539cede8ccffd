#pragma once
// TOscillationWatch: which gates and special elements kept changing their outputs during the
// last passes of a settle, so a timeout can name the loop that does not settle.
//
// The settle loop starts the watch History passes before the pass limit: the first Pass takes
// the output levels of every gate and special element in the tree (O(elements)), every later
// one compares them with the levels after the pass before and marks the changed ones. So a
// settle that ends earlier, as almost all do, costs nothing, and one that reaches the limit
// costs History walks of the tree; the watch holds one record per output clamp.

#include <cstdint>
#include <string>
#include <vector>

#include "core/level.h"

namespace qel {

class TAppContext;
class TClamp;
class TDeviceLst;

// An element that oscillated: the ids from the settled circuit down to it (the macro elements
// it sits in, then its own), and its kind.
struct TOscillator {
  std::vector<int> Path;
  std::uint8_t Kind = 0;
  bool operator==(const TOscillator&) const = default;
};

class TOscillationWatch {
 public:
  static constexpr int History = 256;

  // The first call notes the output levels in `k`'s tree; each later one marks the elements
  // whose outputs differ from the call before. `k` must be the circuit of the first call,
  // with nothing freed since.
  void Pass(TDeviceLst& k);
  // The marked elements in list order, nested ones where their macro element stands.
  std::vector<TOscillator> Changed() const;

 private:
  struct TNode {
    int Id;
    int Parent;  // index in fNodes, -1 at the top
    std::uint8_t Kind;
    bool Changed = false;
  };
  struct TOutput {
    TClamp* C;
    int Node;
    TLevel Last;
  };
  void Collect(TDeviceLst& k, int parent);

  bool fStarted = false;
  std::vector<TNode> fNodes;
  std::vector<TOutput> fOutputs;
};

// "3 nor" or, nested, "2/7/3 nand": the path of ids and the kind's name.
std::string OscillatorText(const TOscillator& o, const TAppContext& ctx);
// The first `max` of them, separated by ", ", with ", …" when there are more.
std::string OscillatorList(const std::vector<TOscillator>& list, const TAppContext& ctx,
                           std::size_t max);

}  // namespace qel
