#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kivo {

// A 1-based column range of a fixed-width row, e.g. kLat{19, 8}.
struct Field {
  int col;
  int len;
};

// A fixed-width text row, space padded. Every access is bounds-safe: reads
// outside the row give spaces, writes outside it are cut off.
template <std::size_t N>
class FixedRow {
 public:
  static constexpr int kWidth = static_cast<int>(N);

  FixedRow() { chars_.fill(' '); }
  explicit FixedRow(std::string_view text) { Set(text); }

  // Stores text, padding with spaces or cutting at the width.
  void Set(std::string_view text) {
    chars_.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), N), chars_.begin());
  }
  void Clear() { chars_.fill(' '); }

  // Character at a 1-based column; ' ' outside the row.
  char At(int col) const { return (col >= 1 && col <= kWidth) ? chars_[col - 1] : ' '; }
  void SetAt(int col, char c) {
    if (col >= 1 && col <= kWidth) chars_[col - 1] = c;
  }

  // Columns col..col+len-1, clipped to the row.
  std::string_view Get(int col, int len) const {
    if (col < 1) {
      len += col - 1;
      col = 1;
    }
    if (len <= 0 || col > kWidth) return {};
    len = std::min(len, kWidth - col + 1);
    return std::string_view(chars_.data() + col - 1, static_cast<std::size_t>(len));
  }
  std::string_view Get(Field f) const { return Get(f.col, f.len); }
  // Columns col..end of row.
  std::string_view From(int col) const { return Get(col, kWidth); }

  // Writes text starting at a column; what falls outside the row is dropped.
  void Put(int col, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) SetAt(col + static_cast<int>(i), text[i]);
  }
  // Writes text into a field, padded with spaces or cut to the field's length.
  void Put(Field f, std::string_view text) {
    for (int i = 0; i < f.len; ++i) {
      SetAt(f.col + i, i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : ' ');
    }
  }

  std::string_view view() const { return std::string_view(chars_.data(), N); }
  std::string str() const { return std::string(view()); }
  // The row without trailing spaces, as it is printed and saved.
  std::string_view Trimmed() const {
    std::string_view v = view();
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
  }
  bool Blank() const { return Trimmed().empty(); }

  bool operator==(const FixedRow&) const = default;

 private:
  std::array<char, N> chars_;
};

}  // namespace kivo
