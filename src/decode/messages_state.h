#pragma once

namespace kivo {

// What the message side keeps between calls. Times are clock seconds.
struct MessageState {
  double msgsDue = 0;       // earliest future due time of a line on the air
  bool msgsActive = false;  // the last pass found a line on the air
  // A new bulletin arrived; the bulletin page clears it, the key loop reminds of it.
  bool newBulletinFlag = false;
};

}  // namespace kivo
