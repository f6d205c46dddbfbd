#pragma once

#include "decode/reply_ack_peers.h"

namespace kivo {

// What the message side keeps between calls. Times are clock seconds.
struct MessageState {
  double msgsDue = 0;       // earliest future due time of a line on the air
  bool msgsActive = false;  // the last pass found a line on the air
  // A new bulletin arrived; the bulletin page clears it, the key loop reminds of it.
  bool newBulletinFlag = false;
  ReplyAckPeers replyAckPeers;
  int replyAckNumber = 0;  // last reply-ack number used on an own line, 1..99
};

}  // namespace kivo
