#include "core/station_index.h"

#include <algorithm>
#include <cstring>

namespace kivo {

StationIndex::Key StationIndex::MakeKey(std::string_view call) {
  Key k;
  k.fill(' ');
  std::memcpy(k.data(), call.data(), std::min(call.size(), k.size()));
  return k;
}

// Xor and multiply per byte, in the manner of FNV-1a. The final shift folds high bits into the low
// ones, since Home's mask keeps just those.
uint32_t StationIndex::Hash(const Key& key) {
  uint64_t h = 1469598103934665603ull;
  for (char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return static_cast<uint32_t>(h ^ (h >> 29));
}

void StationIndex::Size(int rows) {
  rows = std::max(rows, 1);
  std::size_t n = 16;
  // At most half full, so that a probe for an absent call ends soon.
  while (n < 2 * static_cast<std::size_t>(rows)) n *= 2;
  slots_.assign(n, Slot{});
  mask_ = n - 1;
  rowKey_.assign(static_cast<std::size_t>(rows), Key{});
  rowFiled_.assign(static_cast<std::size_t>(rows), 0);
  filed_ = 0;
  filedLast = 0;
  ring_ = 0;
  turn_ = 0;
}

void StationIndex::SetRing(int ring) {
  Clear();
  ring_ = std::clamp(ring, 0, static_cast<int>(rowFiled_.size()) - 1);
  turn_ = 0;
}

void StationIndex::Clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{});
  std::fill(rowFiled_.begin(), rowFiled_.end(), 0);
  filed_ = 0;
  filedLast = 0;
}

bool StationIndex::Filed(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < rowFiled_.size() &&
         rowFiled_[static_cast<std::size_t>(SlotOf(row))] != 0;
}

std::string_view StationIndex::CallOf(int row) const {
  if (!Filed(row)) return {};
  const Key& k = rowKey_[static_cast<std::size_t>(SlotOf(row))];
  return std::string_view(k.data(), k.size());
}

void StationIndex::File(int row, std::string_view call) {
  if (row < 0 || static_cast<std::size_t>(row) >= rowFiled_.size() || slots_.empty()) return;
  const Key key = MakeKey(call);
  const int slot = SlotOf(row);
  const std::size_t r = static_cast<std::size_t>(slot);
  if (rowFiled_[r] != 0) {
    if (rowKey_[r] == key) return;
    Unfile(row);
  }
  std::size_t i = Home(key);
  while (slots_[i].row >= 0) i = (i + 1) & mask_;
  slots_[i] = Slot{key, slot};
  rowKey_[r] = key;
  rowFiled_[r] = 1;
  ++filed_;
}

void StationIndex::Unfile(int row) {
  if (!Filed(row)) return;
  const int slot = SlotOf(row);
  const std::size_t r = static_cast<std::size_t>(slot);
  std::size_t i = Home(rowKey_[r]);
  while (slots_[i].row != slot) {
    if (slots_[i].row < 0) return;  // cannot happen: a filed row has its slot
    i = (i + 1) & mask_;
  }
  // Backward shift: pull later members of the cluster into the hole so that
  // no probe stops early at it.
  std::size_t hole = i;
  for (std::size_t j = (hole + 1) & mask_; slots_[j].row >= 0; j = (j + 1) & mask_) {
    const std::size_t home = Home(slots_[j].key);
    const bool between = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
    if (!between) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole] = Slot{};
  rowFiled_[r] = 0;
  --filed_;
}

void StationIndex::RemoveRows(int first, int count) {
  if (first < 1 || count < 1 || first > filedLast) return;
  const int gone = std::min(count, filedLast - first + 1);
  for (int r = first; r < first + gone; ++r) Unfile(r);
  const int behind = first + count;
  for (Slot& slot : slots_) {
    if (slot.row < 0) continue;
    const int row = RowOf(slot.row);
    if (row >= behind) slot.row = SlotOf(row - count);
  }
  // The per-row notes move down with their rows; the rows filed stay below
  // filedLast, so nothing past the table's end is needed.
  const int last = filedLast;
  const int rows = static_cast<int>(rowKey_.size());
  for (int r = first; r + count <= last && r + count < rows; ++r) {
    const auto to = static_cast<std::size_t>(SlotOf(r));
    const auto from = static_cast<std::size_t>(SlotOf(r + count));
    rowKey_[to] = rowKey_[from];
    rowFiled_[to] = rowFiled_[from];
  }
  filedLast -= gone;
  for (int r = filedLast + 1; r <= last; ++r) rowFiled_[static_cast<std::size_t>(SlotOf(r))] = 0;
}

void StationIndex::DropOldest(int count) {
  if (count < 1) return;
  if (ring_ < 1 || filedLast > ring_) {  // no ring, or rows past it: the general way
    RemoveRows(1, count);
    return;
  }
  const int gone = std::min(count, filedLast);
  for (int r = 1; r <= gone; ++r) Unfile(r);
  turn_ = (turn_ + count % ring_) % ring_;
  filedLast -= gone;
}

int StationIndex::Find(std::string_view call) const {
  if (slots_.empty()) return -1;
  const Key key = MakeKey(call);
  int best = -1;
  for (std::size_t i = Home(key); slots_[i].row >= 0; i = (i + 1) & mask_) {
    if (slots_[i].key != key) continue;
    const int row = RowOf(slots_[i].row);
    if (best < 0 || row < best) best = row;
  }
  return best;
}

}  // namespace kivo
