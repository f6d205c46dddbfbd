#pragma once

#include <string>
#include <string_view>

#include "decode/rcv_packet.h"
#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// An NMEA sentence: the payload of a packet ("$GPRMC,..."), or a bare line
// from a local GPS when pkt.headerEnd is 0. The station is the one of
// st.handover.senderKey.
void DecodeNmea(State& st, Platform& p, RcvPacket& pkt);

// A bare sentence line of the own GPS ("$GPGGA,...", "$PGRMZ,..."): "$",
// five letters or digits, a comma.
bool IsBareNmea(std::string_view line);

// The symbol table and code (2 characters) a GPS station is drawn with: by
// its SSID, its status text, the destination (GPSxyz, SYMxyz), or for the
// own row its own record.
std::string GpsSymbol(const State& st, int row, std::string_view destKey);

// Moves position (1-based) past the next comma. error is set when there is
// no further comma or the next field is empty. Returns false (error set,
// position 1) when position was not inside the line at all.
bool NextField(std::string_view line, int& position, bool& error);

// The four position fields from the comma at or after position:
// DDMM.mm + N/S + "/" + DDDMM.mm + E/W. position ends on the hemisphere.
std::string NmeaLatLon(std::string_view line, int& position, bool& error);

// "@" + the day of zuluStamp + the hour and minute of the time field after
// the next comma + "z"; position ends on the time field.
std::string NmeaTime(std::string_view line, int& position, std::string_view zuluStamp);

}  // namespace kivo
