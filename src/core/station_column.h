#pragma once

#include <cstddef>
#include <vector>

namespace kivo {

// One per-row column of the station table. Rows 1..ring form a ring of
// slots: dropping the oldest rows turns the ring instead of moving every
// row behind them, so row r is slot 1 + (r - 1 + turn) mod ring. Row 0 and
// the rows past the ring stand where they are.
template <typename T>
class StationColumn {
 public:
  using value_type = T;

  void assign(std::size_t rows, const T& value) {
    rows_.assign(rows, value);
    turn_ = 0;
  }
  // Rows 1..ring turn; done with the table's sizing.
  void SetRing(int ring) {
    ring_ = ring;
    turn_ = 0;
  }
  // Row r becomes the row r + count was (within the ring).
  void Turn(int count) {
    if (ring_ > 0) turn_ = (turn_ + count % ring_ + ring_) % ring_;
  }
  std::size_t size() const { return rows_.size(); }

  template <typename I>
  T& operator[](I row) {
    return rows_[Slot(static_cast<std::ptrdiff_t>(row))];
  }
  template <typename I>
  const T& operator[](I row) const {
    return rows_[Slot(static_cast<std::ptrdiff_t>(row))];
  }

  // Every slot, in no row order (for clearing them all).
  auto begin() { return rows_.begin(); }
  auto end() { return rows_.end(); }

 private:
  std::size_t Slot(std::ptrdiff_t row) const {
    if (row < 1 || row > ring_) return static_cast<std::size_t>(row);
    std::ptrdiff_t s = row - 1 + turn_;
    if (s >= ring_) s -= ring_;
    return static_cast<std::size_t>(s + 1);
  }

  std::vector<T> rows_;
  int ring_ = 0;
  int turn_ = 0;
};

}  // namespace kivo
