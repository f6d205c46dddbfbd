/*
 * Checks that looking up a station through the index gives the same row as walking the station
 * table from row 0 and stopping at the first match. A parameterized test runs lists of steps on a
 * test station and calls ExpectAgrees after each step, so a mismatch shows up at the step that
 * caused it. The steps add, store, sort, delete, clear and load stations, and some of them set
 * table fields directly. Two further tests cover the row pointers a sort must carry along, and
 * StationIndex alone against a std::map.
 */
#include "core/station_index.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/station_table.h"
#include "core/text_value.h"
#include "files/backup.h"
#include "support/test_station.h"
#include "ui/stored_position.h"

namespace kivo {
namespace {

std::string Key(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "ST%05d", n);
  return buf;
}

std::string CallAt(const State& st, int row) {
  return std::string(st.tables.stationRecord[row].Get(rec::kCall));
}

// Every call in the table, and a few that are not, found where the walk
// over rows 0..last that the index replaces finds them (its first row); the
// index agrees with the table row by row.
void ExpectAgrees(test::TestStation& t, const std::vector<std::string>& absent = {}) {
  Tables& tb = t.state.tables;
  std::string why;
  // A failed ASSERT returns from this helper alone; the calling test goes on with its next step.
  ASSERT_TRUE(StationIndexAgrees(tb, &why)) << why;
  std::map<std::string, int> walk;
  const int last = std::clamp(tb.stationCount, 0, tb.StationCapacity() - 1);
  // emplace keeps an entry that is already there, so a call held by rows 3 and 8 stays mapped to
  // 3, the first match.
  for (int r = 0; r <= last; ++r) walk.emplace(std::string(tb.stationRecord[r].Get(rec::kCall)), r);
  for (const std::string& k : absent) walk.emplace(PadKey(k), -1);
  for (const auto& [k, row] : walk) {
    // FindStation answers through currentStation, so this loop leaves that field on the last key
    // tried. A step that needs a certain row must select it again.
    FindStation(t.state, t.platform, k);
    ASSERT_EQ(tb.currentStation, row) << '"' << k << '"';
  }
}

void Fill(test::TestStation& t, int first, int last) {
  for (int i = first; i <= last; ++i) AddStation(t.state, t.platform, Key(i));
}

// The text goes to the row currentStation names, so select it with FindStation first.
void Store(test::TestStation& t, const std::string& call, const std::string& stamp) {
  t.state.handover.newPositText = PadKey(call) + " !" + stamp + "4903.50N/07201.75W-090/010 moved";
  t.state.handover.positReady = true;
  StorePosition(t.state, t.platform);
}

// Row 0 counts toward the capacity, which is why the cases fill up to Cap(t) - 1.
int Cap(const test::TestStation& t) {
  return t.state.tables.StationCapacity();
}

using Step = void (*)(test::TestStation&);

class StationIndexAt : public testing::TestWithParam<int> {};

TEST_P(StationIndexAt, AgreesWithTheTableAfterEveryOperation) {
  const struct {
    const char* name;
    // Run in order on one station. In the second case 25 calls go into a full table: the 1st, 11th
    // and 21st each drop ten rows, so keys 1 to 30 are gone. In the delete case rows 20 to 24 go
    // first, then the request for 20 rows from row 50 is cut to the six left, which hold keys 55
    // to 60.
    std::vector<Step> steps;
    std::vector<std::string> gone;  // calls no longer in the table at the end
  } kCases[] = {
      {"add to capacity", {[](test::TestStation& t) { Fill(t, 1, Cap(t) - 1); }}, {}},
      {"a full table drops the ten oldest",
       {[](test::TestStation& t) { Fill(t, 1, Cap(t) - 1); },
        [](test::TestStation& t) { Fill(t, Cap(t), Cap(t) + 24); }},
       {Key(1), Key(10), Key(30)}},
      {"sort by time, then find every row where it went",
       {[](test::TestStation& t) { Fill(t, 1, 200); },
        [](test::TestStation& t) {
          Tables& tb = t.state.tables;
          for (int r = 1; r <= 200; ++r) {
            // Scatters the times: row 1 gets "081331z". The pattern repeats after 120 rows, so
            // rows 1 and 121 tie and the sort has to cope with equal stamps.
            char stamp[16];
            std::snprintf(stamp, sizeof stamp, "%02d%02d%02dz", 1 + (r * 7) % 28, (r * 13) % 24,
                          (r * 31) % 60);
            tb.stationRecord[r].Put(rec::kStamp, stamp);
          }
          // SortByTime alternates between the status table and the stations; this makes the
          // stations next.
          tb.sortStationsNext = true;
          SortByTime(t.state, t.platform);
        }},
       {}},
      {"delete in the middle, then at the end",
       {[](test::TestStation& t) { Fill(t, 1, 60); },
        [](test::TestStation& t) { DeleteStations(t.state, 20, 5); },
        [](test::TestStation& t) { DeleteStations(t.state, 50, 20); }},
       {Key(20), Key(24), Key(60)}},
      {"kill a station",
       {[](test::TestStation& t) { Fill(t, 1, 8); },
        [](test::TestStation& t) { KillStation(t.state, t.platform, 3); }},
       {Key(3)}},
      {"hourly shift",
       {[](test::TestStation& t) { Fill(t, 1, 30); },
        [](test::TestStation& t) { ShiftHourSlots(t.state); }},
       {}},
      {"clear all",
       {[](test::TestStation& t) { Fill(t, 1, 30); },
        [](test::TestStation& t) { ClearAll(t.state); },
        [](test::TestStation& t) { Fill(t, 100, 104); }},
       {Key(1), Key(30)}},
      {"the connect-time burst writes new calls over old rows",
       {[](test::TestStation& t) { Fill(t, 1, Cap(t) - 1); },
        [](test::TestStation& t) {
          Tables& tb = t.state.tables;
          tb.fastAddSet = true;
          tb.fastAddStart = t.clock.Seconds();
          for (int i = 0; i < 5; ++i) {
            // Inside the window a full table hands out rows 1, 2, 3 and so on without searching,
            // so the five stores overwrite keys 1 to 5.
            FindStation(t.state, t.platform, "BURST" + std::to_string(i));
            Store(t, "BURST" + std::to_string(i), "011200z");
          }
          // Closes the window; otherwise the lookups in ExpectAgrees would be handed rows instead
          // of searching.
          tb.fastAddSet = false;
        }},
       {Key(1), Key(5)}},
      {"a call in two rows is found in the first, then in the other",
       {[](test::TestStation& t) { Fill(t, 1, 10); },
        [](test::TestStation& t) {
          // A received line renames row 8 to row 3's call.
          t.state.tables.currentStation = 8;
          // Key(3) now stands in rows 3 and 8 and must be found in 3. Once the next step deletes
          // row 3, the copy moves up to row 7 and must be found there.
          t.state.handover.newPositText = PadKey(Key(3)) + " !011200z4903.50N/07201.75W-";
          t.state.handover.positReady = true;
          StorePosition(t.state, t.platform);
        },
        [](test::TestStation& t) { DeleteStations(t.state, 3, 1); }},
       {Key(8)}},
      {"a station that came without a fix is taken back",
       {[](test::TestStation& t) { Fill(t, 1, 10); },
        [](test::TestStation& t) { --t.state.tables.stationCount; }},
       {Key(10)}},
      {"a backup loaded whole, then appended",
       {[](test::TestStation& t) { Fill(t, 1, 10); },
        [](test::TestStation& t) {
          std::vector<std::string> lines = {"l," + PadKey("N0CALL") + " 011200 status"};
          for (int i = 500; i < 520; ++i)
            lines.push_back("p," + PadKey(Key(i)) + " !011200z4903.50N/07201.75W-");
          ReadBackupLines(t.state, t.platform, lines, LoadMode::kLoad);
        },
        [](test::TestStation& t) {
          // Keys 510 to 519 are already loaded and 520 to 539 are new, so the append meets both
          // kinds.
          std::vector<std::string> lines;
          for (int i = 510; i < 540; ++i)
            lines.push_back("p," + PadKey(Key(i)) + " !011300z4903.50N/07201.75W-");
          ReadBackupLines(t.state, t.platform, lines, LoadMode::kAppend);
        }},
       {Key(1), Key(10)}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    test::TestStation t;
    t.state.tables.SizeStationTable(GetParam());
    ASSERT_EQ(Cap(t), GetParam());
    // With a call in row 0, the blank key in the absent list has no blank own row to match.
    t.state.tables.stationRecord[0].Put(rec::kCall, "N0CALL");
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("after step " + std::to_string(i + 1));
      c.steps[i](t);
      ExpectAgrees(t, {"NOSUCH", "", "N0CALL-1"});
    }
    for (const std::string& k : c.gone) {
      // ExpectAgrees looks up the calls still in the table, so removed ones need this check. Where
      // a step just lowers stationCount, row 10 keeps its text and must still not be found.
      FindStation(t.state, t.platform, k);
      EXPECT_EQ(t.state.tables.currentStation, -1) << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Capacity, StationIndexAt,
                         testing::Values(kDefaultStationCapacity, kMaxStationCapacity));

TEST(StationIndex, SortKeepsEveryPointerOnItsStation) {
  test::TestStation t;
  Tables& tb = t.state.tables;
  Fill(t, 1, 50);
  for (int r = 1; r <= 50; ++r) {
    char stamp[16];
    // Rows 24 apart get the same stamp: rows 9 and 33 both hold "011800z". Two of the pointers
    // below start on them, so matching by stamp alone could swap the two.
    std::snprintf(stamp, sizeof stamp, "01%02d%02dz", (51 - r) % 24, r % 3);
    tb.stationRecord[r].Put(rec::kStamp, stamp);
  }
  tb.wxWatchRow = 5;
  tb.selectedStation = 9;
  tb.alarmStation = 17;
  tb.pendingGpsRow = 33;
  tb.currentStation = 50;
  const std::string wx = CallAt(t.state, 5), sel = CallAt(t.state, 9), alarm = CallAt(t.state, 17),
                    gps = CallAt(t.state, 33), current = CallAt(t.state, 50);
  tb.sortStationsNext = true;
  SortByTime(t.state, t.platform);
  for (int r = 2; r <= 50; ++r) {
    ASSERT_LE(tb.stationRecord[r - 1].Get(12, 6), tb.stationRecord[r].Get(12, 6)) << r;
  }
  EXPECT_EQ(CallAt(t.state, tb.wxWatchRow), wx);
  EXPECT_EQ(CallAt(t.state, tb.selectedStation), sel);
  EXPECT_EQ(CallAt(t.state, tb.alarmStation), alarm);
  EXPECT_EQ(CallAt(t.state, tb.pendingGpsRow), gps);
  EXPECT_EQ(CallAt(t.state, tb.currentStation), current);
  std::string why;
  EXPECT_TRUE(StationIndexAgrees(tb, &why)) << why;
}

// The index on its own, crowded into a few slots so that every probe runs
// through clusters, against a plain map of row to call.
TEST(StationIndex, FileAndUnfileMatchAPlainModel) {
  StationIndex ix(12);
  std::map<int, std::string> model;
  unsigned seed = 12345;
  // A fixed seed and unsigned wraparound give the same sequence on each run, so a failing step can
  // be repeated.
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  for (int step = 0; step < 4000; ++step) {
    const int row = static_cast<int>(next() % 12);
    // About one step in three unfiles a row, which may not be filed at all; that must change
    // nothing. The others often file a row again under another call, which must replace the old
    // one.
    if (next() % 3 == 0) {
      ix.Unfile(row);
      model.erase(row);
    } else {
      const std::string call = PadKey("K" + std::to_string(next() % 7));
      ix.File(row, call);
      model[row] = call;
    }
    ASSERT_EQ(ix.filedRows(), static_cast<int>(model.size()));
    for (int k = 0; k < 7; ++k) {
      const std::string call = PadKey("K" + std::to_string(k));
      int first = -1;
      // The map runs through its rows in ascending order, so the first match is the lowest row.
      for (const auto& [r, c] : model) {
        if (c == call) {
          first = r;
          break;
        }
      }
      ASSERT_EQ(ix.Find(call), first) << "step " << step << " " << call;
    }
  }
}

}  // namespace
}  // namespace kivo
