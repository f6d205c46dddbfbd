// What the decoders hand to the telemetry history, and what they leave out
// of the tables for it.
#include <gtest/gtest.h>

#include <string>

#include "decode_fixture.h"
#include "station/line_handling.h"
#include "telemetry/history.h"
#include "telemetry/summary.h"

namespace kivo::test {
namespace {

class TelemetryFiling : public DecodeTest {
 protected:
  // Decode and store as the main loop does.
  std::string Receive(std::string_view line) {
    last = DoRcvPkt(st(), pf(), line);
    StoreLine(st(), pf(), last);
    return last.dispositionTag;
  }
  const StationHistory* History(std::string_view key) { return FindHistory(st().telemetry, key); }
  int TelemetryPoints(std::string_view key) {
    const StationHistory* h = History(key);
    return h ? h->telemetry.size() : 0;
  }
  bool MailHolds(std::string_view text) {
    for (const Record80& r : st().tables.mailRing) {
      if (r.view().find(text) != std::string_view::npos) return true;
    }
    return false;
  }
};

TEST_F(TelemetryFiling, ReportsAndDefinitionsMakeNamedScaledValues) {
  const char* kLines[] = {
      "W1DIG>APRS,WIDE2-1::W1DIG    :PARM.Battery,Temp,,,,Door",
      "W1DIG>APRS,WIDE2-1::W1DIG    :UNIT.V,C,,,,open",
      "W1DIG>APRS,WIDE2-1::W1DIG    :EQNS.0,0.1,0,0,1,-40",
      "W1DIG>APRS,WIDE2-1::W1DIG    :BITS.11111111,Digi power",
  };
  for (const char* line : kLines) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Receive(line), "Tlm:");
    EXPECT_EQ(last.telemetry.definitionKey, "W1DIG");  // the result carries it to the store
  }
  EXPECT_FALSE(MailHolds("PARM.")) << "definitions are no traffic";
  EXPECT_EQ(st().tables.incomingCount, 0);

  Receive("W1DIG>APRS,WIDE2-1:T#007,132,061,000,000,000,10000000");
  ASSERT_TRUE(last.telemetry.report);
  EXPECT_EQ(last.telemetry.key, "W1DIG    ");
  ASSERT_EQ(TelemetryPoints("W1DIG"), 1);
  const StationHistory& h = *History("W1DIG");
  EXPECT_EQ(AnalogText(h.names, 0, h.telemetry.newest().report), "Battery 13.2 V");
  EXPECT_EQ(AnalogText(h.names, 1, h.telemetry.newest().report), "Temp 21 C");
  EXPECT_EQ(BitText(h.names, 0, h.telemetry.newest().report), "Door=on (open)");
  EXPECT_EQ(BitText(h.names, 5, h.telemetry.newest().report), "B6=off");
  // The report is still the station's latest status text.
  ASSERT_NE(Status("W1DIG"), nullptr);
  EXPECT_NE(Status("W1DIG")->view().find("T#007,132"), std::string_view::npos);
}

TEST_F(TelemetryFiling, DefinitionsForOurCallFromAnotherStationStayAMessage) {
  Receive("W1XYZ>APRS::N0OWN    :PARM.Battery{5");
  EXPECT_EQ(History("N0OWN"), nullptr);
  EXPECT_EQ(st().tables.incomingCount, 1);
  // A station defining another's channels (a tracker's, say) files them too.
  EXPECT_EQ(Receive("W1XYZ>APRS::W1XYZ-9  :UNIT.V"), "Tlm:");
  ASSERT_NE(History("W1XYZ-9"), nullptr);
  EXPECT_EQ(History("W1XYZ-9")->names.units[0], "V");
}

TEST_F(TelemetryFiling, Base91InCommentsIsFiledAndTakenOut) {
  Receive("N1BAL>APRS:!4903.50N/07201.75WO Balloon |!\"#$|");
  ASSERT_NE(Row("N1BAL"), nullptr);
  EXPECT_EQ(std::string(Row("N1BAL")->Get(rec::kComment)).find('|'), std::string::npos)
      << Row("N1BAL")->view();
  EXPECT_NE(Row("N1BAL")->view().find("Balloon"), std::string_view::npos);
  ASSERT_EQ(TelemetryPoints("N1BAL"), 1);
  EXPECT_EQ(History("N1BAL")->telemetry.newest().report.sequence, 1);
  EXPECT_FLOAT_EQ(History("N1BAL")->telemetry.newest().report.values[0], 2 * 91 + 3);

  Receive("N1SOL>APRS:>Solar site |!!!\"|");
  ASSERT_NE(Status("N1SOL"), nullptr);
  EXPECT_EQ(Status("N1SOL")->view().find('|'), std::string_view::npos) << Status("N1SOL")->view();
  EXPECT_EQ(TelemetryPoints("N1SOL"), 1);
}

TEST_F(TelemetryFiling, MicETelemetryJoinsTheStore) {
  Receive("N0MIC>S32U6T:`(_fn3Oj/`1A2B Mobile");
  ASSERT_EQ(TelemetryPoints("N0MIC"), 1);
  const TelemetryReport& r = History("N0MIC")->telemetry.newest().report;
  EXPECT_EQ(r.present, 0x05);
  EXPECT_FLOAT_EQ(r.values[0], 26);
  EXPECT_FLOAT_EQ(r.values[2], 43);
}

TEST_F(TelemetryFiling, WeatherReportsBecomePoints) {
  Receive("W1WX>APRS:!4903.50N/07201.75W_220/004g005t077r001p002P003h50b09900");
  const StationHistory* h = History("W1WX");
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->weather.size(), 1);
  const WeatherValues& w = h->weather.newest().values;
  EXPECT_FLOAT_EQ(w.v[kWxTemperature], 77);
  EXPECT_FLOAT_EQ(w.v[kWxWind], 4);
  EXPECT_FLOAT_EQ(w.v[kWxGust], 5);
  EXPECT_FLOAT_EQ(w.v[kWxDirection], 220);
  EXPECT_FLOAT_EQ(w.v[kWxRainHour], 0.01F);
  EXPECT_FLOAT_EQ(w.v[kWxPressure], 990);
  EXPECT_FLOAT_EQ(w.v[kWxHumidity], 50);
  // A plain beacon of the same station carries no weather.
  station.clock.Advance(120);
  Receive("W1WX>APRS:!4903.50N/07201.75W_ Home");
  EXPECT_EQ(h->weather.size(), 1);
  // Positionless reports count as well.
  Receive("W1WX>APRS:_10090556c220s004g005t071r000p000P000h50b09900");
  ASSERT_EQ(h->weather.size(), 2);
  EXPECT_FLOAT_EQ(h->weather.newest().values.v[kWxTemperature], 71);
}

}  // namespace
}  // namespace kivo::test
