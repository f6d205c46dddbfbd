#include "decode/nmea.h"
#include "decode/nmea_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/morse.h"
#include "decode/decode_fixture.h"
#include "station/main_loop.h"
#include "support/morse_heard.h"
#include "text/text.h"

namespace kivo::test {
namespace {

constexpr const char* kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
constexpr const char* kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
constexpr const char* kVtg = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48";

class NmeaTest : public DecodeTest {
 protected:
  NmeaTest() {
    st().settings.tncPresent = -1;
    OpenChannels(st(), pf());
  }
  // Lines from the TNC port through the main loop, which stores what the
  // decoder hands back (at once, after the VTG, or after the wait).
  void Hear(const std::string& line) {
    station.serial.Feed(1, line + "\r");
    for (int i = 0; i < 6; ++i) MainLoopPass(st(), pf());
  }
  void Wait(double seconds) {
    const double until = pf().clock.Elapsed() + seconds;
    while (pf().clock.Elapsed() < until) MainLoopPass(st(), pf());
  }
  std::string Own() { return std::string(text::TrimRight(st().tables.stationRecord[0].view())); }
  std::string Day() { return st().tables.zuluStamp.substr(0, 2); }
};

TEST(NmeaFields, NextFieldLatLonAndTime) {
  const std::string line = kGga;
  int position = 7;
  bool error = false;
  EXPECT_TRUE(NextField(line, position, error));
  EXPECT_EQ(position, 8);
  EXPECT_FALSE(error);
  EXPECT_EQ(NmeaTime(line, position = 7, "241200z"), "@241235z");
  EXPECT_EQ(position, 8);
  EXPECT_EQ(NmeaLatLon(line, position, error), "4807.03N/01131.00E");
  EXPECT_FALSE(error);
  EXPECT_EQ(text::At(line, position), 'E');

  const struct {
    const char* line;
    const char* text;
    bool error;
  } kCases[] = {
      {"$GPGLL,4916.45,N,12311.12,W,225444,A", "4916.45N/12311.12W", false},
      {"$GPGLL,4916.4,N,12311.1,W,225444,A", "4916.40N/12311.10W", false},  // short fields
      {"$GPGLL,,,,,225444,V", "0000000 /00000000 ", true},
      {"$GPGLL,4916.45,N", "4916.45N/N0000000N", true},
      {"$GPGLL,36000.0000,N,72000.0000,E,225444,V", "36000.0N/72000.00E", true},
      {"$GPGLL,4916.45,X,12311.12,W,225444,A", "4916.45X/12311.12W", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    int at = 7;
    bool err = false;
    EXPECT_EQ(NmeaLatLon(c.line, at, err), c.text);
    EXPECT_EQ(err, c.error);
  }
  int at = 600;
  EXPECT_FALSE(NextField(line, at, error = false));
  EXPECT_TRUE(error);
  EXPECT_EQ(at, 1);
  at = 60;
  NextField("$GPGGA,1", at, error = false);
  EXPECT_TRUE(error);  // no further comma
  EXPECT_EQ(NmeaTime("$GPZDA", at = 1, "241200z"), "*******/");
  EXPECT_TRUE(IsBareNmea(kGga));
  EXPECT_TRUE(IsBareNmea("$PGRMZ,246,f,3*1B"));
  EXPECT_FALSE(IsBareNmea("N0CALL>GPS:$GPRMC,1"));
  EXPECT_FALSE(IsBareNmea("$gprmc,1"));
}

// The reader alone: a sentence in, its fields and what to show out.
TEST(NmeaReader, SentenceInValueOut) {
  using Kind = NmeaNotice::Kind;
  const struct {
    const char* line;
    const char* type;
    const char* position;
    bool positionError;
    const char* timeText;
    const char* fixText;
    const char* altitude;
    const char* courseSpeed;  // course + "/" + speed, or the heading
    bool fieldError;
    std::vector<Kind> notices;
  } kCases[] = {
      {kRmc,
       "RMC",
       "4807.03N/01131.00E",
       false,
       "@241235z",
       "/good RMC Fix",
       "",
       "084/022",
       false,
       {Kind::kTime}},
      {kGga,
       "GGA",
       "4807.03N/01131.00E",
       false,
       "@241235z",
       "/good GGA FIX",
       "/A=001789",
       "/",
       false,
       {Kind::kTime}},
      {kVtg, "VTG", "", false, "", "", "", "054/005", false, {}},
      {"$GPRMC,123519,V,,,,,,,230394,,*6A",
       "RMC",
       "0000000 /00000000 ",
       true,
       "@241235z",
       "/old RMC fix",
       "",
       "   /   ",
       true,
       {Kind::kTime, Kind::kBadLatLon}},
      {"$GPGLL,4916.45,N,12311.12,W,225444,A",
       "GLL",
       "4916.45N/12311.12W",
       false,
       "",
       "",
       "",
       "/",
       false,
       {}},
      {"$HCHDM,238.5,M*29", "HDM", "", false, "", "", "", "238", false, {}},
      {"$PGRMZ,1234,f,3*2B", "RMZ", "", false, "", "", "/A=001234", "/", false, {}},
      // No field at all: the course and speed are blank and marked missing.
      {"$GPVTG", "VTG", "", false, "", "", "", "   /   ", true, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    const NmeaFound f = ReadNmea(c.line, 0, "241200z");
    EXPECT_EQ(f.type, c.type);
    EXPECT_EQ(f.position, c.position);
    EXPECT_EQ(f.positionError, c.positionError);
    EXPECT_EQ(f.timeText, c.timeText);
    EXPECT_EQ(f.fixText, c.fixText);
    EXPECT_EQ(f.altitude, c.altitude);
    EXPECT_EQ(f.type == "HDM" ? f.heading : f.course + "/" + f.speed, c.courseSpeed);
    EXPECT_EQ(f.fieldError, c.fieldError);
    std::vector<Kind> kinds;
    for (const NmeaNotice& n : f.notices) kinds.push_back(n.kind);
    EXPECT_EQ(kinds, c.notices);
  }
  // After a header the sentence starts behind its colon; the time notice
  // carries the field for the clock lock.
  const std::string packet = std::string("N0CALL>GPS:") + kRmc;
  const NmeaFound f = ReadNmea(packet, 11, "241200z");
  EXPECT_EQ(f.type, "RMC");
  ASSERT_FALSE(f.notices.empty());
  EXPECT_EQ(f.notices[0].text, "123519");
}

TEST_F(NmeaTest, SentencesAsPacketPayloads) {
  const struct {
    std::string line;
    const char* key;
    const char* tag;
    std::string record;  // from column 11; "" when none is stored
  } kCases[] = {
      {std::string("N0CALL>GPS:") + kRmc, "N0CALL",
       "RMC:", "/241235z4807.03N/01131.00E/084/022/raw*/good RMC Fix"},
      // Any talker; a void RMC is an old fix; no course gives placeholders.
      {"N1CALL>GPS:$GNRMC,101500,V,4807.038,N,01131.000,E,0.0,,230394,,", "N1CALL",
       "RMC:", "/241015z4807.03N/01131.00E/NUL/NUL/raw*/old RMC fix"},
      {"N2CALL>GPS:$GPRMC,101500,V,,,,,,,230394,,", "N2CALL", "RMC:", ""},
      // A long internet path still decodes.
      {std::string("N3CALL-9>APRS,TCPIP*,qAC,T2EDEN,WIDE2-2,WIDE3-3:") + kRmc, "N3CALL-9",
       "RMC:", "/241235z4807.03N/01131.00E>084/022/raw*/good RMC Fix"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Receive(c.line), c.tag);
    const Record80* row = Row(c.key);
    if (c.record.empty()) {
      EXPECT_EQ(row, nullptr);  // without a fix no station stands at 0 N 0 W
    } else {
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(text::TrimRight(row->From(11)), c.record);
    }
  }
}

TEST_F(NmeaTest, GgaWaitsForItsVtg) {
  Hear(kGga);
  EXPECT_EQ(st().tables.pendingGpsRow, 0);
  EXPECT_TRUE(st().loop.gpsPairOpen);
  EXPECT_EQ(st().tables.stationRecord[0].Get(19, 8), "4900.00N");  // not stored yet
  Hear(kVtg);
  EXPECT_EQ(Own(),
            "N0OWN     @" + Day() + "1235z4807.03N/01131.00E-054/005/KIVO/good GGA FIX/A=001789");
  EXPECT_EQ(st().tables.pendingGpsRow, -1);
  EXPECT_FALSE(st().loop.gpsPairOpen);
  EXPECT_EQ(st().loop.ownCourse, 54.0F);

  // Without its VTG the fix is stored 2.3 seconds later as it is.
  Hear("$GPGGA,123620,4807.038,N,01131.000,E,2,08,0.9,,M,46.9,M,,*47");
  Wait(1.5);
  EXPECT_EQ(st().tables.pendingGpsRow, 0);
  Wait(1.5);
  EXPECT_EQ(st().tables.pendingGpsRow, -1);
  EXPECT_EQ(Own(), "N0OWN     @" + Day() + "1236z4807.03N/01131.00E-GGA/NUL/KIVO/Last gps fix");
  // A VTG too late completes nothing.
  Hear(kVtg);
  EXPECT_EQ(st().tables.stationRecord[0].Get(38, 7), "GGA/NUL");
}

TEST_F(NmeaTest, AGpsTrackerSendsItsVtgOnASecondLine) {
  Hear(std::string("K1CAR-9>GPS,WIDE1-1:") + kGga);
  const int row = RowNumber("K1CAR-9");
  ASSERT_GT(row, 0);
  EXPECT_EQ(st().tables.pendingGpsRow, row);
  Hear(kVtg);
  EXPECT_EQ(text::TrimRight(st().tables.stationRecord[row].From(11)),
            "/" + Day() + "1235z4807.03N/01131.00E>054/005/raw*/good GGA FIX/A=001789");
  EXPECT_EQ(st().tables.stationRecord[0].Get(19, 8), "4900.00N");
  EXPECT_EQ(st().loop.ownCourse, 0.0F);  // not the own course
}

// Two trackers a second apart: each fix belongs to its sender; the first,
// whose VTG never comes, is stored as a GGA alone when the second arrives.
TEST_F(NmeaTest, FixesOfTwoSendersNeverMeetAtZero) {
  Hear("N001G>GPSLK:$GPGGA,193221.00,2037.72792,N,15620.13345,W,1,08,1.0,30.5,M,0.0,M,,*47");
  Wait(1);
  Hear("N002G>GPSLK:$GPGGA,152507.00,5547.82139,N,03736.69731,E,1,08,1.0,-30.40,M,14.2,M,,*47");
  Wait(3);
  ASSERT_NE(Row("N001G"), nullptr);
  ASSERT_NE(Row("N002G"), nullptr);
  EXPECT_EQ(text::TrimRight(Row("N001G")->From(11)),
            "/" + Day() + "1932z2037.72N/15620.13Wk" + "GGA/NUL/raw*/good GGA FIX/A=000100");
  // Below sea level: -30.4 m is -99.7 feet, written in six characters.
  EXPECT_EQ(text::TrimRight(Row("N002G")->From(11)),
            "/" + Day() + "1525z5547.82N/03736.69Ek" + "GGA/NUL/raw*/good GGA FIX/A=-00100");
  // A sentence that gives no fix makes no station.
  Hear("N003G>GPSLK:$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39");
  EXPECT_EQ(Row("N003G"), nullptr);
}

TEST_F(NmeaTest, PairPlaceholdersAndTalkers) {
  const struct {
    std::vector<std::string> lines;
    std::string fromColumn37;
  } kCases[] = {
      {{"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
        "$GPVTG,,T,,M,0.0,N,0.0,K*48"},
       "-VTG/ERR/KIVO/good GGA FIX/A=001789"},
      {{"$GNGLL,4916.45,N,12311.12,W,225444,A", "$GNVTG,054.7,T,034.4,M,005.5,N,010.2,K"},
       "-054/005/KIVO/Last GLL fix"},
      {{"$LCGLL,4916.45,N,12311.12,W,225444,A"}, "-GLL/NUL/KIVO/Last LOR fix"},
      // A GGA that ends before its altitude.
      {{"$GPGGA,123519,4807.038,N,01131.000,E,1"}, "-GGA/NUL/KIVO/PACCOMM  3.1"},
      // Altitude in feet.
      {{"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,F,46.9,M,,"},
       "-GGA/NUL/KIVO/good GGA FIX/A=000545"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.lines[0]);
    for (const std::string& l : c.lines) Hear(l);
    Wait(3);
    EXPECT_EQ(text::TrimRight(st().tables.stationRecord[0].From(37)), c.fromColumn37);
  }
  Hear("$LCGLL,4916.45,N,12311.12,W,225444,A");
  EXPECT_EQ(st().handover.dispositionTag, "LOR:");
  Wait(3);

  // A fix without a position opens no pair.
  Hear("$GPGGA,123519,,,,,0,00,,,M,,M,,*66");
  EXPECT_EQ(st().handover.dispositionTag, "GGA:");
  EXPECT_FALSE(st().loop.gpsPairOpen);
  EXPECT_EQ(st().tables.pendingGpsRow, -1);
}

TEST_F(NmeaTest, OwnSpeedReadoutOnRowFour) {
  st().screen.currentPage = "MAP";
  auto rowFourInk = [&] {
    const uint8_t* page = pf().screen.page(pf().screen.activePage());
    int ink = 0;
    for (int y = 3 * 14 + 2; y < 4 * 14 - 2; ++y) {
      for (int x = 10; x < 120; ++x) ink += page[y * 640 + x] != 0;
    }
    return ink;
  };
  pf().screen.Clear();
  Hear(kGga);
  EXPECT_EQ(rowFourInk(), 0);
  Hear(kVtg);  // 5.5 knots: "054 @ 5 MPH"
  EXPECT_GT(rowFourInk(), 0);
  pf().screen.Clear();
  Hear("$GPRMC,123520,A,4807.038,N,01131.000,E,000.4,084.4,230394,003.1,W*6A");
  EXPECT_EQ(rowFourInk(), 0);  // standing still: nothing shown
}

TEST_F(NmeaTest, QrtShowsInTheOwnSpeed) {
  st().settings.qrtMode = -1;
  Hear(kGga);
  Hear(kVtg);
  EXPECT_EQ(st().tables.stationRecord[0].Get(38, 7), "054/QRT");
}

TEST_F(NmeaTest, SentenceModeAndHeading) {
  st().settings.gpsSetting = 1;  // own GPS: GGA/GLL with VTG only
  Hear(kRmc);
  EXPECT_EQ(st().tables.stationRecord[0].Get(19, 8), "4900.00N");
  Hear("$HCHDM,238.5,M*29");
  EXPECT_EQ(st().tables.stationRecord[0].Get(38, 3), "238");
  EXPECT_EQ(st().loop.ownCourse, 238.0F);
  // Another station's compass does not turn the own symbol.
  Receive("K1ABC>GPS:$HCHDM,111.0,M*29");
  EXPECT_EQ(st().loop.ownCourse, 238.0F);

  st().settings.gpsSetting = -1;  // RMC only
  Hear(kGga);
  EXPECT_EQ(st().tables.pendingGpsRow, -1);
  Hear(kRmc);
  EXPECT_EQ(st().tables.stationRecord[0].Get(19, 18), "4807.03N/01131.00E");
  EXPECT_EQ(st().loop.ownCourse, 84.0F);
}

TEST_F(NmeaTest, AltitudeSentencesWriteIntoTheRow) {
  Receive(std::string("K1ABC>GPS:") + kRmc);
  const struct {
    const char* sentence;
    const char* altitude;
  } kCases[] = {
      {"$PGRMZ,246,f,3*1B", "/A=000246"},
      {"$PGRMZ,100,M,3", "/A=000328"},
      {"$PGRMZ,,f,3", "/A=000328"},  // empty: kept
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sentence);
    Receive(std::string("K1ABC>GPS:") + c.sentence);
    EXPECT_EQ(Row("K1ABC")->Get(63, 9), c.altitude);
    EXPECT_EQ(st().handover.dispositionTag, "RMZ:");
  }
}

TEST_F(NmeaTest, ClockSyncTakesMinutesAndSecondsOnce) {
  MorseEar ear(station);
  st().decode.clockSyncRequest = true;
  const int hour = static_cast<int>(pf().clock.Seconds() / 3600);
  Receive(kGga);
  EXPECT_FALSE(st().decode.clockSyncRequest);
  // The clock is set; the "OK" is queued to the speaker and holds nothing up.
  const double expected = hour * 3600 + 35 * 60 + 19;
  EXPECT_NEAR(pf().clock.Seconds(), expected, 0.1);
  EXPECT_EQ(ear.words(), std::vector<std::string>{"OK"});
  Receive("$GPRMC,124000,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A");
  EXPECT_NEAR(pf().clock.Seconds(), expected, 0.1);
  EXPECT_EQ(ear.words().size(), 1u);
}

TEST_F(NmeaTest, NewerFixPushesTheWaitingOneToTheDeferredSlot) {
  Receive(std::string("K1CAR>GPS:") + kGga);
  const int first = RowNumber("K1CAR");
  st().loop.gpsPairOpen = false;  // the pair was given up
  Receive(std::string("K2CAR>GPS:") + kGga);
  EXPECT_EQ(st().loop.deferredGpsRow, first);
  EXPECT_NE(st().loop.deferredGpsText.find("K1CAR"), std::string::npos);
  EXPECT_EQ(st().tables.pendingGpsRow, RowNumber("K2CAR"));
}

TEST_F(NmeaTest, GpsSymbols) {
  Receive(std::string("K1ABC-9>GPS:") + kRmc);
  const int ssid = RowNumber("K1ABC-9");
  ASSERT_GT(ssid, 0);
  EXPECT_EQ(GpsSymbol(st(), ssid, "GPS      "), "/>");  // character 9 of the mobile set
  EXPECT_EQ(GpsSymbol(st(), 0, "GPSCAR   "), "/-");     // the own row's own symbol
  // A symbol in the station's status text: "{" + code + "}" or "{" + table + code + "}".
  Tables& t = st().tables;
  t.statusCount = 1;
  t.statusTable[1].Set("K1ABC-9  241200  {j}moving");
  EXPECT_EQ(GpsSymbol(st(), ssid, "GPS      "), "/j");
  t.statusTable[1].Set("K1ABC-9  241200  {\\k}moving");
  EXPECT_EQ(GpsSymbol(st(), ssid, "GPS      "), "\\k");
  t.statusCount = 0;
  const struct {
    const char* dest;
    const char* symbol;
  } kCases[] = {
      {"GPSB1    ", "/>"},  // outside the printable set: the SSID symbol stays
      {"GPSBU    ", "/4"},  // B-33: "U" - 33
      {"GPSPX    ", "/X"}, {"GPSAX    ", "\\X"},  // beyond position 30: the alternate table
      {"GPSAX3   ", "3X"},                        // overlay
      {"GPSCA    ", "/P"},                        // not in the list: + 15
      {"SYMMA    ", "/F"}, {"GPS      ", "/>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.dest);
    EXPECT_EQ(GpsSymbol(st(), ssid, c.dest), c.symbol);
  }
}

TEST_F(NmeaTest, LogWritesKeyAndSentence) {
  st().decode.nmeaLog = true;
  Receive(std::string("K1ABC>GPS:") + kRmc);
  Receive("K1ABC>GPS:$GPGSV,3,1,11,03,03,111,00*74");  // no fix: not logged
  std::vector<std::string> lines;
  ASSERT_EQ(pf().files.ReadLines(st().decode.nmeaLogName, lines), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"K1ABC    ", kRmc}));
}

}  // namespace
}  // namespace kivo::test
