#include "decode/reply_ack_peers.h"

namespace kivo {

const ReplyAckPeers::Peer* ReplyAckPeers::Find(std::string_view call9) const {
  if (call9.empty()) return nullptr;
  for (const Peer& p : rows) {
    if (p.call == call9) return &p;
  }
  return nullptr;
}

void ReplyAckPeers::Heard(std::string_view call9, std::string_view number) {
  if (call9.empty()) return;
  Peer* slot = &rows[0];
  for (Peer& p : rows) {
    if (p.call == call9) {
      slot = &p;
      break;
    }
    if (p.heardOrder < slot->heardOrder) slot = &p;
  }
  slot->call = std::string(call9);
  slot->lastNumber = std::string(number);
  slot->heardOrder = ++heardCount;
}

}  // namespace kivo
