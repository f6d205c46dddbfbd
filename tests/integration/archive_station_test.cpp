// The station keeps every packet heard in ARCHIVE.DB: a replay comes back
// through --history and the archive's exports, survives a kill and a
// damaged file, stops cleanly on a full disk and keeps only its days.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "archive/archive_db.h"
#include "archive/archive_query.h"
#include "archive/station_time.h"
#include "gfx/png.h"
#include "headless_home.h"
#include "support/png_text.h"
#include "support/tiny_file_system.h"

namespace kivo {
namespace {

const std::vector<std::string> kHeard = {
    "W1AW>APRS,WIDE2-1:!4145.00N/07243.00W#PHG5360 Newington digipeater",
    "N1XYZ-9>APRS,W1AW*,WIDE2:=4230.10N/07110.20W>090/045 mobile <on> the pike & beyond",
    "KB1WX>APRS::N1XYZ-9  :see you at the hamfest{7",
    "N1XYZ-9>APRS,W1AW*,WIDE2:=4231.35N/07105.05W>090/045 mobile",
    "W1AW>APRS,WIDE2-1:;HAMFEST  *141200z4220.00N/07115.00W-Hamfest today",
    "N1XYZ-9>APRS,W1AW*,WIDE2:=4233.80N/07101.95W>045/040 mobile",
    "KB1WX>APRS:>Weather desk open",
    "N1XYZ-9>APRS,W1AW*,WIDE2:=4236.05N/07058.40W>045/040 mobile",
};

// The headless clock is local time in the station's zone, five hours west.
constexpr const char* kStart = "2026-03-14T09:25:00";
constexpr int64_t kZoneSec = 5 * 3600;

int64_t StartUtc() {
  int64_t t = 0;
  ParseUtcText(kStart, t);
  return t + kZoneSec;
}

void MakeStation(const test::HeadlessHome& home, const std::vector<std::string>& lines,
                 const std::string& pace) {
  home.WriteLines("LOGS/CAPTURE.TXT", lines);
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT " + pace + "\nCOM2: NET\n");
  home.WriteConfig(test::BostonStation(true, "Archive station"));
}

// Runs a command of the program that prints, and gives back what it printed.
int RunPrinting(const std::vector<std::string>& args, std::string& printed) {
  Options o;
  std::string why;
  if (ParseOptions(args, o, why) != 0) {
    ADD_FAILURE() << why;
    return -1;
  }
  testing::internal::CaptureStdout();
  const int rc = !o.historyCall.empty() ? RunHistory(o) : RunExport(o);
  printed = testing::internal::GetCapturedStdout();
  return rc;
}

struct Printed {
  std::string utc;
  std::string raw;
};

std::vector<Printed> History(const test::HeadlessHome& home, const std::string& call,
                             std::vector<std::string> extra = {}, int* status = nullptr) {
  std::vector<std::string> args = {"--home", home.path(), "--history", call};
  args.insert(args.end(), extra.begin(), extra.end());
  std::string out;
  const int rc = RunPrinting(args, out);
  if (status)
    *status = rc;
  else
    EXPECT_EQ(rc, 0);
  std::vector<Printed> rows;
  for (const std::string& line : test::SplitLines(out)) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    rows.push_back({line.substr(0, space), line.substr(space + 1)});
  }
  return rows;
}

std::vector<std::string> Raws(const std::vector<Printed>& rows) {
  std::vector<std::string> out;
  for (const Printed& r : rows) out.push_back(r.raw);
  return out;
}

std::vector<std::string> LinesOf(const std::vector<std::string>& lines, const std::string& call) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    if (l.rfind(call + ">", 0) == 0) out.push_back(l);
  }
  return out;
}

TEST(ArchiveStation, ReplayComesBackThroughHistoryInOrderWithItsTimes) {
  test::HeadlessHome home;
  MakeStation(home, kHeard, "0.1");
  ASSERT_EQ(home.Run({"--clock", kStart, "--run-seconds", "100", "--keys", "{Wait 1}",
                      "--dump-state", home.File("dump.txt")}),
            0);
  const test::StateDump dump(home.Read("dump.txt"));
  EXPECT_EQ(dump.values.at("ArchiveWritten"), std::to_string(kHeard.size()));
  EXPECT_EQ(dump.values.at("ArchiveMissed"), "0");

  for (const char* call : {"N1XYZ-9", "W1AW", "KB1WX"}) {
    SCOPED_TRACE(call);
    const std::vector<Printed> rows = History(home, call);
    EXPECT_EQ(Raws(rows), LinesOf(kHeard, call));
    // A line every ten seconds of the run, stamped in UTC by the station's clock.
    int64_t last = StartUtc();
    for (const Printed& r : rows) {
      int64_t t = 0;
      ASSERT_TRUE(ParseUtcText(r.utc, t)) << r.utc;
      EXPECT_EQ(r.utc.back(), 'Z');
      EXPECT_GT(t, last) << r.utc;
      EXPECT_LE(t, StartUtc() + 100) << r.utc;
      last = t;
    }
  }
  // An object is found by its own name too; a lower-case call finds the same lines.
  EXPECT_EQ(Raws(History(home, "HAMFEST")), std::vector<std::string>{kHeard[4]});
  EXPECT_EQ(Raws(History(home, "n1xyz-9")), LinesOf(kHeard, "N1XYZ-9"));
  EXPECT_TRUE(History(home, "N0NE").empty());

  // --since and --until cut the run; the bounds are UTC.
  const std::vector<Printed> all = History(home, "N1XYZ-9");
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(Raws(History(home, "N1XYZ-9", {"--since", all[1].utc, "--until", all[2].utc})),
            (std::vector<std::string>{all[1].raw, all[2].raw}));
  EXPECT_TRUE(History(home, "N1XYZ-9", {"--until", "2026-03-13"}).empty());
  EXPECT_EQ(History(home, "N1XYZ-9", {"--since", "2026-03-14", "--until", "2026-03-14"}).size(),
            4u);
  int status = 0;
  History(home, "N1XYZ-9", {"--since", "yesterday"}, &status);
  EXPECT_NE(status, 0) << "a time that does not read is refused";
}

// Z on the map with the mobile hooked (found with OPERATIONS Find, Enter) draws its
// archived positions as a track; the same run without Z does not.
TEST(ArchiveStation, ZShowsTheHookedStationsDayOnTheMap) {
  const std::string keys = "{Wait 1}{Wait 88}OFN1XYZ-9{Enter}{Wait 2}{Enter}{Wait 2}";
  std::vector<gfx::IndexedImage> shots;
  for (const char* y : {"", "Z{Wait 2}"}) {
    test::HeadlessHome home;
    MakeStation(home, kHeard, "0.1");
    ASSERT_EQ(home.Run({"--clock", kStart, "--run-seconds", "100", "--keys", keys + y,
                        "--screenshot", home.File("map.png")}),
              0);
    gfx::IndexedImage image;
    std::string why;
    ASSERT_TRUE(gfx::ReadPng(home.File("map.png"), &image, &why)) << why;
    shots.push_back(image);
    if (*y) {
      EXPECT_TRUE(test::PngShows(home.File("map.png"), 42, 1,
                                 " N1XYZ-9: 4 positions of the last 24 hours, from the archive"));
    }
  }
  ASSERT_EQ(shots[0].pixels.size(), shots[1].pixels.size());
  // The track: changed pixels on the map, all in the track's colour.
  int track = 0, other = 0;
  const int mapBottom = 41 * 8;
  for (std::size_t i = 0; i < shots[0].pixels.size(); ++i) {
    if (static_cast<int>(i) / shots[0].width >= mapBottom) continue;
    if (shots[0].pixels[i] == shots[1].pixels[i]) continue;
    (shots[1].pixels[i] == 13 ? track : other) += 1;
  }
  EXPECT_GT(track, 20);
  EXPECT_EQ(other, 0);
}

// 0 when xmllint takes the file as well-formed XML; -1 when xmllint is not there.
int XmlLint(const std::string& path) {
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) return -1;
  return std::system(("xmllint --noout '" + path + "'").c_str());
}

TEST(ArchiveStation, ExportOfOneStationFromTheArchive) {
  test::HeadlessHome home;
  MakeStation(home, kHeard, "0.1");
  ASSERT_EQ(home.Run({"--clock", kStart, "--run-seconds", "100", "--keys", "{Wait 1}"}), 0);
  const std::vector<Printed> rows = History(home, "N1XYZ-9");
  ASSERT_EQ(rows.size(), 4u);
  for (const char* format : {"gpx", "kml"}) {
    SCOPED_TRACE(format);
    const std::string file = home.File(std::string("n1xyz.") + format);
    std::string out;
    ASSERT_EQ(
        RunPrinting({"--home", home.path(), "--export", format, file, "--call", "N1XYZ-9"}, out),
        0);
    const std::string xml = home.Read(std::string("n1xyz.") + format);
    // Every archived position, in order, at its archived time; no other station.
    std::size_t at = 0;
    for (const Printed& r : rows) {
      at = xml.find(r.utc, at);
      EXPECT_NE(at, std::string::npos) << r.utc;
    }
    EXPECT_NE(xml.find("42.501667"), std::string::npos) << "4230.10N";
    EXPECT_NE(xml.find("-71.170000"), std::string::npos) << "07110.20W";
    EXPECT_EQ(xml.find("W1AW"), std::string::npos);
    const int lint = XmlLint(file);
    if (lint == -1) GTEST_SKIP() << "xmllint not installed";
    EXPECT_EQ(lint, 0);
  }
  std::string out;
  EXPECT_NE(RunPrinting({"--home", home.path(), "--export", "gpx", home.File("x.gpx"), "--call",
                         "N1XYZ-9", "--since", "noon"},
                        out),
            0);
}

TEST(ArchiveStation, DamagedArchiveIsMovedAsideAndANewOneBegun) {
  test::HeadlessHome home;
  MakeStation(home, kHeard, "0.1");
  const std::string junk(8192, 'x');
  home.Write("ARCHIVE.DB", junk);
  std::string out;
  EXPECT_NE(RunPrinting({"--home", home.path(), "--history", "W1AW"}, out), 0)
      << "--history says the archive is damaged";
  ASSERT_EQ(home.Run({"--clock", kStart, "--run-seconds", "100", "--keys", "{Wait 1}",
                      "--dump-state", home.File("dump.txt")}),
            0);
  const test::StateDump dump(home.Read("dump.txt"));
  EXPECT_EQ(dump.values.at("ArchiveNotice"),
            "ARCHIVE.DB was damaged: kept as ARCHIVE-1.BAD, a new archive started");
  EXPECT_EQ(home.Read("ARCHIVE-1.BAD"), junk) << "the damaged file is kept as it was";
  EXPECT_EQ(Raws(History(home, "W1AW")), LinesOf(kHeard, "W1AW"));
}

// The program on the real clock in a child process, killed without warning
// while a burst comes in: the archive opens afterwards whole, with every line
// it had committed, in order, and the next run goes on writing into it.
TEST(ArchiveStation, KillDuringABurstLeavesAWholeArchive) {
  test::HeadlessHome home;
  std::vector<std::string> burst;
  for (int i = 0; i < 20000; ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "N%dABC>APRS,WIDE2-1:=42%02d.%02dN/071%02d.00W>burst %d",
                  i % 7, i % 60, i % 100, i % 60, i);
    burst.push_back(line);
  }
  MakeStation(home, burst, "2000");
  const std::string db = home.File("ARCHIVE.DB");
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Options o;
    std::string why;
    ParseOptions({"--headless", "--realtime", "--home", home.path(), "--run-seconds", "60"}, o,
                 why);
    _exit(RunHeadless(o));
  }
  // Wait for the archive to hold part of the burst.
  std::size_t seen = 0;
  for (int tries = 0; tries < 600 && seen < 3000; ++tries) {
    usleep(50000);
    std::vector<ArchiveLine> lines;
    std::string why;
    if (ReadArchive(db, "N0ABC", 0, INT64_MAX, lines, why) == ArchiveStatus::kOk)
      seen = lines.size() * 7;
  }
  kill(child, SIGKILL);
  int wstatus = 0;
  waitpid(child, &wstatus, 0);
  ASSERT_GE(seen, 3000u) << "the archive was being written when the program was killed";

  ArchiveDb check;
  std::string why;
  ASSERT_EQ(check.Open(db, false, true, why), ArchiveStatus::kOk) << why;
  check.Close();
  std::vector<ArchiveLine> kept;
  ASSERT_EQ(ReadArchive(db, "N0ABC", 0, INT64_MAX, kept, why), ArchiveStatus::kOk) << why;
  EXPECT_GE(kept.size() * 7 + 7, seen) << "nothing committed before the kill is lost";
  // A station far behind skips lines undecoded, so the kept ones are the
  // burst's in order, not all of them.
  const std::vector<std::string> expected = LinesOf(burst, "N0ABC");
  std::size_t next = 0;
  for (const ArchiveLine& l : kept) {
    while (next < expected.size() && expected[next] != l.raw) ++next;
    ASSERT_LT(next, expected.size()) << "out of order or not sent: " << l.raw;
    ++next;
  }

  // The next start opens it without a word and adds to it.
  MakeStation(home, {"N0ABC>APRS:>back on the air"}, "0.1");
  ASSERT_EQ(home.Run({"--run-seconds", "30", "--keys", "{Wait 1}", "--dump-state",
                      home.File("dump.txt")}),
            0);
  const test::StateDump dump(home.Read("dump.txt"));
  EXPECT_EQ(dump.values.at("ArchiveNotice"), "");
  std::vector<ArchiveLine> after;
  ASSERT_EQ(ReadArchive(db, "N0ABC", 0, INT64_MAX, after, why), ArchiveStatus::kOk);
  ASSERT_EQ(after.size(), kept.size() + 1);
  // The simulated clock of this run is older than the real one of the last.
  EXPECT_EQ(after.front().raw, "N0ABC>APRS:>back on the air");
}

class ArchiveRefused : public ::testing::TestWithParam<bool> {};

TEST_P(ArchiveRefused, StopsTheArchiveAndTheStationGoesOn) {
  const bool readOnly = GetParam();
  test::TinyFileSystem fs;
  if (!fs.skip().empty()) GTEST_SKIP() << fs.skip();
  const std::string homeDir = fs.path() + "/home";
  mkdir(homeDir.c_str(), 0755);
  std::string why;
  ASSERT_EQ(PrepareHome(homeDir, InstallDataDir(), why), 0) << why;
  std::vector<std::string> lines;
  for (int i = 0; i < 400; ++i) {
    lines.push_back("N" + std::to_string(i % 9) + "FUL>APRS,WIDE2-1:>filling the disk, line " +
                    std::to_string(i) + " of a long run of status reports that take room");
  }
  {
    std::ofstream out(homeDir + "/LOGS/CAPTURE.TXT", std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
  }
  {
    std::ofstream out(homeDir + "/SYSTEM/PORTS.SYS", std::ios::binary);
    out << "COM1: REPLAY LOGS\\CAPTURE.TXT 5\nCOM2: NET\n";
  }
  PosixFiles files(homeDir);
  ASSERT_EQ(files.WriteLines("\\CFIGkeps.KIV", FormatConfig(test::BostonStation(true, "Full")),
                             Files::Write::kReplace),
            0);
  if (readOnly) {
    fs.ReadOnly();
  } else {
    fs.FillBut(16 * 1024);
  }
  Options o;
  // The dump goes beside the small file system, which has no room for it.
  const std::string dumpPath = fs.path() + "-dump.txt";
  ASSERT_EQ(ParseOptions({"--headless", "--home", homeDir, "--run-seconds", "120", "--keys",
                          "{Wait 1}", "--dump-state", dumpPath},
                         o, why),
            0);
  ASSERT_EQ(RunHeadless(o), 0);
  std::ifstream in(dumpPath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(dumpPath.c_str());
  const test::StateDump dump(text.str());
  EXPECT_EQ(dump.values.at("ArchiveNotice"),
            std::string("ARCHIVE.DB: ") +
                (readOnly ? "Read-only file system" : "the disk is full") +
                "; archive stopped, the station goes on");
  // What came while the TNC was set up at the start is flushed; the rest is
  // read and decoded, and each line heard is either written or counted missed.
  const long long heard = std::stoll(dump.values.at("RxLines"));
  EXPECT_GT(heard, static_cast<long long>(lines.size()) * 3 / 4);
  EXPECT_GT(std::stoll(dump.values.at("ArchiveMissed")), 0);
  EXPECT_EQ(
      std::stoll(dump.values.at("ArchiveWritten")) + std::stoll(dump.values.at("ArchiveMissed")),
      heard);
  EXPECT_GT(std::stoi(dump.values.at("StationCount")), 5) << "the senders' rows are there";
}

std::string DiskName(const ::testing::TestParamInfo<bool>& p) {
  return p.param ? "ReadOnly" : "Full";
}
INSTANTIATE_TEST_SUITE_P(Disk, ArchiveRefused, ::testing::Values(false, true), DiskName);

// Lines older than the archive's days go once the station's clock has moved
// on; with archive_days=0 nothing is kept at all.
TEST(ArchiveStation, RetentionPrunesByTheStationClock) {
  const struct {
    const char* ini;
    const char* laterClock;
    bool oldKept;
  } kCases[] = {
      {"", "2026-04-10T09:00:00", true},                     // 27 days: within the 30
      {"", "2026-04-20T09:00:00", false},                    // 37 days: gone
      {"archive_days=7\r\n", "2026-03-20T09:00:00", true},   // 6 days
      {"archive_days=7\r\n", "2026-03-22T09:00:00", false},  // 8 days
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.ini) + c.laterClock);
    test::HeadlessHome home;
    home.Write("SYSTEM/KIVO.INI", c.ini);
    MakeStation(home, {kHeard[0]}, "0.1");
    ASSERT_EQ(home.Run({"--clock", kStart, "--run-seconds", "20", "--keys", "{Wait 1}"}), 0);
    home.WriteLines("LOGS/CAPTURE.TXT", {"N1NEW>APRS:>a later day"});
    ASSERT_EQ(home.Run({"--clock", c.laterClock, "--run-seconds", "20", "--keys", "{Wait 1}"}), 0);
    EXPECT_EQ(History(home, "W1AW").size(), c.oldKept ? 1u : 0u);
    EXPECT_EQ(History(home, "N1NEW").size(), 1u);
  }
  test::HeadlessHome off;
  off.Write("SYSTEM/KIVO.INI", "archive_days=0\r\n");
  MakeStation(off, kHeard, "0.1");
  ASSERT_EQ(off.Run({"--clock", kStart, "--run-seconds", "20", "--keys", "{Wait 1}"}), 0);
  struct stat sb {};
  EXPECT_NE(stat(off.File("ARCHIVE.DB").c_str(), &sb), 0) << "no archive when it is off";
}

}  // namespace
}  // namespace kivo
