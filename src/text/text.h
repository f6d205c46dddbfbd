#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Bounds-safe 1-based text helpers for the decoders, which work on columns
// of a line that they rewrite as they go. Nothing here reads outside a text.
namespace kivo::text {

// Character at a 1-based column; '\0' outside the text.
inline char At(std::string_view s, int col) {
  return (col >= 1 && col <= static_cast<int>(s.size())) ? s[static_cast<std::size_t>(col - 1)]
                                                         : '\0';
}

// Columns col..col+len-1, clipped to the text.
inline std::string_view Mid(std::string_view s, int col, int len) {
  if (col < 1) {
    len += col - 1;
    col = 1;
  }
  const int size = static_cast<int>(s.size());
  if (len <= 0 || col > size) return {};
  if (len > size - col + 1) len = size - col + 1;
  return s.substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(len));
}

// Columns col..end.
inline std::string_view From(std::string_view s, int col) {
  return Mid(s, col, static_cast<int>(s.size()) + 1);
}

inline std::string_view Left(std::string_view s, int len) {
  return Mid(s, 1, len);
}

inline std::string_view Right(std::string_view s, int len) {
  const int size = static_cast<int>(s.size());
  if (len <= 0) return {};
  return len >= size ? s : s.substr(static_cast<std::size_t>(size - len));
}

// 1-based column of the first pat at or after col; 0 when absent.
inline int InStr(int col, std::string_view s, std::string_view pat) {
  if (col < 1) col = 1;
  if (col > static_cast<int>(s.size()) + 1) return 0;
  // One character is the usual pattern: a plain search, no compare.
  const auto pos = pat.size() == 1 ? s.find(pat[0], static_cast<std::size_t>(col - 1))
                                   : s.find(pat, static_cast<std::size_t>(col - 1));
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}
inline int InStr(std::string_view s, std::string_view pat) {
  return InStr(1, s, pat);
}

// 1-based column of the last pat; 0 when absent.
inline int InStrRev(std::string_view s, std::string_view pat) {
  const auto pos = s.rfind(pat);
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

inline int Len(std::string_view s) {
  return static_cast<int>(s.size());
}

// Text padded with spaces or cut to exactly n characters.
inline std::string PadTo(std::string_view s, int n) {
  std::string out(Left(s, n));
  if (Len(out) < n) out.append(static_cast<std::size_t>(n - Len(out)), ' ');
  return out;
}

inline std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

inline char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string UpperText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

// A quick hash of a short text (FNV-1a), never 0, so that 0 can mean "none":
// lists searched on every line compare it before the text.
inline std::uint32_t QuickHash(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h != 0 ? h : 1;
}

inline bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Character code as 0..255 (chars may be signed).
inline int Code(char c) {
  return static_cast<unsigned char>(c);
}

// The number at the start of a text (after blanks), 0 when there is none.
double LeadingNumber(std::string_view s);

}  // namespace kivo::text
