#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "transmit/transmit_parts.h"

namespace kivo {

// The hour change: heard slots move on, an old DF beam expires, a tick line
// goes into the mail ring.
void HourTick(TransmitParts& st, Platform& p);

// Queues a packet (the last acknowledgement) to go out once, about 30 s later.
void QueueOneShot(TransmitParts& st, std::string_view packet);
// The periodic pass's count towards the queued packet; sends it once it is due.
void OneShotStep(TransmitParts& st, Platform& p);
// Sends the waiting query, if any (the mode corner does this on every pass).
void SendPendingQuery(TransmitParts& st, Platform& p);

// What the X key shows when the last one was elapsed seconds ago (8 or less).
std::string XmtRefusedText(int elapsed);
// The OPERATIONS menu's query: radius around the map cursor or call sign,
// sent on the next pass.
void QueryCommand(TransmitParts& st, Platform& p);
// The query text for a radius around a point (latitude north, longitude west
// positive), and for a station with a kind letter ("P", "M", "O", "S", "D",
// "H" with what to ask about, anything else for all).
std::string RadiusQuery(double lat, double lonWest, double radius);
std::string DirectedQuery(std::string_view call, std::string_view kind, std::string_view about);

}  // namespace kivo
