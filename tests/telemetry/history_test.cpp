#include "telemetry/history.h"

#include <gtest/gtest.h>

#include <string>

#include "telemetry/summary.h"

namespace kivo {
namespace {

TelemetryReport Report(float v) {
  TelemetryReport r;
  r.values[0] = v;
  r.present = 1;
  return r;
}

TEST(TelemetryHistory, OnePointAMinuteAndTheRingWraps) {
  TelemetryState t;
  const int64_t start = 20000 * 86400LL;
  FileTelemetry(t, "W1DIG", Report(1), start);
  FileTelemetry(t, "W1DIG", Report(2), start + 30);   // the same minute: replaces
  FileTelemetry(t, "W1DIG", Report(3), start - 600);  // older than the newest: dropped
  const StationHistory* s = FindHistory(t, "W1DIG    ");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->telemetry.size(), 1);
  EXPECT_FLOAT_EQ(s->telemetry.newest().report.values[0], 2);

  for (int m = 1; m <= kHistoryPoints + 10; ++m)
    FileTelemetry(t, "w1dig", Report(float(m)), start + m * 60);
  ASSERT_EQ(s->telemetry.size(), kHistoryPoints);
  EXPECT_FLOAT_EQ(s->telemetry.at(0).report.values[0], 11);
  EXPECT_FLOAT_EQ(s->telemetry.newest().report.values[0], float(kHistoryPoints + 10));
  EXPECT_EQ(&s->telemetry.at(-5), &s->telemetry.at(0));  // indexes are held to the ring
  EXPECT_EQ(&s->telemetry.at(1 << 30), &s->telemetry.newest());
}

TEST(TelemetryHistory, AnEmptyRingGivesABlankPoint) {
  PointRing<TelemetryPoint> ring;
  EXPECT_EQ(ring.newest().time, 0);
  EXPECT_EQ(ring.at(5).report.present, 0);
}

TEST(TelemetryHistory, AFullStoreGivesUpTheStationHeardLongestAgo) {
  TelemetryState t;
  for (int i = 0; i < kHistoryStations; ++i)
    FileTelemetry(t, "S" + std::to_string(i), Report(1), 1000 + i);
  FileTelemetry(t, "S0", Report(1), 5000);  // S0 is heard again: S1 is now the oldest
  FileTelemetry(t, "NEW", Report(1), 6000);
  EXPECT_NE(FindHistory(t, "S0"), nullptr);
  EXPECT_EQ(FindHistory(t, "S1"), nullptr);
  EXPECT_NE(FindHistory(t, "NEW"), nullptr);
  EXPECT_NE(FindHistory(t, "S2"), nullptr);
}

TEST(TelemetryHistory, DefinitionsAndTheDumpLine) {
  TelemetryState t;
  const int64_t noon = 20454 * 86400LL + 12 * 3600;  // 2026-01-01 12:00
  EXPECT_TRUE(FileDefinition(t, "W1DIG", "PARM.Battery,Temp", noon));
  EXPECT_TRUE(FileDefinition(t, "W1DIG", "UNIT.V,C", noon));
  EXPECT_TRUE(FileDefinition(t, "W1DIG", "EQNS.0,0.1,0,0,1,-40", noon));
  EXPECT_TRUE(FileDefinition(t, "W1DIG", "BITS.11111111,Digi power", noon));
  EXPECT_FALSE(FileDefinition(t, "W1DIG", "Hello", noon));
  EXPECT_TRUE(HistoryDumpLines(t).size() == 1);
  EXPECT_TRUE(TelemetryDumpLines(t).empty());  // no report yet
  FileTelemetry(t, "W1DIG", *ParseTelemetryReport("T#007,132,061,0,0,0,10000000"), noon + 1200);
  ASSERT_EQ(TelemetryDumpLines(t).size(), 1u);
  EXPECT_EQ(TelemetryDumpLines(t)[0],
            "W1DIG     01-01 12:20 #007 Digi power: Battery 13.2 V, Temp 21 C, A3 0, A4 0, A5 0; "
            "bits 10000000");
}

}  // namespace
}  // namespace kivo
