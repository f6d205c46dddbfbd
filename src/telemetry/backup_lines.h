#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "telemetry/history.h"

namespace kivo {

// The history's lines of the backup file, after the tables' own:
//   e,CALL     ,PARM.Battery,Temp       a station's definitions, as sent
//   m,CALL     ,1767268800,T#007,132,61,0,0,0,10000000   a telemetry point
//   w,CALL     ,1767268800,_220/004g005t077r...p...P...h50b09900   a weather point
// Times are local seconds since 1970. Older files have none of them.
std::vector<std::string> HistoryBackupLines(const TelemetryState& t);

// One such line (its key letter and the text after "key,"); false when it
// is not sound and nothing was taken.
bool ReadHistoryBackupLine(TelemetryState& t, char key, std::string_view text);

// The definition messages that give these names, units, equations and bits.
std::vector<std::string> DefinitionTexts(const TelemetryNames& n);
// A report in the "T#" form, and weather in the record form, that read back the same.
std::string ReportText(const TelemetryReport& r);
std::string WeatherText(const WeatherValues& w);

}  // namespace kivo
