#pragma once

#include <string_view>

#include "decode/rcv_packet.h"
#include "decode/report_found.h"

namespace kivo {

// What the report readers need besides the line.
struct ReportView {
  std::string_view zuluStamp;  // "DDHHMMz" of now, for reports without a time
  int gridFromDest = 0;        // the operator reads grid squares from destinations
  std::string_view key;        // the row the report files under: the sender, or the object
};

// Turns an aligned object report (name at payload 1-9, marker at 10,
// latitude hemisphere at 25) into a position report from the object itself,
// signed "<" + the originator's last four characters + ">". The line is
// left as it was when the hemisphere is not in its place.
ObjectFound ReadObject(RcvPacket& pkt, std::string_view originator);

// The position steps for a payload that is no message: the base-91 forms,
// text before a "!", time-stamp insertion, the plain-position test and the
// grid-square branch. Rewrites pkt's payload as the plain report it reads.
PositionFound ReadPosition(RcvPacket& pkt, const ReportView& v);

// The status a line without a position leaves: its payload as received.
StatusFound ReadStatus(std::string_view payload, std::string_view destKey);

// Raw weather-station data; the data start skip columns after the header colon.
WeatherFound ReadRawWeather(const RcvPacket& pkt, int skip);

// e.g. _10090556c220s004g005t077r000p000P000h50b09900wRSW
WeatherFound ReadPositionlessWeather(const RcvPacket& pkt);

}  // namespace kivo
