#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kivo {

inline constexpr int kReplyAckPeers = 32;

// Stations whose messages to us carried a reply-ack number, with the number
// of the last one: our lines to them are numbered "{AB}" and carry that
// number as a free ack. A new station takes the row heard longest ago.
struct ReplyAckPeers {
  struct Peer {
    std::string call;        // 9 characters, blank padded; empty row when empty
    std::string lastNumber;  // the number of its last line to us
    long heardOrder = 0;     // larger is more recent
  };
  std::array<Peer, kReplyAckPeers> rows{};
  long heardCount = 0;

  // The station's row, or nullptr when it has never sent a reply-ack number.
  const Peer* Find(std::string_view call9) const;
  // Notes a reply-ack numbered line from the station.
  void Heard(std::string_view call9, std::string_view number);
};

}  // namespace kivo
