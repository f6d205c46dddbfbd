#include "files/replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/station_table.h"
#include "files/files_fixture.h"
#include "files/quit_save.h"
#include "gfx/screen.h"
#include "maps/map_index.h"
#include "support/test_station.h"
#include "symbols/station_drawing.h"

namespace kivo {
namespace {

using test::TestStation;

// A station on headless devices with its maps read as start-up reads them.
// The replay pauses after every line it draws: at that tick the spare row
// holds the line, and the station records it (and once more at the end).
struct ReplayStation {
  TestStation t;
  std::vector<std::string> drawn;
  ReplayStation() {
    t.state.map.useListCenter = true;
    ReadMapIndex(t.state, t.platform);
    t.state.map.borderRange = t.state.settings.mapRange;
    t.host.SetTickHook([this] { Collect(); });
  }
  ~ReplayStation() { t.host.SetTickHook(nullptr); }
  void Write(const std::string& name, const std::vector<std::string>& lines) {
    ASSERT_EQ(t.files.WriteLines(name, lines, Files::Write::kReplace), 0);
  }
  // A replay chosen with the typed keys; drawn holds its lines only.
  void Choose(const std::string& keys) {
    Restart();
    t.keys.Type(keys);
    ChooseReplayFile(t.state, t.platform);
    Collect();
  }
  void Memory(const std::string& keys) {
    Restart();
    t.keys.Type(keys);
    ReplayMemory(t.state, t.platform);
    Collect();
  }
  // Views that leave the map page as it is: no drawing at the replay's start.
  void KeepMapPage() {
    t.state.screen.twoPages = true;
    t.state.screen.mapStale = false;
  }

 private:
  void Restart() {
    drawn.clear();
    t.state.files.replayLines = 0;
    seen_ = 0;
  }
  // A key that ends the replay leaves no pause after its line.
  void Collect() {
    const int lines = t.state.files.replayLines;
    if (lines > seen_)
      drawn.emplace_back(t.state.tables.stationRecord[t.state.tables.SpareStationRow()].Trimmed());
    seen_ = lines;
  }
  int seen_ = 0;
};

// Pixels of a box around a position that differ between two screens.
int Differences(State& st, const gfx::Screen& a, const gfx::Screen& b, double lat, double lon) {
  const ScreenPoint at = ProjectPoint(st, 0, 0, static_cast<float>(lon), static_cast<float>(lat));
  int count = 0;
  for (int y = static_cast<int>(at.y) - 8; y <= static_cast<int>(at.y) + 8; ++y) {
    for (int x = static_cast<int>(at.x) - 8; x <= static_cast<int>(at.x) + 8; ++x) {
      if (a.Point(x, y) != b.Point(x, y)) ++count;
    }
  }
  return count;
}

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
  State& st = r.t.state;
  r.Write("HSTS\\TK011200.HST", Track());
  const std::string before = std::string(st.tables.stationRecord[1].view());
  const float lat = st.settings.centerLat, lon = st.settings.centerLon;
  r.Choose("tk011200{Enter}{Enter}");
  EXPECT_EQ(st.error.fileName, "HSTS\\TK011200.HST");
  ASSERT_EQ(r.drawn.size(), 12u);
  EXPECT_EQ(r.drawn.back(), Track().back());
  EXPECT_FLOAT_EQ(st.settings.centerLat, lat);  // no call given: nothing is tracked
  EXPECT_FLOAT_EQ(st.settings.centerLon, lon);
  EXPECT_EQ(st.screen.currentPage, "MAP");
  EXPECT_EQ(std::string(st.tables.stationRecord[1].view()), before);
  EXPECT_EQ(st.files.lastReplayName, "TK011200");

  // The tracks stand on the map: the same view drawn without them differs
  // where they are, and only there.
  ReplayStation plain;
  SelectMap(plain.t.state, plain.t.platform);
  const RecordPosition last = ReadRecordPosition(Record80(Track().back()).view());
  EXPECT_GT(Differences(st, r.t.screen, plain.t.screen, last.lat, last.lon), 0);
  EXPECT_EQ(Differences(st, r.t.screen, plain.t.screen, 33.5, 112.0), 0);
}

// The tracks go on the map: the page already drawn, or a new drawing when
// there is no second page or a load left the map page empty.
TEST(Replay, DrawsOnTheMapPage) {
  const struct {
    bool twoPages;
    bool stale;
    bool drawing;
  } kCases[] = {{true, false, false}, {true, true, true}, {false, false, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.twoPages) + std::to_string(c.stale));
    ReplayStation r;
    State& st = r.t.state;
    st.screen.twoPages = c.twoPages;
    st.screen.visiblePage = 0;
    st.screen.mapStale = c.stale;
    st.map.mapDrawTime = -1;  // a drawing sets the clock's time
    r.Write("HSTS\\TK011200.HST", Track());
    r.Choose("tk011200{Enter}{Enter}");
    EXPECT_EQ(r.drawn.size(), 12u);
    EXPECT_EQ(st.map.mapDrawTime != -1, c.drawing);
    EXPECT_FALSE(st.screen.mapStale);
    EXPECT_EQ(st.screen.visiblePage, c.twoPages ? 1 : 0);  // a drawing shows the map page
  }
}

// A key during the replay puts the map cursor on the line's station, and the
// end brings it back to the centre; an open NMEA log stops the replay before
// it starts.
TEST(Replay, TheMapCursorFollowsAndReturns) {
  ReplayStation r;
  State& st = r.t.state;
  r.KeepMapPage();  // the scale below stays: no drawing
  st.settings.centerLat = 38.95f;
  st.settings.centerLon = 76.4f;  // the track's first fix lies 10 pixels west
  st.view.mapScaleK = 100;
  st.view.aspectX = 1;
  st.symbols.replayDots = -1;  // dots: the ring stands clear of the track
  r.Write("HSTS\\TK011200.HST", Track());
  r.Choose("tk011200{Enter}{Enter}F");
  ASSERT_EQ(r.drawn.size(), 12u);
  EXPECT_NE(r.t.screen.Point(310, 175), 0);  // the first fix's dot
  // The ring (radius 4, colour 14) stays where the key found the station,
  // and a new one stands at the centre.
  EXPECT_EQ(r.t.screen.Point(310 + 4, 175), 14);
  EXPECT_EQ(r.t.screen.Point(320 + 4, 175), 14);
  EXPECT_FLOAT_EQ(st.view.cursorLat, 38.95f);
  EXPECT_FLOAT_EQ(st.view.cursorLon, 76.4f);
  EXPECT_TRUE(st.symbols.cursorShown);

  st.decode.nmeaLog = true;
  r.Choose("tk011200{Enter}{Enter}");
  EXPECT_TRUE(r.drawn.empty());
}

// With one call given, a fix outside the view moves the view after it and
// draws the map there; a view that holds the track stays.
TEST(Replay, OneStationFilterKeepsItInView) {
  const struct {
    float lat, lon;
    bool moves;
  } kCases[] = {{40.5f, 90.5f, true}, {38.95f, 76.55f, false}};
  const RecordPosition last = ReadRecordPosition(Record80(Track()[10]).view());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.lon);
    ReplayStation r;
    State& st = r.t.state;
    r.KeepMapPage();
    st.settings.centerLat = c.lat;
    st.settings.centerLon = c.lon;
    st.settings.mapRange = 64;
    st.map.borderRange = 64;
    st.map.mapDrawTime = -1;
    r.Write("HSTS\\T1.HST", Track());
    r.Choose("T1{Enter}k1{Enter}");
    ASSERT_EQ(r.drawn.size(), 6u);
    for (const std::string& line : r.drawn) EXPECT_EQ(line.substr(0, 4), "K1AB");
    EXPECT_EQ(st.map.mapDrawTime != -1, c.moves);
    if (!c.moves) {
      EXPECT_FLOAT_EQ(st.settings.centerLat, c.lat);
      EXPECT_FLOAT_EQ(st.settings.centerLon, c.lon);
      continue;
    }
    // The last fix lies inside the tracking window around the new centre.
    const float range = st.settings.mapRange;
    EXPECT_LE(std::fabs(st.settings.centerLat - last.lat), 0.7 * range / 75 + 0.05);
    EXPECT_LE(std::fabs(st.settings.centerLon - last.lon),
              range / (st.view.cosCenterLat * 75) + 0.05);
  }
}

TEST(Replay, KeysSetSpeedAndQuit) {
  ReplayStation r;
  r.Write("HSTS\\T1.HST", Track());
  const double start = r.t.clock.Seconds();
  r.Choose("T1{Enter}{Enter}SQ");
  EXPECT_EQ(r.drawn.size(), 2u);
  EXPECT_DOUBLE_EQ(r.t.state.files.replayDelay, 1.6);
  EXPECT_LT(r.t.clock.Seconds() - start, 3);  // 0.4 s after the first line, then Q
  EXPECT_EQ(r.t.state.symbols.replayDots, 0);
}

TEST(Replay, BackupFileReplaysItsStationBlockOnly) {
  ReplayStation r;
  r.Write("BAKS\\OLD.BK", {"c, 38 , 76 , 64 ", "l,N0CALL    011200 own", "d,*K1AB>APRS",
                           "p," + Track()[0], "p," + Track()[1], "a,log", "p," + Track()[2]});
  r.Choose("OLD.BK{Enter}{Enter}");
  EXPECT_EQ(r.t.state.files.replayMode, -1);
  EXPECT_EQ(r.drawn, (std::vector<std::string>{Track()[0], Track()[1]}));
}

TEST(Replay, RawNmeaLinesAreDecoded) {
  ReplayStation r;
  r.Write("TRIP.DOS", {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
                       "$GPGGA,123520,4807.040,N,01131.010,E,1,08,0.9,545.4,M,46.9,M,,*43",
                       "$GPRMC,123521,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*00",
                       "$GPGSV,2,1,08,01,40,083,46*75"});
  r.Choose("TRIP.DOS{Enter}{Enter}");
  ASSERT_EQ(r.drawn.size(), 2u);  // the bad checksum and the GSV sentence give no record
  EXPECT_EQ(r.drawn[0], "GPS       /231235z4807.04N/01131.00E>084/022NMEA");
  const RecordPosition pos = ReadRecordPosition(Record80(r.drawn[0]).view());
  EXPECT_NEAR(pos.lat, 48.1173, 1e-3);
  EXPECT_NEAR(pos.lon, -11.5167, 1e-3);
  EXPECT_EQ(r.drawn[1].substr(0, 18), "GPS       /001235z");
}

TEST(Replay, MemoryReplayTakesEveryRowAndEndsAtOnceWhenEmpty) {
  ReplayStation r;
  r.Memory("{Enter}");
  EXPECT_TRUE(r.drawn.empty());

  const std::vector<std::string> track = Track();
  for (int i = 0; i < 4; ++i) r.t.state.tables.trackHistory[i + 1].Set(track[i]);
  r.t.state.tables.trackCount = 4;
  r.Memory("{Enter}");
  EXPECT_EQ(r.drawn, (std::vector<std::string>(track.begin(), track.begin() + 4)));
}

TEST(Replay, MissingOrMalformedFiles) {
  ReplayStation r;
  r.Choose("NOSUCH{Enter}");
  EXPECT_TRUE(r.drawn.empty());

  r.t.state.error.errorCode = 0;
  r.Write("HSTS\\BAD.HST",
          {std::string(500, 'K'), std::string("\x01\x02\xff\x00z", 5), "K1", "", Track()[0]});
  r.Choose("BAD{Enter}{Enter}");
  EXPECT_EQ(r.drawn.size(), 4u);
  EXPECT_EQ(r.drawn[0].size(), 80u);
  EXPECT_EQ(r.t.state.files.skippedLines, 1);
}

}  // namespace
}  // namespace kivo
