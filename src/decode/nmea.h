#pragma once

#include <string>
#include <string_view>

#include "decode/decode_parts.h"
#include "decode/nmea_fields.h"
#include "decode/rcv_packet.h"
#include "decode/report_found.h"
#include "platform/platform.h"

namespace kivo {

// The store step of an NMEA sentence as ReadNmea read it from pkt: the
// payload of a packet ("$GPRMC,..."), or a bare line from a local GPS when
// pkt.headerEnd is 0. The station is the one of st.handover.senderKey; a
// GGA or GLL waits for its VTG, other fixes are handed over at once. What
// it leaves to show (and the port to hand back) comes back for the act step.
NmeaShown FileNmea(DecodeParts& st, Platform& p, const RcvPacket& pkt, const NmeaFound& f);

// Shows what the store of a sentence left: the notices of its fields (and
// the Morse "OK" of a clock locked to it), the fix corners, the status
// row's frame, the own course readout; a complete cycle hands the shared
// port back to the TNC between the two corners.
void ShowNmea(DecodeParts& st, Platform& p, const NmeaShown& shown);

// The symbol table and code (2 characters) a GPS station is drawn with: by
// its SSID, its status text, the destination (GPSxyz, SYMxyz), or for the
// own row its own record.
std::string GpsSymbol(const DecodeParts& st, int row, std::string_view destKey);

}  // namespace kivo
