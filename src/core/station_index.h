#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kivo {

// Where each call of the station table stands, so that a lookup is a hash
// and a compare or two instead of a walk over every row. Open addressing
// with linear probing; sized once for the table's rows, nothing allocated
// per lookup. A call may stand in several rows: the lowest row wins, as the
// walk over the table found it.
class StationIndex {
 public:
  static constexpr int kKeyLength = 9;
  using Key = std::array<char, kKeyLength>;

  StationIndex() = default;
  explicit StationIndex(int rows) { Size(rows); }

  // Room for rows 0..rows-1, all of them unfiled.
  void Size(int rows);
  void Clear();

  // Files a row under its call (the first nine characters, space padded).
  // A row filed already is moved to the new call.
  void File(int row, std::string_view call);
  void Unfile(int row);
  // Rows first..first+count-1 went and the rows behind them moved down:
  // the index follows without hashing anything again.
  void RemoveRows(int first, int count);
  // Rows 1..ring are a ring of slots as the table's columns keep them
  // (StationColumn); sized with the index, unturned.
  void SetRing(int ring);
  // Rows 1..count went and the table's ring turned by count: only the rows
  // that went are unfiled, whatever the table's size.
  void DropOldest(int count);
  bool Filed(int row) const;
  int filedRows() const { return filed_; }
  // The call a row is filed under (valid while Filed(row)).
  std::string_view CallOf(int row) const;

  // The lowest filed row whose call is the key; -1 when none.
  int Find(std::string_view call) const;

  // Filed rows kept lowest first (the table's own range: 1..filedLast).
  int filedLast = 0;

 private:
  struct Slot {
    Key key;
    int32_t row = -1;  // the table slot (SlotOf the row); -1: empty
  };
  static Key MakeKey(std::string_view call);
  static uint32_t Hash(const Key& key);
  std::size_t Home(const Key& key) const { return Hash(key) & mask_; }
  // A row's slot and a slot's row, through the ring's turn.
  int SlotOf(int row) const {
    if (row < 1 || row > ring_) return row;
    int s = row - 1 + turn_;
    if (s >= ring_) s -= ring_;
    return s + 1;
  }
  int RowOf(int slot) const {
    if (slot < 1 || slot > ring_) return slot;
    int r = slot - 1 - turn_;
    if (r < 0) r += ring_;
    return r + 1;
  }

  std::vector<Slot> slots_;
  std::vector<Key> rowKey_;  // by table slot
  std::vector<uint8_t> rowFiled_;
  std::size_t mask_ = 0;
  int filed_ = 0;
  int ring_ = 0;
  int turn_ = 0;
};

}  // namespace kivo
