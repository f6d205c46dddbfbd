/*
 * Saves the track history and the traffic log on a headless test station, then checks the files
 * written and the rows left in memory. The two behave differently after a save: the track history
 * is emptied by resetting its count, while the traffic log keeps its rows and blanks one as a
 * mark. With logging off neither save changes a file these tests look for.
 */
#include "files/history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/station_table.h"
#include "files/backup.h"
#include "files/files_fixture.h"
#include "files/quit_save.h"
#include "station/periodic_pass.h"
#include "support/test_station.h"
#include "ui/stored_position.h"

namespace kivo {
namespace {

using test::TestStation;

// Fills rows 1 to rows, since row 0 is not used, and sets the count directly, so no automatic save
// can start. The longitude digit is r % 10, which keeps the records equally long; row 10 gets
// 07630.00W.
void FillHistory(State& st, int rows) {
  for (int r = 1; r <= rows; ++r) {
    st.tables.trackHistory[r].Set(
        test::Record("K1AB", "011200z", "3857.00N/0763" + std::to_string(r % 10) + ".00W>"));
  }
  st.tables.trackCount = rows;
}

TEST(TrackHistory, LoggingOffEmptiesWithoutWriting) {
  TestStation t;
  FillHistory(t.state, 5);
  SaveTrackHistory(t.state, t.platform);
  // The rows are dropped even though no file received them.
  EXPECT_EQ(t.state.tables.trackCount, 0);
  std::vector<std::string> names;
  t.files.List("HSTS\\*", names);
  EXPECT_TRUE(names.empty());
}

TEST(TrackHistory, LoggingOnWritesTheDatedFile) {
  TestStation t;
  t.state.settings.logEnabled = -1;
  t.state.tables.localStamp = "211633";
  FillHistory(t.state, 3);
  SaveTrackHistory(t.state, t.platform);
  EXPECT_EQ(t.state.tables.trackCount, 0);
  std::vector<std::string> lines;
  ASSERT_EQ(t.files.ReadLines("HSTS\\TK211633.HST", lines), 0);
  ASSERT_EQ(lines.size(), 3u);
  // Saving resets only the count. Row 1 still holds its text, so it can be compared with the
  // file's first line.
  EXPECT_EQ(lines[0], std::string(t.state.tables.trackHistory[1].Trimmed()));
}

// The 98th moved position writes the history out before it is stored.
TEST(TrackHistory, FullHistoryIsSavedByTheStationTable) {
  TestStation t;
  t.state.settings.logEnabled = -1;
  AddStation(t.state, t.platform, "K1AB");
  for (int i = 0; i < 100; ++i) {
    t.state.tables.currentStation = 1;
    // The longitude changes on each turn, from 01000.00W up to 05900.00W and round again, so each
    // position counts as a move. Of the 100 stored, 98 reach the file and 2 stay in memory.
    t.state.handover.newPositText =
        test::Record("K1AB", "011200z", "3857.00N/0" + std::to_string(10 + i % 50) + "00.00W>");
    StorePosition(t.state, t.platform);
  }
  std::vector<std::string> lines;
  ASSERT_EQ(t.files.ReadLines("HSTS\\TK010000.HST", lines), 0);
  EXPECT_EQ(lines.size(), 98u);
  EXPECT_EQ(t.state.tables.trackCount, 2);
}

TEST(TrackHistory, MissingFolderOrFullDiskKeepsTheRows) {
  TestStation t;
  t.state.settings.logEnabled = -1;
  FillHistory(t.state, 4);
  test::RemoveTree(t.HostPath("HSTS"));
  SaveTrackHistory(t.state, t.platform);
  EXPECT_EQ(t.state.error.errorCode, 76);
  // A failed save must not reset the count, or the unsaved rows would be lost.
  EXPECT_EQ(t.state.tables.trackCount, 4);

  TestStation full;
  full.state.settings.logEnabled = -1;
  FillHistory(full.state, 4);
  full.files.FailWritesAfter(20);
  SaveTrackHistory(full.state, full.platform);
  EXPECT_EQ(full.state.tables.trackCount, 4);
}

TEST(TrafficLog, SaveMarksTheRowBeforeTheLast) {
  TestStation t;
  t.state.settings.logEnabled = -1;
  t.state.tables.localStamp = "211633";
  for (int i = 1; i <= 5; ++i) AddTraffic(t.state, t.platform, "line " + std::to_string(i));
  SaveTrafficLog(t.state, t.platform);
  std::vector<std::string> lines;
  ASSERT_EQ(t.files.ReadLines("LOGS\\BL211633.LOG", lines), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"line 1", "line 2", "line 3", "line 4", "line 5"}));
  EXPECT_EQ(t.state.tables.trafficCount, 5);  // the log stays
  // Row 4 is blank after the save, yet the file has its text, so the row must be written out
  // before it is blanked.
  EXPECT_TRUE(t.state.tables.trafficLog[4].Blank());
  EXPECT_EQ(t.state.tables.trafficLog[5].Trimmed(), "line 5");

  TestStation off;
  AddTraffic(off.state, off.platform, "a");
  AddTraffic(off.state, off.platform, "b");
  SaveTrafficLog(off.state, off.platform);
  EXPECT_EQ(off.state.tables.trafficLog[1].Trimmed(), "a");  // logging off: nothing marked
}

// A full traffic log asks the periodic pass for a save.
TEST(TrafficLog, FullLogRequestsASave) {
  TestStation t;
  t.state.settings.logEnabled = -1;
  for (int i = 1; i <= 190; ++i) AddTraffic(t.state, t.platform, "line " + std::to_string(i));
  ASSERT_TRUE(t.state.tables.logSaveRequest);
  PeriodicPass(t.state, t.platform);
  EXPECT_FALSE(t.state.tables.logSaveRequest);
  std::vector<std::string> names, lines;
  // No stamp is set here, so the file is found by pattern. A single match shows that filling the
  // log and the pass together wrote one file.
  ASSERT_EQ(t.files.List("LOGS\\BL*.LOG", names), 0);
  ASSERT_EQ(names.size(), 1u);
  ASSERT_EQ(t.files.ReadLines("LOGS\\" + names[0], lines), 0);
  EXPECT_EQ(lines.size(), 189u);
}

}  // namespace
}  // namespace kivo
