#include "files/backup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/station_table.h"
#include "core/text_value.h"
#include "files/file_names.h"
#include "files/files_fixture.h"
#include "files/quit_save.h"
#include "maps/map_index.h"

namespace kivo {
namespace {

using test::TestStation;

TEST(BackupNames, PathBuilder) {
  const struct {
    const char* name;
    const char* path;
  } kCases[] = {
      {"BACKUP.BK", "BAKS\\BACKUP.BK"},
      {"FOO", "BAKS\\FOO.BK"},
      {"NONE", "BAKS\\NONE.BK"},
      {"A.B", "BAKS\\A.B.BK"},  // a "." before the third character is no extension
      {"FOO.X", "BAKS\\FOO.X"},
      {"\\SHARE\\BACKUP.BK", "\\SHARE\\BACKUP.BK"},
      {"\\SHARE\\BACKUP", "\\SHARE\\BACKUP.BK"},
      {"C:BACK", "C:BACK.BK"},
      {"..\\X", "..\\X.BK"},
      {"", "BAKS\\"},
      {"BAKS\\BACKUP.BK", "BAKS\\BACKUP.BK"},
      {"baks\\x", "baks\\x.BK"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BuildPath(c.name, "BAKS", "BK"), c.path);
  }
}

TEST(BackupFile, LinesInOrderWithNumberForms) {
  TestStation t;
  State& st = t.state;
  test::FillPicture(st, "N0CALL", 2);
  st.settings.centerLat = 38.95f;
  st.settings.centerLon = -76.5f;
  st.settings.mapRange = 64;
  st.tables.outgoingCount = 1;
  st.tables.outgoingMessages[1] = "N0CALL   >K1AB     :hello{1 ";
  st.tables.trafficCount = 1;
  st.tables.trafficLog[1].Set("K1AB>APRS:>status   ");
  const std::vector<std::string> lines = BackupLines(st);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "c, 38.95 ,-76.5 , 64 ");
  std::string keys;
  for (const std::string& l : lines) keys += l[0];
  // c, status 0..2, paths, outgoing, records, log, 23 mail rows, heard 0..2.
  EXPECT_EQ(keys, "clllddsppa" + std::string(23, 'r') + "nnn");
  EXPECT_EQ(lines[6], "s,N0CALL   >K1AB     :hello{1 ");  // as stored
  EXPECT_EQ(lines[9], "a,K1AB>APRS:>status");             // trailing spaces go
  EXPECT_EQ(lines.back(), "n,K2AB     #  #");
}

// Save, then load into a fresh station of the same call: every saved table
// row, count, the map view, paths and heard rows come back.
TEST(BackupFile, SaveThenLoadRestoresThePicture) {
  TestStation a;
  State& st = a.state;
  test::FillPicture(st, "N0CALL", 12);
  st.tables.stationRecord[3].SetAt(11, '_');
  st.tables.stationRecord[4].SetAt(10, 'T');
  st.settings.centerLat = 38.95f;
  st.settings.centerLon = 76.5f;
  st.settings.mapRange = 32;
  st.tables.outgoingCount = 2;
  st.tables.outgoingMessages[1] = "N0CALL   >K1AB     :one{1";
  st.tables.outgoingMessages[2] = "N0CALL   >K2AB     :two{2";
  st.tables.incomingCount = 1;
  st.tables.incomingMessages[1] = "K1AB     >N0CALL   :hi";
  for (int i = 1; i <= 30; ++i) AddTraffic(st, a.platform, "traffic line " + std::to_string(i));
  for (int r = 1; r <= 23; ++r) st.tables.mailRing[r].Set("mail " + std::to_string(r));
  st.tables.mailRingPos = 7;

  st.error.fileName = "BAKS\\BACKUP.BK";
  SaveBackup(st, a.platform, NamePrompt::kNone);
  ASSERT_EQ(st.error.errorCode, 0);

  TestStation b(a.home());
  b.state.tables.stationRecord[0].Set("N0CALL");
  b.state.tables.statusTable[0].Set("N0CALL    011200 own status");
  b.state.screen.lastCommand = "L";
  b.state.error.fileName = "B";  // as typed at the reload prompt: BAKS\B.BK ...
  b.state.error.fileName = "BACKUP";
  LoadBackup(b.state, b.platform);
  ASSERT_EQ(b.state.error.errorCode, 0);
  EXPECT_EQ(b.state.files.skippedLines, 0);

  const std::set<std::string> names = {
      "StationRecord", "StationPath",      "StationHeard",  "StatusTable",   "TrafficLog",
      "StationCount",  "StatusCount",      "TrafficCount",  "CenterLat",     "CenterLon",
      "MapRange",      "OutgoingMessages", "OutgoingCount", "IncomingCount", "IncomingMessages"};
  EXPECT_EQ(test::DumpOf(b.state, names), test::DumpOf(st, names));
  EXPECT_EQ(test::MailInOrder(b.state), test::MailInOrder(st));
  // Loaded outgoing lines retry on the 120-second interval within a minute.
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(b.state.tables.outgoingInterval[r], 120);
    const double due = b.state.tables.outgoingDueTime[r] - b.clock.Seconds();
    EXPECT_GE(due, 0);
    EXPECT_LE(due, 60);
  }
  // The plain backup leaves the age greying alone.
  EXPECT_NE(b.state.settings.fadeGray, 0);
}

TEST(BackupFile, OtherFilesStopAgeGreyingAndOwnLists) {
  TestStation a;
  test::FillPicture(a.state, "K9OTHER", 3);
  a.state.tables.outgoingCount = 1;
  a.state.tables.outgoingMessages[1] = "K9OTHER  >K1AB     :one{1";
  a.state.tables.stationRecord[2].SetAt(11, '+');
  a.state.error.fileName = "THEIRS";
  SaveBackup(a.state, a.platform, NamePrompt::kNone);

  TestStation b(a.home());
  b.state.tables.stationRecord[0].Set("N0CALL");
  b.state.tables.statusTable[0].Set("N0CALL    011200 mine");
  b.clock.Advance(500);
  b.state.screen.lastCommand = "L";
  b.state.error.fileName = "THEIRS";
  LoadBackup(b.state, b.platform);
  const Tables& t = b.state.tables;
  EXPECT_EQ(t.outgoingCount, 0);  // not the own file: no own message lines
  EXPECT_EQ(t.statusCount, 4);    // its own status row is an ordinary one here
  EXPECT_EQ(t.statusTable[0].Trimmed(), "N0CALL    011200 mine");
  EXPECT_EQ(t.stationRecord[2].At(11), '*');  // an own live object comes back as an object
  EXPECT_EQ(b.state.settings.fadeGray, 0);
  EXPECT_EQ(b.state.settings.fadeSince, b.clock.Seconds());
}

TEST(BackupFile, OlderRecordLayoutLosesItsExtraColumns) {
  EXPECT_EQ(ConvertOldRecord("K1AB      XXXXXXX@011200z3857.00N/07630.00W-"),
            "K1AB      @011200z3857.00N/07630.00W-");
  const std::string current = "K1AB      @011200z3857.00N/07630.00W-";
  EXPECT_EQ(ConvertOldRecord(current), current);
}

// Appending a second station's file adds its stations after ours, once each:
// a station both files hold keeps one row with the later report and its path.
TEST(BackupFile, AppendMergesWithoutDuplicates) {
  TestStation other;
  test::FillPicture(other.state, "K9OTHER", 4, 2);      // K3AB..K6AB
  other.state.tables.stationRecord[1].Put(12, "0123");  // K3AB: a later report
  other.state.tables.stationPath[1].Set("*K3AB>APRS,OTHER");
  other.state.error.fileName = "OTHER";
  SaveBackup(other.state, other.platform, NamePrompt::kNone);

  TestStation t(other.home());
  test::FillPicture(t.state, "N0CALL", 3);  // K1AB..K3AB
  t.state.tables.stationRecord[0].Set("N0CALL");
  const std::string k2 = std::string(t.state.tables.stationRecord[2].view());
  for (int pass = 0; pass < 2; ++pass) {  // the same file twice adds nothing the second time
    t.state.screen.lastCommand = "A";
    t.state.error.fileName = "OTHER";
    LoadBackup(t.state, t.platform);
  }
  const Tables& tb = t.state.tables;
  ASSERT_EQ(tb.stationCount, 6);
  const char* kCalls[] = {"K1AB", "K2AB", "K3AB", "K4AB", "K5AB", "K6AB"};
  for (int r = 1; r <= 6; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(tb.stationRecord[r].Get(1, 4), kCalls[r - 1]);
    EXPECT_EQ(tb.stationPath[r].Get(2, 4), kCalls[r - 1]);  // paths beside their records
  }
  EXPECT_EQ(std::string(tb.stationRecord[2].view()), k2);
  EXPECT_EQ(tb.stationRecord[3].Get(12, 4), "0123");
  EXPECT_EQ(tb.stationPath[3].Trimmed(), "*K3AB>APRS,OTHER");
  EXPECT_EQ(tb.statusCount, 3 + 1 + 3);  // K9OTHER's own row, K4AB..K6AB
}

// More lines than the tables hold: the last row is overwritten repeatedly.
TEST(BackupFile, OverfullFileKeepsEveryTableInBounds) {
  TestStation t;
  std::vector<std::string> lines = {"c, 40 , 80 , 16 ", "l,N0CALL    011200 own"};
  for (int i = 1; i <= 300; ++i) lines.push_back("l,S" + std::to_string(i) + "  011200 s");
  for (int i = 1; i <= 400; ++i) lines.push_back("d,*P" + std::to_string(i) + ">APRS");
  for (int i = 1; i <= 20; ++i) lines.push_back("s,out " + std::to_string(i));
  for (int i = 1; i <= 30; ++i) lines.push_back("t,in " + std::to_string(i));
  for (int i = 1; i <= 400; ++i)
    lines.push_back("p," + test::Record("P" + std::to_string(i), "011200z", "3857.00N/07630.00W-"));
  for (int i = 1; i <= 100; ++i) lines.push_back("a,log " + std::to_string(i));
  for (int i = 1; i <= 50; ++i) lines.push_back("r,mail " + std::to_string(i));
  for (int i = 0; i <= 400; ++i) lines.push_back("n," + PadKey("P" + std::to_string(i)) + "!");
  t.state.tables.stationRecord[0].Set("N0CALL");
  t.state.tables.statusTable[0].Set("N0CALL    011200 own");
  ReadBackupLines(t.state, t.platform, lines, LoadMode::kLoad);

  const Tables& tb = t.state.tables;
  EXPECT_EQ(tb.statusCount, 189);
  EXPECT_EQ(tb.statusTable[189].Get(1, 4), "S300");
  // The newest 339 stations, the last in the file, with their paths.
  EXPECT_EQ(tb.stationCount, 339);
  EXPECT_EQ(tb.stationRecord[1].Get(1, 4), "P62 ");
  EXPECT_EQ(tb.stationPath[1].Get(1, 5), "*P62>");
  EXPECT_EQ(tb.stationRecord[338].Get(1, 5), "P399 ");
  EXPECT_EQ(tb.stationRecord[339].Get(1, 5), "P400 ");
  EXPECT_EQ(tb.stationPath[339].Get(1, 6), "*P400>");
  EXPECT_EQ(t.state.files.leftOutStations, 61);
  EXPECT_EQ(tb.outgoingCount, 9);
  EXPECT_EQ(tb.outgoingMessages[9], "out 20");
  EXPECT_EQ(tb.incomingCount, 22);
  EXPECT_EQ(tb.trafficCount, 48);
  EXPECT_EQ(tb.trafficLog[47].Trimmed(), "log 47");
  EXPECT_EQ(tb.trafficLog[48].Trimmed(), "log 100");
  EXPECT_EQ(tb.mailRingPos, 23);
  EXPECT_EQ(tb.mailRing[23].Trimmed(), "mail 50");
  EXPECT_EQ(tb.stationHeard[339].At(1), '!');
  EXPECT_TRUE(tb.stationHeard[340].Blank());  // the spare row is left alone
}

// A save that dies half way (full disk) leaves the previous backup whole.
TEST(BackupFile, FailedSaveKeepsTheOldBackup) {
  TestStation t;
  test::FillPicture(t.state, "N0CALL", 5);
  t.state.error.fileName = "BAKS\\BACKUP.BK";
  SaveBackup(t.state, t.platform, NamePrompt::kNone);
  std::vector<std::string> before;
  ASSERT_EQ(t.files.ReadLines("BAKS\\BACKUP.BK", before), 0);

  test::FillPicture(t.state, "N0CALL", 20, 100);
  t.files.FailWritesAfter(300);
  SaveBackup(t.state, t.platform, NamePrompt::kNone);
  t.files.FailWritesAfter(-1);
  EXPECT_NE(t.state.error.errorCode, 0);

  std::vector<std::string> after;
  ASSERT_EQ(t.files.ReadLines("BAKS\\BACKUP.BK", after), 0);
  EXPECT_EQ(after, before);
  std::vector<std::string> names;
  t.files.List("BAKS\\*", names);
  EXPECT_EQ(names, std::vector<std::string>{"BACKUP.BK"});  // no half-written temporary left

  TestStation b(t.home());
  b.state.screen.lastCommand = "L";
  b.state.error.fileName = "BACKUP";
  LoadBackup(b.state, b.platform);
  EXPECT_EQ(b.state.tables.stationCount, 5);
}

TEST(BackupFile, MissingFolderOrFileChangesNothing) {
  TestStation t;
  test::FillPicture(t.state, "N0CALL", 2);
  const std::vector<std::string> before = test::DumpOf(
      t.state, {"StationRecord", "StationPath", "StatusTable", "StationCount", "StatusCount"});
  t.state.error.fileName = "NOWHERE";
  LoadBackup(t.state, t.platform);
  EXPECT_EQ(t.state.error.errorCode, 53);
  t.state.error.errorCode = 0;
  t.state.error.fileName = "\\NOFOLDER\\BACKUP.BK";
  SaveBackup(t.state, t.platform, NamePrompt::kNone);
  EXPECT_EQ(t.state.error.errorCode, 76);
  t.state.error.errorCode = 0;
  const std::set<std::string> names = {"StationRecord", "StationPath", "StatusTable",
                                       "StationCount", "StatusCount"};
  EXPECT_EQ(test::DumpOf(t.state, names), before);
}

// Unknown keys, missing commas, overlong lines and binary bytes: the sound
// lines load, the rest are counted and skipped.
TEST(BackupFile, MalformedLinesAreSkippedAndCounted) {
  TestStation t;
  const std::string longComment(500, 'x');
  const std::vector<std::string> lines = {
      "c,abc",       // no numbers: the view stays
      "c, 12 , 34",  // a missing number
      "z,unknown key",
      "pK1AB      !011200z3857.00N/07630.00W-",  // no comma
      "p," + test::Record("K1AB", "011200z", "3857.00N/07630.00W-"),
      "p," + test::Record("K2AB", "011200z", "3857.00N/07630.00W-", longComment),
      std::string("p,K3AB\x01\x02\xff junk", 13),
      std::string("l,\0\0\0", 5),
      "xx,two-letter key",
      "",
      "n,N0CALL   " + std::string("\x80\xfe!", 3),
  };
  t.state.settings.centerLat = 10;
  ReadBackupLines(t.state, t.platform, lines, LoadMode::kLoad);
  const Tables& tb = t.state.tables;
  EXPECT_EQ(tb.stationCount, 2);
  EXPECT_EQ(tb.stationRecord[2].Get(45, 36), std::string(36, 'x'));  // cut at the row
  EXPECT_EQ(tb.statusCount, 0);
  EXPECT_EQ(t.state.settings.centerLat, 10);
  EXPECT_EQ(t.state.files.skippedLines, 7);
  EXPECT_EQ(tb.stationHeard[0].Get(1, 3), "  !");  // bytes that are no count read as none
}

// Random bytes in a backup file never crash the load nor break a table.
TEST(BackupFile, RandomBytesNeverBreakTheTables) {
  TestStation t;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  const char kKeys[] = "cldstparnz,";
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> lines;
    for (int i = 0; i < 300; ++i) {
      std::string line(1, kKeys[next() % 11]);
      if (next() % 4) line += ',';
      const int len = static_cast<int>(next() % 120);
      for (int k = 0; k < len; ++k) {
        line += next() % 3 ? static_cast<char>(32 + next() % 95) : static_cast<char>(next() % 256);
      }
      lines.push_back(line);
    }
    ReadBackupLines(t.state, t.platform, lines, round % 2 ? LoadMode::kAppend : LoadMode::kLoad);
    const Tables& tb = t.state.tables;
    ASSERT_LE(tb.stationCount, 339);
    ASSERT_LE(tb.statusCount, 189);
    ASSERT_LE(tb.trafficCount, 189);
    ASSERT_LE(tb.outgoingCount, 9);
    ASSERT_LE(tb.incomingCount, 22);
    ASSERT_LE(tb.mailRingPos, 23);
  }
}

TEST(BackupSave, NamePromptAndNone) {
  TestStation t;
  test::FillPicture(t.state, "N0CALL", 2);
  t.state.tables.trackCount = 1;
  t.state.tables.trackHistory[1].Set("K1AB");
  t.state.tables.trafficCount = 1;
  t.state.tables.trafficLog[1].Set("log");
  t.state.tables.localStamp = "211633";

  t.keys.Type("N{Enter}");
  SaveBackup(t.state, t.platform, NamePrompt::kDated);
  std::vector<std::string> names;
  t.files.List("BAKS\\*", names);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(t.state.tables.trackCount, 1);  // NONE saves no history either

  t.keys.Type("{Enter}");
  SaveBackup(t.state, t.platform, NamePrompt::kDated);
  EXPECT_EQ(t.state.error.fileName, "BAKS\\BK211633.BK");
  EXPECT_TRUE(t.files.Exists("BAKS\\BK211633.BK"));
  // A name of its own writes the history and the log even with logging off.
  EXPECT_TRUE(t.files.Exists("HSTS\\TK211633.HST"));
  EXPECT_TRUE(t.files.Exists("LOGS\\BL211633.LOG"));
  EXPECT_FALSE(t.state.files.forcedSave);
}

TEST(BackupSave, QuitSaves) {
  TestStation t;
  test::FillPicture(t.state, "N0CALL", 2);
  t.state.tables.trackCount = 1;
  t.state.tables.trackHistory[1].Set("K1AB");
  QuitSave(t.state, t.platform, 'X');
  EXPECT_TRUE(t.files.Exists("BAKS\\BACKUP.BK"));
  EXPECT_EQ(t.state.tables.trackCount, 0);  // logging off: the history goes unwritten
  EXPECT_FALSE(t.files.Exists("HSTS\\TK010000.HST"));

  t.keys.Type("foo{Enter}");
  QuitSave(t.state, t.platform, 'Q');
  EXPECT_TRUE(t.files.Exists("BAKS\\FOO.BK"));
}

// Every save, even one named NONE, closes an open NMEA log.
TEST(BackupSave, ClosesTheNmeaLog) {
  for (const char* name : {"BAKS\\BACKUP.BK", "BAKS\\NONE.BK"}) {
    SCOPED_TRACE(name);
    TestStation t;
    t.state.decode.nmeaLog = true;
    t.state.error.fileName = name;
    SaveBackup(t.state, t.platform, NamePrompt::kNone);
    EXPECT_FALSE(t.state.decode.nmeaLog);
  }
}

// " SAVING ..." is printed over the first status row; its frame is drawn again.
TEST(BackupSave, RedrawsTheStatusFrame) {
  TestStation t;
  t.state.screen.textRows = 25;
  t.state.screen.rowHeight = 14;
  const int top = 14 * (25 - 3), bottom = 14 * (25 - 2) - 1;
  t.state.error.fileName = "BAKS\\BACKUP.BK";
  SaveBackup(t.state, t.platform, NamePrompt::kNone);
  ASSERT_EQ(t.state.error.errorCode, 0);
  for (int x : {0, 20, 300, 639}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(t.screen.Point(x, top), 12);
    EXPECT_EQ(t.screen.Point(x, bottom), 12);
  }
}

// The end of a load: the emptied map page must be drawn before it is shown
// again, and the screen shows the latest-status page, or with a shared folder
// the map of the loaded picture.
TEST(BackupLoad, LeavesTheStatusPageOrTheMap) {
  const struct {
    const char* sharedDir;
    const char* page;
  } kCases[] = {{"", "LSL"}, {"\\SHARE\\", "MAP"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sharedDir);
    TestStation a;
    test::FillPicture(a.state, "N0CALL", 3);
    a.state.error.fileName = std::string(c.sharedDir) + "BACKUP.BK";
    std::filesystem::create_directories(a.home() + "/SHARE");
    SaveBackup(a.state, a.platform, NamePrompt::kNone);
    ASSERT_EQ(a.state.error.errorCode, 0);

    TestStation b(a.home());
    b.state.map.useListCenter = true;
    ReadMapIndex(b.state, b.platform);  // as start-up does: drawing the map needs its maps
    b.state.map.mapDrawTime = -1;       // a drawing sets the clock's time
    b.state.settings.sharedBackupDir = c.sharedDir;
    b.state.screen.twoPages = true;
    b.state.screen.visiblePage = 1;
    b.state.screen.currentPage = "MAP";
    b.state.screen.mapStale = false;
    b.state.error.fileName = std::string(c.sharedDir) + "BACKUP.BK";
    LoadBackup(b.state, b.platform);
    ASSERT_EQ(b.state.error.errorCode, 0);
    EXPECT_EQ(b.state.tables.stationCount, 3);
    EXPECT_TRUE(b.state.screen.mapStale);
    // Drawing the map shows its page again.
    EXPECT_EQ(b.state.screen.visiblePage, std::string(c.page) == "MAP" ? 1 : 0);
    EXPECT_EQ(b.state.screen.currentPage, c.page);
    EXPECT_EQ(b.state.map.mapDrawTime, std::string(c.page) == "MAP" ? b.clock.Seconds() : -1);
  }
}

}  // namespace
}  // namespace kivo
