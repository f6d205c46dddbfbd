#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "decode/decode_result.h"
#include "platform/clock.h"
#include "telemetry/history.h"

namespace kivo {

// What the decoders find for the telemetry history, and the store step that
// files it.

// A non-position payload: a "T#" report, or base-91 telemetry in a status
// text (">..."), which is taken out of it.
std::optional<TelemetryReport> StatusTelemetry(std::string& payload);

// The station a "PARM."/"UNIT."/"EQNS."/"BITS." message defines: the
// addressee, when a station sends it to itself or to a call other than ours
// (a station defining another's channels); empty when the message is no
// definition, or one sent to us by another station (a message like any).
std::string DefinitionStation(std::string_view sender, std::string_view addressee,
                              std::string_view text, std::string_view ownCall);

// The store step: the report and the definition a decoded line carried.
void FileTelemetryFound(TelemetryState& t, const Clock& clock, const TelemetryFound& found);

// A record about to be stored that carries weather (symbol "_" and fields).
void FileWeatherRecord(TelemetryState& t, const Clock& clock, std::string_view record);

}  // namespace kivo
