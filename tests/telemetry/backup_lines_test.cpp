#include "telemetry/backup_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/backup.h"
#include "support/test_station.h"
#include "telemetry/summary.h"

namespace kivo {
namespace {

constexpr int64_t kNoon = 20454 * 86400LL + 12 * 3600;  // 2026-01-01 12:00

void Fill(TelemetryState& t) {
  for (const char* d : {"PARM.Battery,Temp,,,,Door", "UNIT.V,C,,,,open", "EQNS.0,0.1,0,0,0.5,-40",
                        "BITS.10111111,Hilltop power"}) {
    ASSERT_TRUE(FileDefinition(t, "W1DIG", d, kNoon));
  }
  FileTelemetry(t, "W1DIG", *ParseTelemetryReport("T#006,128,55,12.5,---,0,10000000"), kNoon);
  FileTelemetry(t, "W1DIG", *ParseTelemetryReport("T#MIC,132,-4.25"), kNoon + 600);
  FileWeather(t, "W1WX", *ReadWeatherRecord("_220/004g005t-05r001p...P012h00b10132"), kNoon);
  FileWeather(t, "W1WX", *ReadWeatherRecord("_.../...g...t071"), kNoon + 600);
}

// Everything a station's history says, as the dump and the backup see it.
std::vector<std::string> Picture(const TelemetryState& t) {
  std::vector<std::string> out = TelemetryDumpLines(t);
  for (const std::string& l : HistoryBackupLines(t)) out.push_back(l);
  return out;
}

TEST(TelemetryBackup, LinesReadBackToTheSameHistory) {
  TelemetryState before;
  Fill(before);
  const std::vector<std::string> lines = HistoryBackupLines(before);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "e,W1DIG    ,PARM.Battery,Temp,,,,Door");
  EXPECT_EQ(lines[4], "m,W1DIG    ,1767268800,T#6,128,55,12.5,---,0,10000000");
  EXPECT_EQ(lines[6], "w,W1WX     ,1767268800,_220/004g005t-05r001p...P012h00b10132");
  TelemetryState after;
  for (const std::string& l : lines) {
    SCOPED_TRACE(l);
    EXPECT_TRUE(ReadHistoryBackupLine(after, l[0], std::string_view(l).substr(2)));
  }
  EXPECT_EQ(Picture(after), Picture(before));
}

TEST(TelemetryBackup, UnsoundLinesAreRefused) {
  TelemetryState t;
  for (const char* text :
       {"", "W1DIG", "W1DIG    ,", "         ,PARM.A", "W1DIG    ,Hello", "W1DIG    ;PARM.A"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ReadHistoryBackupLine(t, 'e', text));
  }
  for (const char* text : {"W1DIG    ,x,T#1,2", "W1DIG    ,-5,T#1,2", "W1DIG    ,100",
                           "W1DIG    ,100,T#", "W1DIG    ,99999999999999999999999,T#1,2"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ReadHistoryBackupLine(t, 'm', text));
  }
  EXPECT_FALSE(ReadHistoryBackupLine(t, 'w', "W1WX     ,100,no weather"));
  EXPECT_FALSE(ReadHistoryBackupLine(t, 'q', "W1WX     ,100,_220/004"));
  EXPECT_TRUE(HistoryDumpLines(t).empty());
}

// A load replaces the history with the file's; a file written before the
// history was kept restores none.
TEST(TelemetryBackup, ALoadTakesTheFilesHistory) {
  test::TestStation station;
  State& st = station.state;
  st.tables.stationRecord[0].Set("N0OWN     @241200z4900.00N/07200.00W-own station");
  st.settings.mapRange = 64;  // a view the file's "c" line may carry
  Fill(st.telemetry);
  const std::vector<std::string> saved = BackupLines(st);
  const std::vector<std::string> before = Picture(st.telemetry);

  ReadBackupLines(st, station.platform, {"c, 42 , 71 , 64 ", "l,N0OWN     010000 >old"},
                  LoadMode::kLoad);
  EXPECT_TRUE(HistoryDumpLines(st.telemetry).empty());
  EXPECT_EQ(st.files.skippedLines, 0);

  ReadBackupLines(st, station.platform, saved, LoadMode::kLoad);
  EXPECT_EQ(st.files.skippedLines, 0);
  EXPECT_EQ(Picture(st.telemetry), before);
}

}  // namespace
}  // namespace kivo
