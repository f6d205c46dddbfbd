// Track histories and backups gathered into per-station tracks, and the
// record stamps' day, hour and minute placed in their month.
#include "files/export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock_text.h"

namespace kivo {
namespace {

// Builds the expected values as whole UTC seconds since the epoch of DaysFromCivil; there is no
// seconds argument because the stamps stop at the minute.
int64_t At(int year, int month, int day, int hour, int minute) {
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60;
}

// The stamp carries no month, so the writing time supplies it. From 14 March 09:26, 150900z is
// under a day ahead and stays in March, while 162300z is over two days ahead and drops to
// February. Day 0, day 32, minute 60, a letter or a short stamp must be refused.
TEST(TrackExport, StampsTakeTheLatestMonthNotAfterTheWriting) {
  const CivilTime written{2026, 3, 14, 9, 26, 0};
  const struct {
    const char* stamp;
    int64_t expected;  // -1: does not read
  } kCases[] = {
      {"140925z", At(2026, 3, 14, 9, 25)},
      {"011200z", At(2026, 3, 1, 12, 0)},
      {"150900z", At(2026, 3, 15, 9, 0)},   // a clock a little ahead
      {"162300z", At(2026, 2, 16, 23, 0)},  // too far ahead: the month before
      {"310000z", At(2026, 1, 31, 0, 0)},   // February has no 31st
      {"290000z", At(2026, 1, 29, 0, 0)},
      {"000000z", -1},
      {"322359z", -1},
      {"142460z", -1},
      {"14a900z", -1},
      {"1409", -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stamp);
    int64_t t = 0;
    EXPECT_EQ(StampMoment(c.stamp, written, t), c.expected != -1);
    if (c.expected != -1) {
      EXPECT_EQ(t, c.expected);
    }
  }
  // Across the turn of the year.
  int64_t t = 0;
  // 31 January 2027 would lie weeks ahead, so the month steps back into the previous year.
  ASSERT_TRUE(StampMoment("312330z", CivilTime{2027, 1, 1, 0, 10, 0}, t));
  EXPECT_EQ(t, At(2026, 12, 31, 23, 30));
  // Here the month after the writing is the right one: the stamp is only 20 minutes ahead of it.
  ASSERT_TRUE(StampMoment("010010z", CivilTime{2026, 12, 31, 23, 50, 0}, t));
  EXPECT_EQ(t, At(2027, 1, 1, 0, 10));
}

TEST(TrackExport, GathersEachStationsPositionsInTimeOrder) {
  const CivilTime written{2026, 3, 14, 12, 0, 0};
  TrackSource history;
  history.lines = {
      "N1XYZ-9   =141102z4231.35N/07105.05W>090/045 mobile",
      "N1XYZ-9   =141101z4230.10N/07110.20W>090/045 mobile",
      "K1NEW     @141100z0000.00N/00000.00W/000/000",  // a new row, no position yet
      "BADLINE",
      "W1AW      !141000z41xx.00N/07243.00W#",
      "",
      "W2OLD     1234567!141000z4000.00N/07400.00W-000/000 older layout",
  };
  TrackSource backup;
  backup.backup = true;
  backup.lines = {
      "c, 42.35 , 71.06 , 64 ",
      "p,N1XYZ-9   =141102z4231.35N/07105.05W>090/045 mobile",  // the history's last again
      "p,W1AW      !141000z4145.00N/07243.00W#PHG5360",
      "l,W1AW      141000 >status",
  };
  history.written = backup.written = written;
  const TrackSet set = GatherTracks({history, backup});
  ASSERT_EQ(set.stations.size(), 3u);
  // Seven of the eleven lines add no point, but only three count as skipped.
  EXPECT_EQ(set.skipped, 3);
  const StationTrack& mobile = set.stations[0];
  EXPECT_EQ(mobile.call, "N1XYZ-9");
  // The history holds 11:02 before 11:01 and the backup repeats 11:02, so two points in rising
  // time prove both the sorting and the merging.
  ASSERT_EQ(mobile.points.size(), 2u);
  EXPECT_EQ(mobile.points[0].utcSeconds, At(2026, 3, 14, 11, 1));
  // Degrees and decimal minutes: 4230.10N is 42 + 30.10/60. West longitude is positive here.
  EXPECT_NEAR(mobile.points[0].lat, 42 + 30.10 / 60, 1e-9);
  EXPECT_NEAR(mobile.points[0].lon, 71 + 10.20 / 60, 1e-9);
  EXPECT_EQ(mobile.points[1].utcSeconds, At(2026, 3, 14, 11, 2));
  // W2OLD precedes W1AW because W1AW's history line has an unreadable latitude; its first usable
  // position comes from the backup, which is read second.
  EXPECT_EQ(set.stations[1].call, "W2OLD");
  EXPECT_EQ(set.stations[1].points[0].comment, "older layout");
  EXPECT_EQ(set.stations[2].call, "W1AW");
  EXPECT_EQ(set.stations[2].points.size(), 1u);
}

TEST(TrackExport, DocumentsEscapeWhatTheRecordsHold) {
  TrackSet set;
  // Longitude is held west-positive, so -151.25 is east and both documents must write it as
  // 151.25.
  set.stations.push_back({"A&B<1>", {{At(2026, 3, 14, 11, 1), -33.5, -151.25, "\"x\" & 'y' <z>"}}});
  const std::string gpx = GpxDocument(set);
  EXPECT_NE(gpx.find("<name>A&amp;B&lt;1&gt;</name>"), std::string::npos);
  EXPECT_NE(gpx.find("<trkpt lat=\"-33.500000\" lon=\"151.250000\">"
                     "<time>2026-03-14T11:01:00Z</time>"
                     "<desc>&quot;x&quot; &amp; &apos;y&apos; &lt;z&gt;</desc></trkpt>"),
            std::string::npos);
  const std::string kml = KmlDocument(set);
  // KML coordinates put longitude before latitude, the reverse of the order in the GPX attributes.
  EXPECT_NE(kml.find("<when>2026-03-14T11:01:00Z</when></TimeStamp><Point>"
                     "<coordinates>151.250000,-33.500000</coordinates>"),
            std::string::npos);
  EXPECT_EQ(kml.find("<LineString>"), std::string::npos) << "one position draws no line";
}

}  // namespace
}  // namespace kivo
