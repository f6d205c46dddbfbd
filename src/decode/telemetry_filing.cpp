#include "decode/telemetry_filing.h"

#include "telemetry/local_time.h"
#include "telemetry/weather_point.h"
#include "text/text.h"

namespace kivo {

// e.g. N0DIG>APRS:T#005,199,000,255,073,123,01101001
//      N0CALL>APRS:>On the air |!9'X$u|
std::optional<TelemetryReport> StatusTelemetry(std::string& payload) {
  if (auto r = ParseTelemetryReport(payload)) return r;
  if (!text::StartsWith(payload, ">")) return std::nullopt;
  return TakeCommentTelemetry(payload, 1);
}

// e.g. N0DIG>APRS::N0DIG    :PARM.Battery,Temp,Solar,,,Door
std::string DefinitionStation(std::string_view sender, std::string_view addressee,
                              std::string_view text, std::string_view ownCall) {
  if (DefinitionKind(text) == 0) return {};
  const std::string to(text::TrimRight(addressee));
  const std::string from = text::UpperText(text::TrimRight(sender));
  if (to.empty() || (to != from && to == text::TrimRight(ownCall))) return {};
  return to;
}

void FileTelemetryFound(TelemetryState& t, const Clock& clock, const TelemetryFound& found) {
  if (found.report && !found.key.empty())
    FileTelemetry(t, found.key, *found.report, LocalTime(clock));
  if (!found.definition.empty() && !found.definitionKey.empty())
    FileDefinition(t, found.definitionKey, found.definition, LocalTime(clock));
}

void FileWeatherRecord(TelemetryState& t, const Clock& clock, std::string_view record) {
  if (text::At(record, 37) != '_') return;
  if (const auto w = ReadWeatherRecord(text::From(record, 37))) {
    FileWeather(t, text::Left(record, 9), *w, LocalTime(clock));
  }
}

}  // namespace kivo
