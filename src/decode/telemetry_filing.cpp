#include "decode/telemetry_filing.h"

#include "telemetry/local_time.h"
#include "telemetry/weather_point.h"
#include "text/text.h"

namespace kivo {

void FileMicETelemetry(TelemetryState& t, const Clock& clock, std::string_view key,
                       std::string_view micEText) {
  if (const auto r = ParseTelemetryReport(micEText)) FileTelemetry(t, key, *r, LocalTime(clock));
}

// e.g. N0DIG>APRS:T#005,199,000,255,073,123,01101001
//      N0CALL>APRS:>On the air |!9'X$u|
void FileStatusTelemetry(TelemetryState& t, const Clock& clock, std::string_view key,
                         std::string& payload) {
  if (const auto r = ParseTelemetryReport(payload)) {
    FileTelemetry(t, key, *r, LocalTime(clock));
    return;
  }
  if (!text::StartsWith(payload, ">")) return;
  if (const auto r = TakeCommentTelemetry(payload, 1)) FileTelemetry(t, key, *r, LocalTime(clock));
}

// e.g. N0CALL>APRS:!4903.50N/07201.75W-Balloon |!9'X$u|
void FileCommentTelemetry(TelemetryState& t, const Clock& clock, std::string_view key,
                          std::string& record, int commentColumn) {
  if (commentColumn < 1) return;
  const auto r = TakeCommentTelemetry(record, static_cast<std::size_t>(commentColumn - 1));
  if (r) FileTelemetry(t, key, *r, LocalTime(clock));
}

// e.g. N0DIG>APRS::N0DIG    :PARM.Battery,Temp,Solar,,,Door
bool FileDefinitionMessage(TelemetryState& t, const Clock& clock, std::string_view sender,
                           std::string_view addressee, std::string_view text,
                           std::string_view ownCall) {
  if (DefinitionKind(text) == 0) return false;
  const std::string to(text::TrimRight(addressee));
  const std::string from = text::UpperText(text::TrimRight(sender));
  if (to.empty() || (to != from && to == text::TrimRight(ownCall))) return false;
  return FileDefinition(t, to, text, LocalTime(clock));
}

void FileWeatherRecord(TelemetryState& t, const Clock& clock, std::string_view record) {
  if (text::At(record, 37) != '_') return;
  if (const auto w = ReadWeatherRecord(text::From(record, 37))) {
    FileWeather(t, text::Left(record, 9), *w, LocalTime(clock));
  }
}

}  // namespace kivo
