// Telemetry as it comes off the air and out of a backup: a report, comment
// telemetry, the four definition messages, weather fields and the history's
// backup lines, filed into one store whose pages are then drawn.
#include <string>
#include <string_view>

#include "fuzz/fuzz_station.h"
#include "gfx/screen.h"
#include "telemetry/backup_lines.h"
#include "telemetry/graph.h"
#include "telemetry/summary.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TelemetryState store;
  static gfx::Screen screen;
  static int64_t now = 20454 * 86400LL;
  static unsigned runs = 0;
  const std::string input(fuzz::Text(data, size));
  const std::string_view text(input);
  now += 61;
  if (const auto r = ParseTelemetryReport(text)) FileTelemetry(store, "W1DIG", *r, now);
  std::string comment = input;
  if (const auto r = TakeCommentTelemetry(comment, 0)) FileTelemetry(store, "W1DIG", *r, now);
  FileDefinition(store, "W1DIG", text, now);
  if (const auto w = ReadWeatherRecord(text)) FileWeather(store, "W1DIG", *w, now);
  if (text.size() > 2) ReadHistoryBackupLine(store, text[0], text.substr(2));
  if (++runs % 64 == 0) {
    const StationHistory* h = FindHistory(store, "W1DIG");
    DrawTelemetryPage(screen, h, "W1DIG");
    DrawGraphPage(screen, h, "W1DIG", runs % 128 == 0, 1 + static_cast<int>(runs % 60), now);
    TelemetryDumpLines(store);
    HistoryBackupLines(store);
  }
  return 0;
}

}  // namespace kivo
