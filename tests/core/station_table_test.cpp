#include "core/station_table.h"
#include "core/text_value.h"
#include "ui/stored_position.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/test_station.h"

namespace kivo {
namespace {

// Gives six characters, so the checks add three blanks to match the nine-character call field.
std::string Key(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "ST%04d", n);
  return buf;
}

// Fills rows 1..n with stations ST0001.. (row r holds Key(r)).
void Fill(test::TestStation& t, int n) {
  // Row r holds Key(r) if the table starts empty and n is at most 339; one more add would drop the
  // ten oldest and shift the rest.
  for (int i = 1; i <= n; ++i) AddStation(t.state, t.platform, Key(i));
}

std::string CallAt(const State& st, int row) {
  return std::string(st.tables.stationRecord[row].Get(rec::kCall));
}

TEST(StationTable, AddStationBuildsTheNewRow) {
  test::TestStation t;
  t.state.tables.zuluStamp = "281705z";
  AddStation(t.state, t.platform, "n0call-9");
  const Tables& tb = t.state.tables;
  EXPECT_EQ(tb.stationCount, 1);
  EXPECT_EQ(tb.currentStation, 1);
  // Columns 1 to 9 hold the call with its case kept, column 10 is blank, column 11 is the type,
  // and the seven-character stamp starts at column 12. The zero position, course and speed follow
  // until a report is stored.
  EXPECT_EQ(tb.stationRecord[1].Trimmed(), "n0call-9  @281705z0000.00N/00000.00W/000/000");
  // A count is kept as a character, blank for 0 and '!' for 1, so a new station starts as heard
  // once in the first of 23 slots.
  EXPECT_EQ(tb.stationHeard[1].view(), "!" + std::string(22, ' '));
  EXPECT_EQ(tb.stationPath[1].Trimmed(), "");
  EXPECT_EQ(tb.stationTxStep[1], 8);
  EXPECT_EQ(t.state.handover.dispositionTag, "Add:");
}

TEST(StationTable, The340thStationDropsTheTenOldest) {
  const struct {
    // A watched row among the ten dropped becomes -1 and a later one moves down by ten, so 11
    // becomes 1. Row 0 and the unset value -1 stay as they are.
    int wxBefore;
    int wxAfter;
  } kCases[] = {{1, -1}, {5, -1}, {10, -1}, {11, 1}, {200, 190}, {339, 329}, {0, 0}, {-1, -1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.wxBefore);
    test::TestStation t;
    Fill(t, 339);
    t.state.tables.wxWatchRow = c.wxBefore;
    t.state.tables.selectedStation = 7;
    AddStation(t.state, t.platform, "NEWCALL");
    const Tables& tb = t.state.tables;
    // 339 stations less ten plus the new one make 330, and the new one takes the last row.
    EXPECT_EQ(tb.stationCount, 330);
    EXPECT_EQ(tb.currentStation, 330);
    EXPECT_EQ(CallAt(t.state, 330), "NEWCALL  ");
    EXPECT_EQ(CallAt(t.state, 1), Key(11) + "   ");
    EXPECT_EQ(CallAt(t.state, 329), Key(339) + "   ");
    EXPECT_EQ(tb.wxWatchRow, c.wxAfter);
    EXPECT_EQ(tb.selectedStation, -1);
  }
}

// The oldest rows leave a full table by turning its ring of rows: every
// turn, a kill in the middle and a sort after it leave the rows where a
// table that moved its rows down would have them.
TEST(StationTable, AFullTableTurnsOldestFirstWhateverItsSize) {
  for (const int capacity : {20, 37, 340}) {
    SCOPED_TRACE(capacity);
    test::TestStation t;
    Tables& tb = t.state.tables;
    tb.SizeStationTable(capacity);
    std::vector<std::string> model;  // rows 1.. as a shifting table holds them
    auto add = [&](int n) {
      AddStation(t.state, t.platform, Key(n));
      tb.stationDueTime[tb.currentStation] = static_cast<float>(n);
      if (static_cast<int>(model.size()) + 1 >= capacity) {
        model.erase(model.begin(), model.begin() + std::min<std::size_t>(10, model.size()));
      }
      model.push_back(PadKey(Key(n)));
    };
    auto expectModel = [&](const char* when) {
      SCOPED_TRACE(when);
      ASSERT_EQ(tb.stationCount, static_cast<int>(model.size()));
      for (int r = 1; r <= tb.stationCount; ++r) {
        ASSERT_EQ(CallAt(t.state, r), model[static_cast<std::size_t>(r - 1)]) << "row " << r;
        EXPECT_EQ(tb.stationDueTime[r], static_cast<float>(std::stoi(model[r - 1].substr(2))));
      }
      std::string why;
      EXPECT_TRUE(StationIndexAgrees(tb, &why)) << why;
      for (int r = 1; r <= tb.stationCount; ++r) {
        EXPECT_EQ(FindStationRow(tb, model[static_cast<std::size_t>(r - 1)]), r);
      }
    };
    for (int n = 1; n <= 5 * capacity + 3; ++n) add(n);
    expectModel("after five turns");
    DeleteStations(t.state, 4, 2);
    model.erase(model.begin() + 3, model.begin() + 5);
    expectModel("after a delete in the middle");
    for (int n = 10000; n < 10000 + capacity; ++n) add(n);
    expectModel("after another turn");
  }
}

TEST(StationTable, DeletedRowsTakeTheirPointersAlong) {
  test::TestStation t;
  Fill(t, 20);
  Tables& tb = t.state.tables;
  tb.pendingGpsRow = 6;
  tb.alarmStation = 12;
  tb.wxWatchRow = 4;
  // Pointers into the gap become -1, those behind it move up by three (12 to 9), and those before
  // it stay.
  DeleteStations(t.state, 5, 3);  // rows 5, 6, 7 go
  EXPECT_EQ(tb.stationCount, 17);
  EXPECT_EQ(CallAt(t.state, 5), Key(8) + "   ");
  EXPECT_EQ(tb.pendingGpsRow, -1);
  EXPECT_EQ(tb.alarmStation, 9);
  EXPECT_EQ(tb.wxWatchRow, 4);
  // Nonsense requests change nothing.
  DeleteStations(t.state, 0, 1);
  // Only rows 1 to 17 are left, so row 18 is just past the end.
  DeleteStations(t.state, 18, 1);
  DeleteStations(t.state, 3, -4);
  EXPECT_EQ(tb.stationCount, 17);
  DeleteStations(t.state, 15, 100);  // cut to the rows there are
  EXPECT_EQ(tb.stationCount, 14);
}

TEST(StationTable, FindStationComparesNineCharacters) {
  test::TestStation t;
  t.state.tables.stationRecord[0].Put(rec::kCall, "N0CALL");
  Fill(t, 3);
  // The tenth character is cut off on storing, so both nine-character and longer keys can find
  // this row.
  AddStation(t.state, t.platform, "ABCDEFGHIJ");
  const struct {
    const char* key;
    int row;
  } kCases[] = {
      {"N0CALL", 0},                                     // the own call finds row 0
      {"N0CALL   ", 0},                                  // padded or not
      {"ABCDEFGHIK", 4},                                 // differs only after character 9
      {"ABCDEFGHI", 4},  {"ST0002", 2}, {"st0002", -1},  // keys are compared as they are
      {"ST000", -1},     {"", -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    FindStation(t.state, t.platform, c.key);
    EXPECT_EQ(t.state.tables.currentStation, c.row);
  }
}

TEST(StationTable, FastAddWindowSkipsTheSearch) {
  test::TestStation t;
  Tables& tb = t.state.tables;
  Fill(t, 5);
  // Never started: always a search.
  FindStation(t.state, t.platform, Key(3));
  EXPECT_EQ(tb.currentStation, 3);

  tb.fastAddSet = true;
  tb.fastAddStart = t.clock.Seconds();
  t.clock.Advance(50);
  FindStation(t.state, t.platform, Key(3));
  EXPECT_EQ(tb.currentStation, 3) << "a call heard before is found in its row";
  FindStation(t.state, t.platform, "NEWCALL");
  EXPECT_EQ(tb.currentStation, -1) << "a small table reports a new call not found";
  EXPECT_EQ(tb.fastAddNext, 1);

  t.clock.Advance(51);  // 101 s past the start
  FindStation(t.state, t.platform, Key(3));
  EXPECT_EQ(tb.currentStation, 3);
}

TEST(StationTable, FastAddWindowCyclesAFullTable) {
  test::TestStation t;
  Tables& tb = t.state.tables;
  // 338 stations already count as full, where the five of the test above did not.
  Fill(t, 338);
  tb.fastAddSet = true;
  tb.fastAddStart = t.clock.Seconds();
  for (int expected = 1; expected <= 338; ++expected) {
    // The key doesn't matter: each call offers the next row for overwriting. Row 0 is left out, so
    // after 338 the cycle starts again at 1.
    FindStation(t.state, t.platform, "ANY");
    ASSERT_EQ(tb.currentStation, expected);
  }
  FindStation(t.state, t.platform, "ANY");
  EXPECT_EQ(tb.currentStation, 1);
  FindStation(t.state, t.platform, "ANY");
  EXPECT_EQ(tb.currentStation, 2);
}

TEST(StationTable, SortByTimeAlternatesTables) {
  test::TestStation t;
  Tables& tb = t.state.tables;
  // The unused first entry lets the index match the row. In time order the stations are 4, 2, 3,
  // 1.
  const char* stamps[] = {"", "051200z", "041200z", "051100z", "010000z"};
  for (int r = 1; r <= 4; ++r) {
    AddStation(t.state, t.platform, Key(r));
    tb.stationRecord[r].Put(rec::kStamp, stamps[r]);
    // Status lines carry six stamp characters, without the closing z, from column 11 on; the
    // station record has its stamp from column 12.
    tb.statusTable[r].Set(Key(r) + "    " + std::string(stamps[r]).substr(0, 6) + " status");
  }
  tb.statusCount = 4;
  tb.wxWatchRow = 1;  // ST0001, the 051200z one: ends up last

  SortByTime(t.state, t.platform);  // first call: the status table
  EXPECT_EQ(std::string(tb.statusTable[1].Get(1, 6)), Key(4));
  EXPECT_EQ(std::string(tb.statusTable[4].Get(1, 6)), Key(1));
  EXPECT_EQ(CallAt(t.state, 1), Key(1) + "   ") << "stations untouched";

  SortByTime(t.state, t.platform);  // second call: the stations
  EXPECT_EQ(CallAt(t.state, 1), Key(4) + "   ");
  EXPECT_EQ(CallAt(t.state, 2), Key(2) + "   ");
  EXPECT_EQ(CallAt(t.state, 3), Key(3) + "   ");
  EXPECT_EQ(CallAt(t.state, 4), Key(1) + "   ");
  EXPECT_EQ(tb.wxWatchRow, 4);
  EXPECT_EQ(CallAt(t.state, tb.wxWatchRow), Key(1) + "   ");
}

TEST(StationTable, MakeStampsRollsTheUtcDay) {
  const struct {
    const char* clock;
    // Hours that local time is ahead of UTC, so UTC is the clock less the zone: 21:05 at -5 gives
    // 26:05, which is 02:05 on the next day.
    float zone;
    // When -1 the clock already runs on UTC, so the zone is not applied and both stamps show the
    // same time.
    int clockIsZulu;
    // Day, hour and minute without a month. Crossing midnight at the end of a month therefore
    // needs that month's length, and February's depends on the year.
    const char* local;
    const char* zulu;
  } kCases[] = {
      {"2026-06-15T10:20:00", -5, 0, "151020", "151520z"},
      {"2026-06-15T10:20:00", -5, -1, "151020", "151020z"},  // the clock keeps UTC
      {"2026-06-15T21:05:00", -5, 0, "152105", "160205z"},
      {"2026-02-28T20:00:00", -5, 0, "282000", "010100z"},  // 28 February + 1
      {"2028-02-28T20:00:00", -5, 0, "282000", "290100z"},  // in a leap year
      {"2028-02-29T20:00:00", -5, 0, "292000", "010100z"},
      {"2026-04-30T22:30:00", -5, 0, "302230", "010330z"},  // 30 April + 1
      {"2026-05-30T22:30:00", -5, 0, "302230", "310330z"},
      {"2026-12-31T23:59:00", -1, 0, "312359", "010059z"},  // 31 + 1
      {"2026-06-15T01:00:00", 3, 0, "150100", "142200z"},   // back before midnight
      {"2026-03-01T01:00:00", 3, 0, "010100", "282200z"},   // ... into February
      {"2028-03-01T01:00:00", 3, 0, "010100", "292200z"},
      {"2026-01-01T00:30:00", 1, 0, "010030", "312330z"},  // ... into December
      {"2026-05-01T02:00:00", 9, 0, "010200", "301700z"},
      {"2026-06-15T10:20:00", 5.5, 0, "151020", "150450z"},  // half-hour zone
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.clock);
    test::TestStation t;
    ASSERT_TRUE(t.clock.Set(c.clock));
    t.state.settings.timeZone = c.zone;
    t.state.settings.clockIsZulu = c.clockIsZulu;
    MakeStamps(t.state, t.clock);
    EXPECT_EQ(t.state.tables.localStamp, c.local);
    EXPECT_EQ(t.state.tables.zuluStamp, c.zulu);
    EXPECT_EQ(t.state.tables.localStampSp, std::string(c.local) + " ");
  }
}

TEST(StationTable, HeardCountsStopAtCode127) {
  test::TestStation t;
  Fill(t, 1);
  HeardRow& h = t.state.tables.stationHeard[1];
  EXPECT_EQ(h.At(1), '!');
  CountHeard(t.state, 1);
  EXPECT_EQ(h.At(1), '"');
  // The character code is the count plus 32, so 126 means 94 and the count stops one step later,
  // at 95. Going on to 128 would not fit where char is signed.
  h.SetAt(1, static_cast<char>(126));
  for (int i = 0; i < 200; ++i) CountHeard(t.state, 1);
  EXPECT_EQ(h.At(1), static_cast<char>(127));
  EXPECT_EQ(h.At(2), ' ');
  CountHeard(t.state, 342);  // the queries row
  EXPECT_EQ(t.state.tables.stationHeard[342].At(1), '!');
  // Row 342 above is the last one; numbers outside the table must not touch memory.
  CountHeard(t.state, 343);  // outside: ignored
  CountHeard(t.state, -1);
}

TEST(StationTable, ShiftHourSlotsMovesEveryRow) {
  test::TestStation t;
  Tables& tb = t.state.tables;
  Fill(t, 2);
  tb.localStamp = "151405";
  tb.idBeaconCount = 4;
  // The slots move right by one: '#' goes from slot 1 to slot 2 and the '$' in slot 23 drops out.
  tb.stationHeard[2].Set("#!!!!!!!!!!!!!!!!!!!!!$");
  ShiftHourSlots(t.state);
  EXPECT_EQ(tb.idBeaconCount, 0);
  // Row 0 keeps the hour here instead of a count, taken from characters 3 and 4 of localStamp and
  // offset by 32 like the counts.
  EXPECT_EQ(tb.stationHeard[0].At(1), static_cast<char>(32 + 14));
  EXPECT_EQ(tb.stationHeard[1].view(), " !" + std::string(21, ' '));
  EXPECT_EQ(tb.stationHeard[2].view(), " #!!!!!!!!!!!!!!!!!!!!!");
  // The shift left slot 1 blank, so the next count starts again at 1.
  CountHeard(t.state, 1);
  EXPECT_EQ(tb.stationHeard[1].At(1), '!');
}

TEST(StationTable, FullStatusAndTrafficDropTheirOldest) {
  test::TestStation t;
  Tables& tb = t.state.tables;
  tb.localStampSp = "151405 ";
  // A full status table gives up one line for each new one, not ten like the stations: after 190
  // adds Key(2) is in row 1.
  for (int i = 1; i <= 190; ++i) AddStatus(t.state, t.platform, Key(i));
  EXPECT_EQ(tb.statusCount, 189);
  EXPECT_EQ(tb.statusIndex, 189);
  EXPECT_EQ(tb.statusTable[189].Trimmed(), Key(190) + "    151405 NEW");
  EXPECT_EQ(std::string(tb.statusTable[1].Get(1, 6)), Key(2));

  for (int i = 1; i <= 189; ++i) AddTraffic(t.state, t.platform, "line " + std::to_string(i));
  EXPECT_FALSE(tb.logSaveRequest);
  AddTraffic(t.state, t.platform, "line 190");
  EXPECT_TRUE(tb.logSaveRequest);
  EXPECT_EQ(tb.trafficCount, 189);
  EXPECT_EQ(tb.trafficLog[1].Trimmed(), "line 2");
  EXPECT_EQ(tb.trafficLog[189].Trimmed(), "line 190");
}

TEST(StationTable, DeleteStatusAndClearAll) {
  test::TestStation t;
  Tables& tb = t.state.tables;
  for (int i = 1; i <= 4; ++i) AddStatus(t.state, t.platform, Key(i));
  // DeleteStatus takes its row from statusIndex, so the index has to be set before the call.
  tb.statusIndex = 2;
  DeleteStatus(t.state);
  EXPECT_EQ(tb.statusCount, 3);
  EXPECT_EQ(std::string(tb.statusTable[2].Get(1, 6)), Key(3));
  tb.statusIndex = 9;
  DeleteStatus(t.state);  // no such row
  EXPECT_EQ(tb.statusCount, 3);

  Fill(t, 3);
  // Row 0 of both tables holds the own station's data, which ClearAll must leave alone.
  tb.stationRecord[0].Set("N0CALL");
  tb.statusTable[0].Set("N0CALL own status");
  AddTraffic(t.state, t.platform, "x");
  tb.mailRing[3].Set("mail");
  tb.mailRingPos = 3;
  ClearAll(t.state);
  EXPECT_EQ(tb.stationCount, 0);
  EXPECT_EQ(tb.statusCount, 0);
  EXPECT_EQ(tb.trafficCount, 0);
  EXPECT_EQ(tb.mailRingPos, 0);
  EXPECT_TRUE(tb.stationRecord[2].Blank());
  EXPECT_TRUE(tb.stationHeard[2].Blank());
  EXPECT_TRUE(tb.mailRing[3].Blank());
  EXPECT_EQ(tb.stationRecord[0].Trimmed(), "N0CALL");
  EXPECT_EQ(tb.statusTable[0].Trimmed(), "N0CALL own status");
  EXPECT_EQ(t.state.screen.lastCommand, "L");
}

TEST(StationTable, KillStationAsksOnlyForOwnObjectsBeyondRowOne) {
  const struct {
    int row;
    char type;
    const char* keys;
    bool deleted;
  } kCases[] = {
      {1, '+', "Y", true},   // row 1 never asks
      {2, '+', "Y", false},  // killed for everyone: stays as "_"
      {2, '+', "N", true},  {2, '+', "{Enter}", true},
      {2, '*', "Y", true},  // not an own object: no question
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.row << c.type << c.keys);
    test::TestStation t;
    Tables& tb = t.state.tables;
    Fill(t, 3);
    tb.stationRecord[c.row].SetAt(11, c.type);
    // The answer is queued before the call, so it is waiting if KillStation asks. A case that
    // never asks leaves it unread.
    ASSERT_TRUE(t.keys.Type(c.keys));
    KillStation(t.state, t.platform, c.row);
    if (c.deleted) {
      EXPECT_EQ(tb.stationCount, 2);
      // The next station has moved up into the freed row.
      EXPECT_EQ(CallAt(t.state, c.row), Key(c.row + 1) + "   ");
    } else {
      EXPECT_EQ(tb.stationCount, 3);
      // The row has to stay in the table; its type becomes '_' and its due time is set to the
      // current clock.
      EXPECT_EQ(tb.stationRecord[c.row].At(11), '_');
      EXPECT_EQ(tb.stationTxStep[c.row], 8);
      EXPECT_FLOAT_EQ(tb.stationDueTime[c.row], static_cast<float>(t.clock.Seconds()));
    }
  }
}

TEST(StationTable, StorePositionUpdatesTheRow) {
  // The 'x' in column 10 is not stored: the results keep the 'T' already in the row.
  const std::string kNew = "N0CALL   x!281230z4903.50N/07201.75W-090/010 new";
  const struct {
    const char* name;
    std::string text;
    // With -1, a stored '+' object is protected from incoming reports; a '*' object is still
    // replaced.
    int stationMode;
    char storedType;
    // Empty means the report is refused and the row must stay exactly as it was.
    std::string expected;
  } kCases[] = {
      {"plain", kNew, 0, '@', "N0CALL   T!281230z4903.50N/07201.75W-090/010 new"},
      {"percent in column 10 replaces the rest", "N0CALL   %_281230z4903.50N/07201.75W_", 0, '@',
       "N0CALL   T_281230z4903.50N/07201.75W_"},
      {"no course or comment keeps the old ones", "N0CALL    !281230z4903.50N/07201.75W-", 0, '@',
       "N0CALL   T!281230z4903.50N/07201.75W-000/000 old old comment old"},
      {"a shorter comment leaves no tail of the old one",
       "N0CALL    !281230z4903.50N/07201.75W-Test", 0, '@',
       "N0CALL   T!281230z4903.50N/07201.75W-Test"},
      {"rejected: % in the position", "N0CALL    !281230z49%3.50N/07201.75W-", 0, '@', ""},
      {"rejected: &", "N0CALL    !281230z4903.50N/07201.75&-", 0, '@', ""},
      {"own object kept in slave mode", kNew, -1, '+', ""},
      {"own object overwritten in normal mode", kNew, 0, '+',
       "N0CALL   T!281230z4903.50N/07201.75W-090/010 new"},
      {"received object overwritten in slave mode", kNew, -1, '*',
       "N0CALL   T!281230z4903.50N/07201.75W-090/010 new"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    test::TestStation t;
    Tables& tb = t.state.tables;
    AddStation(t.state, t.platform, "N0CALL");
    // Column 10 gets 'T' and column 11 the type under test. The course and the long comment show
    // whether a tail of the old text is kept or left behind.
    const std::string old = "N0CALL   T" + std::string(1, c.storedType) +
                            "270000z0000.00N/00000.00W/000/000 old old comment old";
    tb.stationRecord[1].Set(old);
    t.state.settings.stationMode = c.stationMode;
    t.state.handover.newPositText = c.text;
    t.state.handover.positReady = true;
    StorePosition(t.state, t.platform);
    // The flag is cleared for refused reports too.
    EXPECT_FALSE(t.state.handover.positReady);
    EXPECT_EQ(tb.stationRecord[1].Trimmed(), c.expected.empty() ? old : c.expected);
  }
}

TEST(StationTable, StorePositionMarksAlarmsAndExtendsTheTrack) {
  test::TestStation t;
  Tables& tb = t.state.tables;
  t.state.settings.alarmRadius = 0.5;
  t.state.settings.logEnabled = -1;
  tb.localStamp = "281230";
  // Row 0 is accepted even with no stations in the table. Its report sets the own position, from
  // which the alarm distance is measured, so it has to come first.
  tb.currentStation = 0;
  t.state.handover.newPositText = "N0CALL    !281230z4903.50N/07201.75W-";
  StorePosition(t.state, t.platform);
  // 49 degrees 3.50 minutes is 49 + 3.5 / 60 = 49.0583. West longitude counts as positive.
  EXPECT_NEAR(tb.ownLat, 49.0583, 1e-3);
  EXPECT_NEAR(tb.ownLon, 72.0292, 1e-3);
  EXPECT_EQ(tb.alarmStation, -1);

  AddStation(t.state, t.platform, "NEAR");
  // About 0.11 degrees of latitude and 0.31 of longitude from the own position, near enough to set
  // the alarm. AddStation has already made this row current.
  t.state.handover.newPositText = "NEAR      !281230z4910.00N/07220.00W-";
  StorePosition(t.state, t.platform);
  EXPECT_EQ(tb.alarmStation, 1);
  EXPECT_EQ(tb.stationRecord[1].At(10), 'A');

  AddStation(t.state, t.platform, "FAR");
  t.state.handover.newPositText = "FAR       !281230z4903.50S/07201.75W-";
  // The latitude is now south, some 98 degrees away, so the alarm stays on row 1.
  StorePosition(t.state, t.platform);
  EXPECT_EQ(tb.alarmStation, 1);
  EXPECT_EQ(tb.stationRecord[2].At(10), ' ');

  // Each moved station extends the track; the same report again does not.
  EXPECT_EQ(tb.trackCount, 3);
  EXPECT_EQ(tb.trackHistory[3].Trimmed(), tb.stationRecord[2].Trimmed());
  StorePosition(t.state, t.platform);
  EXPECT_EQ(tb.trackCount, 3);

  // A full history goes to its file before the next move is added.
  tb.trackCount = 98;
  t.state.handover.newPositText = "FAR       !281230z4803.50S/07201.75W-";
  StorePosition(t.state, t.platform);
  std::vector<std::string> saved;
  // The file name takes its digits from localStamp, set to "281230" above.
  ASSERT_EQ(t.files.ReadLines("HSTS\\TK281230.HST", saved), 0);
  EXPECT_EQ(saved.size(), 98U);
  EXPECT_EQ(tb.trackCount, 1);

  // Inside the fast-add window the row is written without the movement test.
  tb.fastAddSet = true;
  tb.fastAddStart = t.clock.Seconds();
  t.state.handover.newPositText = "FAR       !281230z4903.50N/07201.75W-fast000";
  StorePosition(t.state, t.platform);
  // The latitude jumped from south to north, yet the track is still at one entry.
  EXPECT_EQ(tb.trackCount, 1);
  EXPECT_EQ(tb.stationRecord[2].Trimmed(), "FAR       !281230z4903.50N/07201.75W-fast000");
}

TEST(StationTable, AFullTrackThatCouldNotBeSavedDropsItsOldest) {
  test::TestStation t;
  Tables& tb = t.state.tables;
  AddStation(t.state, t.platform, "K1AB");
  for (int i = 1; i <= 98; ++i) tb.trackHistory[i].Set("old " + std::to_string(i));
  tb.trackCount = 98;
  ASSERT_TRUE(TrackHistoryFull(t.state));
  // Called directly because StorePosition would first try to write the full history to its file.
  // Alone, ExtendTrack shifts the entries down by one and puts the new record in row 98.
  ExtendTrack(t.state, 1);
  EXPECT_EQ(tb.trackCount, 98);
  EXPECT_EQ(tb.trackHistory[1].Trimmed(), "old 2");
  EXPECT_EQ(tb.trackHistory[98].Trimmed(), tb.stationRecord[1].Trimmed());
}

TEST(StationTable, StorePositionIgnoresRowsOutsideTheTable) {
  test::TestStation t;
  Fill(t, 2);
  t.state.handover.newPositText = "X         !281230z4903.50N/07201.75W-";
  // Below the table, just past the two stations, around the default capacity, and far beyond it.
  for (int row : {-1, 3, 339, 340, 341, 100000}) {
    t.state.tables.currentStation = row;
    StorePosition(t.state, t.platform);
  }
  EXPECT_EQ(t.state.tables.stationCount, 2);
  EXPECT_TRUE(t.state.tables.stationRecord[3].Blank());
}

TEST(StationTable, FilteredStationIsRemovedWhenIgnoring) {
  test::TestStation t;
  Tables& tb = t.state.tables;
  Fill(t, 3);
  t.state.screen.currentPage = "MAP";
  t.state.settings.netIgnore = -1;
  // A view around the station, and a JUST selection it does not match.
  t.state.settings.centerLat = 49;
  t.state.settings.centerLon = 72;
  t.state.settings.mapRange = 64;
  t.state.symbols.showAllStations = 0;
  t.state.symbols.stationFilter = "";
  // Row 2 is removed during the store and ST0003 moves up into it. Writing the report through the
  // old row number after that would destroy the wrong station.
  tb.currentStation = 2;
  t.state.handover.newPositText = "ST0002    !281230z4903.50N/07201.75W-";
  StorePosition(t.state, t.platform);
  EXPECT_EQ(tb.stationCount, 2);
  EXPECT_EQ(CallAt(t.state, 2), Key(3) + "   ") << "the next station is not overwritten";
}

TEST(StationTable, ReadRecordPosition) {
  const struct {
    const char* record;
    char state;
    // The character between latitude and longitude, then the one after the longitude; two blanks
    // when the record is too short.
    const char* symbol;
    // North and west are positive, and small letters count too: 3345.00s is -(33 + 45 / 60) =
    // -33.75. Unreadable digits spoil just their own part: XX03.50N keeps its minutes as 3.5 / 60,
    // and 0720A.75W keeps its 72 degrees.
    double lat, lon;
  } kCases[] = {
      {"N0CALL    !281230z4903.50N/07201.75W-", '!', "/-", 49.058333, 72.029167},
      {"N0CALL    =281230z3345.00s\\15112.00e_", '=', "\\_", -33.75, -151.2},
      {"N0CALL    @", '@', "  ", 0, 0},
      {"", ' ', "  ", 0, 0},
      {"N0CALL    !281230zXX03.50N/0720A.75W-", '!', "/-", 3.5 / 60, 72},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.record);
    const RecordPosition pos = ReadRecordPosition(c.record);
    EXPECT_EQ(pos.state, c.state);
    EXPECT_EQ(pos.symbol, c.symbol);
    EXPECT_NEAR(pos.lat, c.lat, 1e-5);
    EXPECT_NEAR(pos.lon, c.lon, 1e-5);
  }
}

}  // namespace
}  // namespace kivo
