#pragma once

#include <string>

#include "decode/decode_parts.h"
#include "platform/platform.h"

namespace kivo {

// Status, position, objects and messages when due; restarts every schedule
// after midnight. A forced transmission (LastCommand "X") counts for this
// run only.
void BeaconScheduler(DecodeParts& st, Platform& p);

// The X key: forced transmission of one kind of own report, at most once in 8 s.
void XmtCommand(DecodeParts& st, Platform& p);
// What the X key shows when the last one was elapsed seconds ago (8 or less).
std::string XmtRefusedText(int elapsed);

}  // namespace kivo
