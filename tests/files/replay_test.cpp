#include "files/replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/station_table.h"
#include "files/files_fixture.h"
#include "files/quit_save.h"
#include "support/test_station.h"

namespace kivo {
namespace {

using test::TestStation;

// A station on headless devices whose map drawing records what the replay drew.
struct ReplayStation {
  TestStation t;
  std::vector<std::string> drawn;
  int trackChecks = 0;
  ReplayStation() {
    t.state.hooks.drawUnit = [this](State& st, Platform&, int row, int mode) {
      EXPECT_EQ(row, kSpareStationRow);
      EXPECT_EQ(mode, 1);
      drawn.emplace_back(st.tables.stationRecord[row].Trimmed());
      return true;
    };
    t.state.hooks.trackLeftView = [this](State&, Platform&, int) {
      ++trackChecks;
      return false;
    };
  }
  void Write(const std::string& name, const std::vector<std::string>& lines) {
    ASSERT_EQ(t.files.WriteLines(name, lines, Files::Write::kReplace), 0);
  }
};

std::vector<std::string> Track() {
  std::vector<std::string> lines;
  for (int i = 0; i < 6; ++i) {
    lines.push_back(test::Record("K1AB", "011200z", "3857.00N/0763" + std::to_string(i) + ".00W>"));
    lines.push_back(test::Record("W2XYZ", "011200z", "3900.00N/07700.00W-"));
  }
  return lines;
}

TEST(Replay, HistoryFileDrawsEveryLineInTheSpareRow) {
  ReplayStation r;
  r.Write("HSTS\\TK011200.HST", Track());
  const std::string before = std::string(r.t.state.tables.stationRecord[1].view());
  r.t.keys.Type("tk011200{Enter}{Enter}");
  ChooseReplayFile(r.t.state, r.t.platform);
  EXPECT_EQ(r.t.state.error.fileName, "HSTS\\TK011200.HST");
  ASSERT_EQ(r.drawn.size(), 12u);
  EXPECT_EQ(r.drawn.back(), Track().back());
  EXPECT_EQ(r.trackChecks, 0);  // no call given: nothing is tracked
  EXPECT_EQ(r.t.state.screen.currentPage, "MAP");
  EXPECT_EQ(std::string(r.t.state.tables.stationRecord[1].view()), before);
  EXPECT_EQ(r.t.state.files.lastReplayName, "TK011200");
}

// The tracks go on the map: the page already drawn, or a new drawing when
// there is no second page or a load left the map page empty.
TEST(Replay, DrawsOnTheMapPage) {
  const struct {
    bool twoPages;
    bool stale;
    int drawings;
  } kCases[] = {{true, false, 0}, {true, true, 1}, {false, false, 1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.twoPages) + std::to_string(c.stale));
    ReplayStation r;
    int drawings = 0;
    r.t.state.hooks.selectMap = [&](State&, Platform&) { ++drawings; };
    r.t.state.screen.twoPages = c.twoPages;
    r.t.state.screen.visiblePage = 0;
    r.t.state.ui.mapStale = c.stale;
    r.Write("HSTS\\TK011200.HST", Track());
    r.t.keys.Type("tk011200{Enter}{Enter}");
    ChooseReplayFile(r.t.state, r.t.platform);
    EXPECT_EQ(r.drawn.size(), 12u);
    EXPECT_EQ(drawings, c.drawings);
    EXPECT_FALSE(r.t.state.ui.mapStale);
    EXPECT_EQ(r.t.state.screen.visiblePage, c.twoPages && !c.stale ? 1 : 0);
  }
}

// A key during the replay puts the map cursor on the line's station, and the
// end brings it back to the centre; an open NMEA log stops the replay before
// it starts.
TEST(Replay, TheMapCursorFollowsAndReturns) {
  ReplayStation r;
  State& st = r.t.state;
  st.settings.centerLat = 38.95f;
  st.settings.centerLon = 76.4f;  // the track's first fix lies 10 pixels west
  st.map.mapScaleK = 100;
  st.map.aspectX = 1;
  r.Write("HSTS\\TK011200.HST", Track());
  r.t.keys.Type("tk011200{Enter}{Enter}F");
  ChooseReplayFile(st, r.t.platform);
  ASSERT_EQ(r.drawn.size(), 12u);
  // The ring (radius 4, colour 14) stays where the key found the station,
  // and a new one stands at the centre.
  EXPECT_EQ(r.t.screen.Point(310 + 4, 175), 14);
  EXPECT_EQ(r.t.screen.Point(320 + 4, 175), 14);
  EXPECT_FLOAT_EQ(st.map.cursorLat, 38.95f);
  EXPECT_FLOAT_EQ(st.map.cursorLon, 76.4f);
  EXPECT_TRUE(st.symbols.cursorShown);

  r.drawn.clear();
  st.decode.nmeaLog = true;
  r.t.keys.Type("tk011200{Enter}{Enter}");
  ChooseReplayFile(st, r.t.platform);
  EXPECT_TRUE(r.drawn.empty());
}

TEST(Replay, OneStationFilterKeepsItInView) {
  ReplayStation r;
  r.Write("HSTS\\T1.HST", Track());
  r.t.keys.Type("T1{Enter}k1{Enter}");
  ChooseReplayFile(r.t.state, r.t.platform);
  ASSERT_EQ(r.drawn.size(), 6u);
  for (const std::string& line : r.drawn) EXPECT_EQ(line.substr(0, 4), "K1AB");
  EXPECT_EQ(r.trackChecks, 6);
}

TEST(Replay, KeysSetSpeedAndQuit) {
  ReplayStation r;
  r.Write("HSTS\\T1.HST", Track());
  r.t.keys.Type("T1{Enter}{Enter}SQ");
  const double start = r.t.clock.Seconds();
  ChooseReplayFile(r.t.state, r.t.platform);
  EXPECT_EQ(r.drawn.size(), 2u);
  EXPECT_DOUBLE_EQ(r.t.state.files.replayDelay, 1.6);
  EXPECT_LT(r.t.clock.Seconds() - start, 3);  // 0.4 s after the first line, then Q
  EXPECT_EQ(r.t.state.symbols.replayDots, 0);
}

TEST(Replay, BackupFileReplaysItsStationBlockOnly) {
  ReplayStation r;
  r.Write("BAKS\\OLD.BK", {"c, 38 , 76 , 64 ", "l,N0CALL    011200 own", "d,*K1AB>APRS",
                           "p," + Track()[0], "p," + Track()[1], "a,log", "p," + Track()[2]});
  r.t.keys.Type("OLD.BK{Enter}{Enter}");
  ChooseReplayFile(r.t.state, r.t.platform);
  EXPECT_EQ(r.t.state.files.replayMode, -1);
  EXPECT_EQ(r.drawn, (std::vector<std::string>{Track()[0], Track()[1]}));
}

TEST(Replay, RawNmeaLinesAreDecoded) {
  ReplayStation r;
  r.Write("TRIP.DOS", {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
                       "$GPGGA,123520,4807.040,N,01131.010,E,1,08,0.9,545.4,M,46.9,M,,*43",
                       "$GPRMC,123521,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*00",
                       "$GPGSV,2,1,08,01,40,083,46*75"});
  r.t.keys.Type("TRIP.DOS{Enter}{Enter}");
  ChooseReplayFile(r.t.state, r.t.platform);
  ASSERT_EQ(r.drawn.size(), 2u);  // the bad checksum and the GSV sentence give no record
  EXPECT_EQ(r.drawn[0], "GPS       /231235z4807.04N/01131.00E>084/022NMEA");
  const RecordPosition pos = ReadRecordPosition(Record80(r.drawn[0]).view());
  EXPECT_NEAR(pos.lat, 48.1173, 1e-3);
  EXPECT_NEAR(pos.lon, -11.5167, 1e-3);
  EXPECT_EQ(r.drawn[1].substr(0, 18), "GPS       /001235z");
}

TEST(Replay, MemoryReplayTakesEveryRowAndEndsAtOnceWhenEmpty) {
  ReplayStation r;
  r.t.keys.Type("{Enter}");
  ReplayMemory(r.t.state, r.t.platform);
  EXPECT_TRUE(r.drawn.empty());

  const std::vector<std::string> track = Track();
  for (int i = 0; i < 4; ++i) r.t.state.tables.trackHistory[i + 1].Set(track[i]);
  r.t.state.tables.trackCount = 4;
  r.t.keys.Type("{Enter}");
  ReplayMemory(r.t.state, r.t.platform);
  EXPECT_EQ(r.drawn.size(), 4u);
}

TEST(Replay, MissingOrMalformedFiles) {
  ReplayStation r;
  r.t.keys.Type("NOSUCH{Enter}");
  ChooseReplayFile(r.t.state, r.t.platform);
  EXPECT_TRUE(r.drawn.empty());

  r.t.state.error.errorCode = 0;
  r.Write("HSTS\\BAD.HST",
          {std::string(500, 'K'), std::string("\x01\x02\xff\x00z", 5), "K1", "", Track()[0]});
  r.t.keys.Type("BAD{Enter}{Enter}");
  ChooseReplayFile(r.t.state, r.t.platform);
  EXPECT_EQ(r.drawn.size(), 4u);
  EXPECT_EQ(r.drawn[0].size(), 80u);
  EXPECT_EQ(r.t.state.files.skippedLines, 1);
}

}  // namespace
}  // namespace kivo
