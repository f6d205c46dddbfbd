#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/gate_state.h"

namespace kivo {

// A monitor line "SRC>DST,PATH:payload" taken apart; header is empty when
// the line is none (no ">" before the ":", an empty call, a blank in the
// header).
struct HeardLine {
  std::string_view header;  // "SRC>DST,PATH"
  std::string_view source, dest, path;
  std::string_view payload;
};
HeardLine SplitHeard(std::string_view line);

// A call sign as a login or an alias gives it: 1-9 letters, digits or "-".
bool CallText(std::string_view text);
// True when a path element (its "*" dropped, any case) is one of words.
bool PathHolds(std::string_view path, std::initializer_list<std::string_view> words);
// The path elements a packet crossed since it left its source: those up to
// the last one marked "*". A generic WIDEn (count used up) right after the
// call of the digipeater that used it is that same hop, not another.
// e.g. "K3DIG,WIDE1,W1DIG*,WIDE2-1" -> 2, "WIDE1-1,WIDE2-1" -> 0
int HopsOf(std::string_view path);

// The dupe key of a packet: source, destination and payload.
std::string PacketKey(std::string_view line);
// When that packet was last remembered; -1 never.
template <std::size_t N>
double LastSent(const PacketMemory<N>& m, std::string_view key) {
  double at = -1;
  for (const SentPacket& s : m.rows) {
    if (!s.key.empty() && s.key == key && s.at > at) at = s.at;
  }
  return at;
}
template <std::size_t N>
void Remember(PacketMemory<N>& m, std::string_view key, double now) {
  const std::size_t at = static_cast<std::size_t>(m.next >= 0 ? m.next : 0) % N;
  m.rows[at] = SentPacket{std::string(key), now};
  m.next = static_cast<int>((at + 1) % N);
}

}  // namespace kivo
