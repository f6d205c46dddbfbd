#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "telemetry/history.h"

namespace kivo {

// Where the decoders hand telemetry and weather to the history. Each takes
// the sender's (or object's) key and files what the text carries.

// A Mic-E packet's telemetry text ("T#MIC,026,---,043,---,---").
void FileMicETelemetry(TelemetryState& t, const Clock& clock, std::string_view key,
                       std::string_view micEText);

// A non-position payload: a "T#" report is filed; base-91 telemetry in a
// status text is filed and taken out of it.
void FileStatusTelemetry(TelemetryState& t, const Clock& clock, std::string_view key,
                         std::string& payload);

// Base-91 telemetry in a position record's comment (from a 1-based column)
// is filed and taken out of the record.
void FileCommentTelemetry(TelemetryState& t, const Clock& clock, std::string_view key,
                          std::string& record, int commentColumn);

// A "PARM."/"UNIT."/"EQNS."/"BITS." message is filed as the addressee's
// definitions when a station sends it to itself, or to a call other than
// ours (a station defining another's channels). True when filed: the
// message is no traffic for the operator.
bool FileDefinitionMessage(TelemetryState& t, const Clock& clock, std::string_view sender,
                           std::string_view addressee, std::string_view text,
                           std::string_view ownCall);

// A record about to be stored that carries weather (symbol "_" and fields).
void FileWeatherRecord(TelemetryState& t, const Clock& clock, std::string_view record);

}  // namespace kivo
