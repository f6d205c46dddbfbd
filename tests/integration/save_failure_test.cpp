// A save that cannot be written says which file and why, and leaves the old
// file whole; a quit whose backup failed asks before it ends; a station that
// is killed or hung up keeps its run in the backup /B restores.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "gfx/screen.h"
#include "headless_home.h"
#include "support/tiny_file_system.h"

namespace kivo {
namespace {

constexpr int kFrameColour = 12;

// True when the text's letters stand on the row at the column, as the
// station prints them; the cell's outer pixel rows are left to any frame.
bool RowShows(const test::TestStation& t, int row, int col, const std::string& text) {
  gfx::Screen ref;
  ref.SetMode(t.screen.mode());
  ref.SetTextRows(t.screen.textRows());
  const int colour = t.state.settings.foreColour;
  ref.PrintAt(row, col, text, colour);
  const int h = t.screen.cellHeight();
  const int x0 = (col - 1) * 8;
  const int x1 = std::min(gfx::kWidth, x0 + static_cast<int>(text.size()) * 8);
  for (int y = (row - 1) * h + 2; y < row * h - 2; ++y) {
    for (int x = x0; x < x1; ++x) {
      const int shown = t.screen.Point(x, y);
      if (shown == kFrameColour) continue;  // a frame may cross the letters
      if ((ref.Point(x, y) == colour) != (shown == colour)) return false;
    }
  }
  return true;
}

int PromptRow(const test::TestStation& t) {
  return std::max(1, t.state.screen.textRows - 1);
}

std::string Slurp(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  std::fclose(f);
  return out;
}

// A station whose configuration and backup exist before its home stops taking writes.
void Seed(test::TestStation& t) {
  ASSERT_EQ(
      t.files.WriteLines("\\CFIGkeps.KIV", FormatConfig(test::BostonStation(false, "Old comment")),
                         Files::Write::kReplace),
      0);
  ASSERT_EQ(t.files.WriteLines("BAKS\\BACKUP.BK", {"the run before"}, Files::Write::kReplace), 0);
}

// How a home refuses writes, and the system's words for it.
enum class Refusal { kModeBits, kFullDisk, kReadOnlyMount };

// Makes the home refuse writes; undone at destruction. Empty skip() when it could.
class Refused {
 public:
  Refused(Refusal how, const std::string& where) : how_(how), where_(where) {
    if (how == Refusal::kModeBits) {
      if (geteuid() == 0) {
        skip_ = "root ignores the mode bits of a read-only home";
        return;
      }
      chmod((where + "/BAKS").c_str(), 0555);
      chmod(where.c_str(), 0555);
    }
  }
  ~Refused() {
    if (how_ == Refusal::kModeBits && skip_.empty()) {
      chmod(where_.c_str(), 0755);
      chmod((where_ + "/BAKS").c_str(), 0755);
    }
  }
  const std::string& skip() const { return skip_; }

 private:
  Refusal how_;
  std::string where_;
  std::string skip_;
};

using test::TinyFileSystem;

struct Case {
  const char* name;
  bool tinyFs;
  bool readOnly;  // else full
  const char* reason;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

const Case kCases[] = {
    {"ModeBits", false, true, "Permission denied"},
    {"FullDisk", true, false, "No space left on device"},
    {"ReadOnlyMount", true, true, "Read-only file system"},
};

class SaveFailure : public ::testing::TestWithParam<Case> {};

// Runs keys on a station whose home refuses writes the case's way; checks
// after the run. Returns false (and skips) when the case cannot be made here.
template <typename Check>
void RunRefused(const Case& c, const std::string& keys, double seconds, Check check) {
  TinyFileSystem fs;
  if (c.tinyFs && !fs.skip().empty()) GTEST_SKIP() << fs.skip();
  if (c.tinyFs) mkdir(fs.home().c_str(), 0755);
  test::TestStation t(c.tinyFs ? fs.home() : std::string());
  Seed(t);
  const std::string config = Slurp(t.HostPath("\\CFIGkeps.KIV"));
  const std::string backup = Slurp(t.HostPath("BAKS\\BACKUP.BK"));
  {
    Refused refused(c.tinyFs ? Refusal::kFullDisk : Refusal::kModeBits, t.home());
    if (!refused.skip().empty()) GTEST_SKIP() << refused.skip();
    if (c.tinyFs) {
      if (c.readOnly) {
        fs.ReadOnly();
      } else {
        fs.Fill();
      }
    }
    t.keys.Type(keys);
    t.RunFor(seconds);
    check(t);
  }
  EXPECT_EQ(Slurp(t.HostPath("\\CFIGkeps.KIV")), config) << "the old configuration stays whole";
  EXPECT_EQ(Slurp(t.HostPath("BAKS\\BACKUP.BK")), backup) << "the old backup stays whole";
}

TEST_P(SaveFailure, ConfigSaveNamesTheFileAndTheReason) {
  const Case& c = GetParam();
  RunRefused(c, "{Wait 3}{Alt-S}S{Enter}{Wait 3}", 10, [&](test::TestStation& t) {
    // The top line, where "Saving Config to" stood.
    const std::string text = " " + t.state.settings.configName + ": " + c.reason;
    EXPECT_TRUE(RowShows(t, 1, 12, text)) << text;
  });
}

TEST_P(SaveFailure, QuitWithoutABackupAsksAndResumesOnNo) {
  const Case& c = GetParam();
  RunRefused(c, "{Wait 3}QX{Wait 1}N{Wait 2}", 20, [&](test::TestStation& t) {
    EXPECT_GE(t.clock.Elapsed(), 19.9) << "the station ran on";
    EXPECT_FALSE(t.state.loop.quitRequested);
  });
}

TEST_P(SaveFailure, QuitWithoutABackupSaysSoAndEndsOnYes) {
  const Case& c = GetParam();
  RunRefused(c, "{Wait 3}QX{Wait 1}Y", 20, [&](test::TestStation& t) {
    EXPECT_LT(t.clock.Elapsed(), 10) << "the station ended at the answer";
    EXPECT_TRUE(t.state.loop.quitRequested);
    const std::string text = std::string("Cannot write BAKS\\BACKUP.BK: ") + c.reason;
    EXPECT_TRUE(RowShows(t, PromptRow(t), 1, text)) << text;
  });
}

INSTANTIATE_TEST_SUITE_P(Homes, SaveFailure, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Waits up to seconds for a child; its exit status, or -1 when it is still running.
int WaitFor(pid_t pid, double seconds) {
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

class EndedBySignal : public ::testing::TestWithParam<int> {};

TEST_P(EndedBySignal, LeavesABackupThatSlashBRestores) {
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(false, "Killed station"));
  ASSERT_TRUE(home.Read("BAKS/BACKUP.BK").empty());
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Real time, so the signal finds the station in its loop; the map view moves first.
    const int rc = home.Run({"--realtime", "--run-seconds", "60", "--keys", "{Wait 1}{PgDn}",
                             "--dump-state", home.File("before.txt")});
    _exit(rc);
  }
  std::this_thread::sleep_for(std::chrono::seconds(3));
  kill(pid, GetParam());
  const int rc = WaitFor(pid, 3);
  if (rc < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  ASSERT_EQ(rc, 0) << "ended within a few seconds, normally";
  ASSERT_FALSE(home.Read("BAKS/BACKUP.BK").empty());

  ASSERT_EQ(home.Run({"/B", "--run-seconds", "0", "--dump-state", home.File("after.txt")}), 0);
  const test::StateDump before(home.Read("before.txt"));
  const test::StateDump after(home.Read("after.txt"));
  for (const char* value : {"CenterLat", "CenterLon", "MapRange", "StationCount"}) {
    EXPECT_EQ(after.values.at(value), before.values.at(value)) << value;
  }
  // The own row takes a fresh time stamp at start-up; every other row comes back as it was.
  std::vector<std::string> kept = before.Rows("StationRecord");
  std::vector<std::string> back = after.Rows("StationRecord");
  ASSERT_FALSE(kept.empty());
  ASSERT_EQ(back.size(), kept.size());
  EXPECT_EQ(back[0].substr(0, 10), kept[0].substr(0, 10));
  EXPECT_EQ(back[0].substr(18), kept[0].substr(18));
  EXPECT_EQ(std::vector<std::string>(back.begin() + 1, back.end()),
            std::vector<std::string>(kept.begin() + 1, kept.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndedBySignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT), [](const auto& p) {
      return std::string(p.param == SIGTERM ? "Term" : p.param == SIGHUP ? "Hangup" : "Interrupt");
    });

// Killed on a full disk: the backup could not be written, and the station
// says so in its log and its exit status instead of claiming the run is kept.
TEST(EndedBySignalOnAFullDisk, SaysTheRunWasNotKept) {
  TinyFileSystem fs;
  if (!fs.skip().empty()) GTEST_SKIP() << fs.skip();
  mkdir(fs.home().c_str(), 0755);
  test::TempDir logs;
  const std::string log = logs.path() + "/stderr.txt";
  {
    PosixFiles files(fs.home());
    std::string why;
    ASSERT_EQ(PrepareHome(fs.home(), InstallDataDir(), why), 0) << why;
    ASSERT_EQ(
        files.WriteLines("\\CFIGkeps.KIV", FormatConfig(test::BostonStation(false, "Full disk")),
                         Files::Write::kReplace),
        0);
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (!std::freopen(log.c_str(), "w", stderr)) _exit(99);
    Options o;
    std::string why;
    if (ParseOptions({"--headless", "--home", fs.home(), "--realtime", "--run-seconds", "60"}, o,
                     why) != 0)
      _exit(98);
    const int status = RunHeadless(o);
    std::fflush(stderr);
    _exit(status);
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  fs.Fill();
  kill(pid, SIGTERM);
  const int rc = WaitFor(pid, 5);
  if (rc < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  ASSERT_GE(rc, 0) << "ended within a few seconds";
  EXPECT_NE(rc, 0) << "a run that was not kept is not a clean end";
  EXPECT_NE(rc, 128) << "ended by itself";
  const std::string said = Slurp(log);
  EXPECT_EQ(said.find("kept in the backup"), std::string::npos) << said;
  EXPECT_NE(said.find("Cannot write BAKS\\BACKUP.BK: No space left on device"), std::string::npos)
      << said;
}

}  // namespace
}  // namespace kivo
