#include "archive/archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive_db.h"
#include "archive/archive_query.h"
#include "archive/archive_settings.h"
#include "archive/station_time.h"
#include "platform/posix/posix_files.h"
#include "support/test_station.h"

namespace kivo {
namespace {

TEST(ArchiveLineFields, ReadsSenderKindAndAddressee) {
  const struct {
    const char* raw;
    bool packet;
    const char* source;
    char kind;
    const char* addressee;
  } kCases[] = {
      {"N0CALL>APRS,WIDE2-1:!4903.50N/07201.75W-Test", true, "N0CALL", '!', ""},
      {"N0CALL>APRS,WIDE2-1::KB1ABC   :hello{1", true, "N0CALL", ':', "KB1ABC"},
      {"N0CALL>APRS::BLN1     :bulletin", true, "N0CALL", ':', "BLN1"},
      {"N0CALL>APRS::SHORT:no addressee field", true, "N0CALL", ':', ""},
      {"GATE>APRS,TCPIP*:}W1AW>APRS,TCPIP,GATE*::N0CALL   :hi", true, "GATE", ':', "N0CALL"},
      {"N0CALL-15>APRS:", true, "N0CALL-15", '\0', ""},
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", false, "", 0, ""},
      {"cmd:", false, "", 0, ""},
      {">APRS:no sender", false, "", 0, ""},
      {"TOOLONGCALL>APRS:>x", false, "", 0, ""},
      {"N0 CALL>APRS:>blank in the call", false, "", 0, ""},
      {"N0CALL:>APRS no arrow before the colon", false, "", 0, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.raw);
    ArchiveLine a;
    ASSERT_EQ(ReadLineFields(c.raw, a), c.packet);
    if (!c.packet) continue;
    EXPECT_EQ(a.source, c.source);
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.addressee, c.addressee);
  }
}

TEST(ArchiveTime, ReadsUtcTexts) {
  const struct {
    const char* text;
    bool ok;
    int64_t seconds;
  } kCases[] = {
      {"1970-01-01", true, 0},
      {"2026-01-01T12:00:00", true, 1767268800},
      {"2026-01-01T12:00:00Z", true, 1767268800},
      {"2026-01-01 12:00", true, 1767268800},
      {"2026-01-01T12:00:30z", true, 1767268830},
      {"2026-13-01", false, 0},
      {"2026-01-01T24:00", false, 0},
      {"2026-01-01T12", false, 0},
      {"2026-01-01T12:00:00:00", false, 0},
      {"yesterday", false, 0},
      {"", false, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    int64_t t = -1;
    ASSERT_EQ(ParseUtcText(c.text, t), c.ok);
    if (c.ok) {
      EXPECT_EQ(t, c.seconds);
    }
  }
  EXPECT_EQ(UtcText(1767268830), "2026-01-01T12:00:30Z");
}

TEST(ArchiveTime, StationClockLessItsZone) {
  FakeClock clock;
  clock.Set("2026-01-01T22:30:00");
  int64_t local = 0;
  ParseUtcText("2026-01-01T22:30:00", local);
  EXPECT_EQ(StationUtcSeconds(clock, -5, false), local + 5 * 3600) << "over midnight into the 2nd";
  EXPECT_EQ(StationUtcSeconds(clock, 5.5F, false), local - 5 * 3600 - 1800);
  EXPECT_EQ(StationUtcSeconds(clock, -5, true), local) << "a clock on UTC already";
}

TEST(ArchiveSettingsFile, ReadsDaysAndSize) {
  const struct {
    const char* ini;
    int days;
    int64_t megabytes;
    bool complaint;
  } kCases[] = {
      {"", 30, 1024, false},
      {"stations=500\r\n", 30, 1024, false},
      {"archive_days=7\r\narchive_mb=200\r\n", 7, 200, false},
      {"; archive_days=7\r\n ARCHIVE_DAYS = 0 \r\n", 0, 1024, false},
      {"archive_days=-1\r\narchive_mb=0\r\n", 30, 1024, true},
      {"archive_days=lots\r\n", 30, 1024, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.ini);
    test::TempDir dir;
    mkdir((dir.path() + "/SYSTEM").c_str(), 0755);
    std::ofstream(dir.path() + "/SYSTEM/KIVO.INI", std::ios::binary) << c.ini;
    PosixFiles files(dir.path());
    std::string why;
    const ArchiveSettings s = ReadArchiveSettings(files, why);
    EXPECT_EQ(s.days, c.days);
    EXPECT_EQ(s.maxBytes, c.megabytes * 1024 * 1024);
    EXPECT_EQ(!why.empty(), c.complaint) << why;
  }
}

ArchiveLine Line(int i, const std::string& call = "N0CALL") {
  ArchiveLine a;
  a.raw = call + ">APRS,WIDE2-1:=4903.50N/07201.75W>line " + std::to_string(i) +
          " with a comment as long as most";
  ReadLineFields(a.raw, a);
  a.utcSeconds = 1767268800 + i;
  a.port = 1;
  a.hasPosition = true;
  a.lat = 49.058333;
  a.lon = 72.029167;
  a.course = 90;
  a.speed = 45;
  a.symbol = "/>";
  return a;
}

std::vector<ArchiveLine> Read(const std::string& path, const std::string& call) {
  std::vector<ArchiveLine> out;
  std::string why;
  EXPECT_EQ(ReadArchive(path, call, 0, INT64_MAX, out, why), ArchiveStatus::kOk) << why;
  return out;
}

TEST(ArchiveWriter, FieldsComeBackAsWritten) {
  test::TempDir dir;
  const std::string path = dir.path() + "/ARCHIVE.DB";
  {
    Archive archive(path, ArchiveSettings{});
    ArchiveLine obj = Line(1, "W1AW");
    obj.name = "HAMFEST";
    obj.raw = "W1AW>APRS:;HAMFEST  *141200z4903.50N/07201.75W-";
    obj.kind = ';';
    archive.Push(Line(0));
    archive.Push(obj);
    ArchiveLine msg;
    msg.raw = "N0CALL>APRS::KB1ABC   :hello\x01\xe9{1";
    ReadLineFields(msg.raw, msg);
    msg.utcSeconds = 1767268802;
    archive.Push(msg);
    archive.Flush();
    EXPECT_EQ(archive.Counts().written, 3);
  }
  const std::vector<ArchiveLine> lines = Read(path, "N0CALL");
  ASSERT_EQ(lines.size(), 2u);
  const ArchiveLine& a = lines[0];
  EXPECT_EQ(a.raw, Line(0).raw);
  EXPECT_EQ(a.utcSeconds, 1767268800);
  EXPECT_EQ(a.port, 1);
  EXPECT_TRUE(a.hasPosition);
  EXPECT_NEAR(a.lat, 49.058333, 1e-6);
  EXPECT_NEAR(a.lon, 72.029167, 1e-6);
  EXPECT_EQ(a.course, 90);
  EXPECT_EQ(a.speed, 45);
  EXPECT_EQ(a.symbol, "/>");
  EXPECT_EQ(a.kind, '=');
  EXPECT_EQ(lines[1].raw, "N0CALL>APRS::KB1ABC   :hello\x01\xe9{1") << "raw bytes, as heard";
  EXPECT_EQ(lines[1].addressee, "KB1ABC");
  EXPECT_FALSE(lines[1].hasPosition);
  EXPECT_EQ(lines[1].course, -1);
  const std::vector<ArchiveLine> objects = Read(path, "HAMFEST");
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].source, "W1AW");
  EXPECT_EQ(objects[0].name, "HAMFEST");
  EXPECT_EQ(Read(path, "W1AW").size(), 1u);
}

TEST(ArchiveWriter, FullQueueCountsWhatItMissed) {
  test::TempDir dir;
  const std::string path = dir.path() + "/ARCHIVE.DB";
  Archive archive(path, ArchiveSettings{}, 3);
  for (int i = 0; i < 10; ++i) archive.Push(Line(i));
  archive.Flush();
  const ArchiveCounts c = archive.Counts();
  EXPECT_EQ(c.written + c.missed, 10);
  EXPECT_GE(c.missed, 1);
  EXPECT_EQ(static_cast<int64_t>(Read(path, "N0CALL").size()), c.written);
}

TEST(ArchiveWriter, SizeLimitKeepsTheNewestLines) {
  test::TempDir dir;
  const std::string path = dir.path() + "/ARCHIVE.DB";
  const int64_t limit = 512 * 1024;
  {
    Archive archive(path, ArchiveSettings{30, limit});
    for (int round = 0; round < 10; ++round) {
      for (int i = 0; i < 2000; ++i) archive.Push(Line(round * 2000 + i));
      archive.Flush();
    }
    EXPECT_GT(archive.Counts().pruned, 0);
  }
  ArchiveDb db;
  std::string why;
  ASSERT_EQ(db.Open(path, false, true, why), ArchiveStatus::kOk) << why;
  EXPECT_LE(db.UsedBytes(), limit);
  db.Close();
  const std::vector<ArchiveLine> lines = Read(path, "N0CALL");
  ASSERT_FALSE(lines.empty());
  EXPECT_LT(lines.size(), 20000u);
  EXPECT_EQ(lines.back().raw, Line(19999).raw);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    ASSERT_EQ(lines[i].utcSeconds, lines[i - 1].utcSeconds + 1) << "one run of the newest";
  }
}

// A page damaged in the middle of the file is found as it opens, not by a
// later write; the writer moves it aside and starts anew.
TEST(ArchiveWriter, DamagedPagesAreFoundAtOpen) {
  test::TempDir dir;
  const std::string path = dir.path() + "/ARCHIVE.DB";
  {
    Archive archive(path, ArchiveSettings{});
    for (int i = 0; i < 5000; ++i) archive.Push(Line(i, "N" + std::to_string(i % 50) + "AB"));
  }
  {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(40 * 4096 + 100);
    const std::string junk(3000, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  ArchiveDb db;
  std::string why;
  EXPECT_EQ(db.Open(path, false, true, why), ArchiveStatus::kDamaged) << why;
  db.Close();
  Archive archive(path, ArchiveSettings{});
  archive.Push(Line(7));
  archive.Flush();
  std::string notice;
  ASSERT_TRUE(archive.TakeNotice(notice));
  EXPECT_EQ(notice, "ARCHIVE.DB was damaged: kept as ARCHIVE-1.BAD, a new archive started");
  EXPECT_EQ(archive.Counts().written, 1);
  struct stat sb {};
  EXPECT_EQ(stat((dir.path() + "/ARCHIVE-1.BAD").c_str(), &sb), 0);
}

}  // namespace
}  // namespace kivo
