#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kivo {

// One line heard, as the archive keeps it: the raw bytes with the fields a
// search needs. Positions are north and west positive, as the records hold them.
struct ArchiveLine {
  int64_t utcSeconds = 0;  // since 1970-01-01 00:00 UTC, by the station's clock
  int port = 0;            // 1 the TNC, 2 the internet link
  std::string raw;
  std::string source;  // the sender's call
  std::string name;    // an object's or item's name when it is not the sender
  char kind = 0;       // the data type character after the path; 0 for none
  bool hasPosition = false;
  double lat = 0;
  double lon = 0;
  int course = -1;        // degrees; -1 when not reported
  int speed = -1;         // knots; -1 when not reported
  std::string symbol;     // table and code, e.g. "/>"
  std::string addressee;  // of a message
};

// The fields of a monitor line that need no decoding: the sender, the data
// type and a message's addressee; false for a line that is no packet
// (no "CALL>" before the first ":"), which the archive does not keep.
// e.g. "N0CALL>APRS,WIDE2-1::KB1ABC   :hello{1" -> source N0CALL, kind ':', addressee KB1ABC
bool ReadLineFields(std::string_view raw, ArchiveLine& out);

}  // namespace kivo
