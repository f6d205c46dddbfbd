#pragma once

#include <optional>
#include <string>
#include <vector>

#include "telemetry/report.h"

namespace kivo {

// What the report readers found in a line: plain values for the store step.

// An object or item as its aligned report gave it.
struct ObjectFound {
  bool object = false;  // the report is now a position report from the object itself
  std::string key;      // the object's 9-character name
};

// A position report as read: the record the store files and what the
// store decides with the table (a kill of an unknown row stores nothing,
// a weather beacon keeps the stored weather).
struct PositionFound {
  bool position = false;       // a plain or grid-square position was read
  char type = ' ';             // the report type: "-" kills
  std::string record;          // the 80-column StationRecord text
  bool weatherBeacon = false;  // cut to its position when the row is held
  bool restoreHeard = false;   // an internet station's heard count goes back to its row
  std::string morse;           // the grid square for the Morse alert; empty when none
  std::optional<TelemetryReport> telemetry;  // a base-91 block taken out of the comment
};

// A line that is no position report, kept as the sender's status.
struct StatusFound {
  bool status = false;
  std::string text;       // the payload as received
  bool idBeacon = false;  // an "ID" beacon: counted, not kept
  std::optional<TelemetryReport> telemetry;
};

// A Mic-E report as read: the line now reads as its plain position report.
struct MicEFound {
  bool read = false;       // the destination carried a latitude
  bool emergency = false;  // a priority or emergency message code
  std::string telemetry;   // "T#MIC..." when the report carried telemetry
};

// Weather as read: raw station data, or a positionless report whose
// position the store takes from the station's row.
struct WeatherFound {
  bool raw = false;           // raw station data ("#", "*", "!!", "$ULT")
  bool positionless = false;  // "_" + time + data
  std::string text;           // the record from its symbol column on
  double speed = 0;           // raw: the wind speed, for the own station's alarm
  std::string time;           // positionless: the report's "MMDDHH"
};

// What a message line is to the station.
enum class MessageForm {
  kNone,
  kDefinition,  // telemetry channel names and scales a station defines
  kBulletin,    // a bulletin or announcement ("BLN...")
  kOthers,      // traffic between other stations
  kQuery,       // "?APRS" queries to us, answered elsewhere
  kAck,         // an acknowledgement of an own line
  kRej,         // a rejection of an own line
  kText,        // a message to us
};

// A message as read; the store keeps it, the act step answers it.
struct MessageFound {
  MessageForm form = MessageForm::kNone;
  std::string sender;         // 9 characters
  std::string addressee;      // upper case, without its blanks
  bool colonForm = false;     // the newer form: the answer goes the same way
  std::string number;         // kText: the message number; kAck: the number acknowledged
  std::string freeAck;        // kText: the ack riding on a reply-ack number
  bool replyAck = false;      // kText: the sender understands reply-acks
  std::string definition;     // kDefinition: the text from payload character 11
  std::string definitionKey;  // kDefinition: the station it defines
  std::string answer;         // kText: the answer the store gave ("ack12"); empty: none
};

// The path record a line leaves in its station's row.
struct PathFound {
  bool record = false;
  bool heardDirect = false;  // no "*" past the source call: column 1 becomes "*"
  std::string header;        // the header as heard, to its colon
};

// A payload that asks something of this station rather than reports.
struct SpecialFound {
  bool weatherQuery = false;   // "?WX?" to a weather station: answered after a random delay
  bool mobileSymbols = false;  // "!APRS1<": the network's mobile symbol set
  std::string symbols;         // its 15 symbol codes
  bool systemMessage = false;  // "!APRSM>" of this hour: shown
  std::string message;         // the payload as received
  bool ping = false;           // "Ping! ": answered in Morse, at most once in ten seconds
  // The line is answered and is no report.
  bool Answered() const { return weatherQuery || mobileSymbols || ping; }
};

// What the store shows or does while it takes a sentence, in the order the
// fields were read.
struct NmeaNotice {
  enum class Kind {
    kNoComma,    // a field's comma is missing: " Can't find comma "
    kBadLatLon,  // the position fields are no position (text: what they read as)
    kTime,       // the time field was read (text: its 6 characters), for the clock lock
  };
  Kind kind;
  std::string text;
};

// An NMEA sentence as read, by its type.
struct NmeaFound {
  std::string type;      // "GGA", "RMC", "GLL", "VTG", "HDM", "RMZ", "GLB", ...
  bool loran = false;    // GLL of a Loran receiver (talker "LC")
  std::string timeText;  // GGA, RMC: "@" + day + hour and minute + "z"
  std::string position;  // GGA, GLL, RMC: DDMM.mmN/DDDMM.mmW
  bool positionError = false;
  std::string fixText;      // GGA, RMC: "/good GGA FIX", "/old RMC fix"...
  std::string altitude;     // GGA, RMZ, GLB: "/A=" + six characters; empty: none
  std::string course;       // VTG, RMC: three characters
  std::string speed;        // VTG, RMC: three characters
  std::string heading;      // HDM: three characters
  bool fieldError = false;  // VTG, RMC, HDM: a field the course, speed or heading needs is missing
  std::vector<NmeaNotice> notices;
};

// What a stored sentence leaves to show and do once the store is done, in
// this order.
struct NmeaShown {
  struct TopLine {
    std::string text;
    int colour = 0;
  };
  std::vector<TopLine> topLines;  // the notices of the fields, in the order they were read
  bool clockLocked = false;       // the clock took the time field: "OK" in Morse
  std::string goodFix;            // the sentence type of a fix taken: "Got good ... fix..."
  bool handBack = false;          // a complete cycle: the shared port goes back to the TNC
  std::string completeFix;        // the type of that cycle: "Got complete ... fix..."
  bool statusFrame = false;       // the status row is framed
  std::string readout;            // the own course and speed, for the map's corner; empty: none
};

}  // namespace kivo
