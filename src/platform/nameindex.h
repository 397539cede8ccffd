// TNameIndex: ids looked up by a name that matches without regard to ASCII case, for tables
// whose names already live elsewhere (the INI file's lines), so the index stores no strings:
// an open-addressing table of (id, hash) pairs, 8 bytes a slot, probed linearly. A lookup costs
// a hash of the name and, on average, less than two probes; the caller says how to get the
// name of an id, and a name is only compared where the hashes agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qel {

// Trims blanks and tabs, as names and values of INI lines are.
std::string_view TrimBlanks(std::string_view text);
// Case-insensitive for ASCII letters only: bytes of other characters compare as they are.
bool FoldedEqual(std::string_view a, std::string_view b);
uint32_t FoldedHash(std::string_view name);

class TNameIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // The id whose name (from nameOf(id)) matches `name`, else kNone. `hash` is FoldedHash(name).
  template <class TNameOf>
  uint32_t Find(std::string_view name, uint32_t hash, const TNameOf& nameOf) const {
    if (fSlots.empty()) return kNone;
    const size_t mask = fSlots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const TSlot& slot = fSlots[i];
      if (slot.Id == kNone) return kNone;
      if (slot.Hash == hash && FoldedEqual(nameOf(slot.Id), name)) return slot.Id;
    }
  }
  // The caller makes sure no id of the same name is in the index.
  void Insert(uint32_t id, uint32_t hash);
  // Removes `id`, which was inserted with `hash`; nothing when it is not there.
  void Erase(uint32_t id, uint32_t hash);
  // Makes room for `count` names in all, so filling the index up to them never rehashes.
  void Reserve(size_t count);
  void Clear();
  uint32_t Count() const { return fCount; }

 private:
  struct TSlot {
    uint32_t Id = kNone;
    uint32_t Hash = 0;
  };
  void Grow();
  void Rehash(size_t slots);

  std::vector<TSlot> fSlots;  // a power of two in size, at most three quarters full
  uint32_t fCount = 0;
};

}  // namespace qel
