#pragma once

#include <optional>
#include <string>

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

}  // namespace kivo
