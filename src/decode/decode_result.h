#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/drop_counts.h"
#include "decode/report_found.h"
#include "telemetry/report.h"
#include "text/text.h"

namespace kivo {

// What a received line turned out to be.
enum class PacketKind {
  kNone,      // nothing taken from it: dropped, or a line the station only shows
  kNotice,    // a "*** CON" notice of the TNC
  kNmea,      // a GPS sentence, bare or after a header
  kMicE,      // a Mic-E (or old Mic-E) report
  kMessage,   // a message, acknowledgement or bulletin
  kObject,    // an object or item report
  kKill,      // a kill report of an object the table does not hold
  kWeather,   // raw weather-station data or a positionless weather report
  kPosition,  // a position report, or a status when it has no position
  kQuery,     // a query or network notice answered without a report: ?WX?, !APRS1<, Ping!
};

// The header of a line as the header rules read it. Columns are 1-based,
// of the line as unwrapped (relayed headers rewrite it).
struct HeaderResult {
  bool accepted = false;                // the line goes on to a decoder
  PacketKind kind = PacketKind::kNone;  // kMicE by the payload's first character
  std::string_view tag = "To?";         // the stage reached, shown before the line
  std::string senderKey;                // 9 characters; empty when there was no header
  std::string destKey;
  std::optional<DropReason> drop;  // why it was not accepted
  bool ownEcho = false;            // the own call heard back
  bool dgps = false;               // a DGPS correction: the corner says so, it may be relayed
};

// Telemetry a line carried, for the history: a report (a "T#" report,
// Mic-E's, or a base-91 block the decoder took out of a comment) and the
// station it is of; a channel definition message and the station it names.
struct TelemetryFound {
  std::optional<TelemetryReport> report;
  std::string key;
  std::string definition;
  std::string definitionKey;
};

// One received line, decoded: what the store step files and what the act
// step does with it. Made by DoRcvPkt; read by the line handling and by
// whatever acts on received traffic (gating, archives, telemetry).
struct DecodeResult {
  PacketKind kind = PacketKind::kNone;
  // The line as cleaned, relayed headers unwrapped, before any decoder
  // rewrote it; headerEnd is the column of its header colon (0: none).
  std::string line;
  int headerEnd = 0;
  std::string senderKey;   // 9 characters as the header gave them, or empty
  std::string destKey;     // as the destination filters compare it
  std::string stationKey;  // the key of the row it went to: an object's is its name
  bool relayed = false;    // unwrapped from a third-party header
  // The line went past the header rules to a decoder (a query or raw weather
  // data answered at once does not count).
  bool decoded = false;
  std::optional<DropReason> drop;  // why nothing was stored
  std::string dispositionTag;      // the stage reached, shown before the packet line
  bool shown = false;              // the packet row showed the line

  // What the report readers found, for the store step.
  MessageFound message;
  MicEFound micE;
  ObjectFound object;
  PositionFound position;
  StatusFound status;
  WeatherFound weather;
  NmeaFound nmea;
  SpecialFound special;
  bool internet = false;  // the header names TCPIP: the sender is an internet station
  std::string traffic;    // a Mic-E report's line for the traffic log; empty: none
  PathFound path;

  // To store: the station row the line belongs to and its new position record.
  int row = -1;
  bool positReady = false;
  std::string positText;  // an 80-column StationRecord text

  // To act on.
  std::string connectNotice;  // a "*** CON" notice for the communications terminal
  int newStatusRow = -1;      // a status row the line made new; -1: none
  TelemetryFound telemetry;   // for the store step to file

  // To show and act on once the store is done.
  bool dgps = false;      // a DGPS correction: the corner says so; relayed when set so
  bool idBeacon = false;  // an ID beacon was counted: the status row's box shows it
  NmeaShown nmeaShown;

  std::string_view Payload() const {
    return headerEnd > 0 ? text::From(line, headerEnd + 1) : std::string_view(line);
  }
};

}  // namespace kivo
