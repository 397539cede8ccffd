#include "platform/nameindex.h"

#include <utility>

namespace qel {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool FoldedEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

uint32_t FoldedHash(std::string_view name) {
  // FNV-1a over the folded bytes, then a finalising mix: names such as "dev123" and "dev124"
  // differ in few bits, and linear probing uses the low bits of the hash.
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(Lower(c));
    h *= 16777619u;
  }
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

void TNameIndex::Insert(uint32_t id, uint32_t hash) {
  if ((static_cast<size_t>(fCount) + 1) * 4 > fSlots.size() * 3) Grow();
  const size_t mask = fSlots.size() - 1;
  size_t i = hash & mask;
  while (fSlots[i].Id != kNone) i = (i + 1) & mask;
  fSlots[i] = TSlot{id, hash};
  ++fCount;
}

void TNameIndex::Erase(uint32_t id, uint32_t hash) {
  if (fSlots.empty()) return;
  const size_t mask = fSlots.size() - 1;
  size_t hole = hash & mask;
  while (fSlots[hole].Id != id) {
    if (fSlots[hole].Id == kNone) return;
    hole = (hole + 1) & mask;
  }
  // Backward shift instead of a tombstone: every later slot of the run that may move into the
  // hole (its home lies cyclically at or before the hole) does, so lookups still stop at the
  // first empty slot. Ends at the run's first empty slot; costs the run's length.
  for (size_t next = (hole + 1) & mask; fSlots[next].Id != kNone; next = (next + 1) & mask) {
    const size_t home = fSlots[next].Hash & mask;
    if (((next - home) & mask) >= ((next - hole) & mask)) {
      fSlots[hole] = fSlots[next];
      hole = next;
    }
  }
  fSlots[hole] = TSlot{};
  --fCount;
}

void TNameIndex::Clear() {
  std::vector<TSlot>().swap(fSlots);
  fCount = 0;
}

void TNameIndex::Reserve(size_t count) {
  size_t slots = 16;
  while (count * 4 > slots * 3) slots *= 2;
  if (slots > fSlots.size()) Rehash(slots);
}

void TNameIndex::Grow() { Rehash(fSlots.empty() ? 16 : fSlots.size() * 2); }

void TNameIndex::Rehash(size_t slots) {
  std::vector<TSlot> old(slots);
  old.swap(fSlots);
  const size_t mask = fSlots.size() - 1;
  for (const TSlot& slot : old) {
    if (slot.Id == kNone) continue;
    size_t i = slot.Hash & mask;
    while (fSlots[i].Id != kNone) i = (i + 1) & mask;
    fSlots[i] = slot;
  }
}

}  // namespace qel
