// A save killed between writing its temporary and renaming it leaves the
// temporary behind; the next start removes it, and nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <string>

#include "headless_home.h"

namespace kivo {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

void Age(const std::string& path, int seconds) {
  const std::time_t then = std::time(nullptr) - seconds;
  const utimbuf times{then, then};
  ASSERT_EQ(utime(path.c_str(), &times), 0) << path;
}

TEST(StaleTemporaries, TheNextStartRemovesOnlyTheLeftovers) {
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(false, "Tidy station"));
  const struct {
    const char* name;
    int ageSeconds;
    bool removed;
  } kFiles[] = {
      {"BAKS/BACKUP.BK.kivo-Ab3xYz", 3600, true},
      {"CFIGkeps.KIV.kivo-q1W2e3", 600, true},
      {"HSTS/TK211633.HST.kivo-zzzzzz", 7200, true},
      {"BAKS/BACKUP.BK.kivo-Fresh1", 0, false},  // another run's save in flight
      {"LOGS/my.kivo-notes.txt", 3600, false},   // the operator's own file
  };
  for (const auto& f : kFiles) {
    home.Write(f.name, std::string(1000, 'x'));
    Age(home.File(f.name), f.ageSeconds);
  }
  ASSERT_EQ(home.Run({"--run-seconds", "1"}), 0);
  for (const auto& f : kFiles) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Exists(home.File(f.name)), !f.removed);
  }
  EXPECT_TRUE(Exists(home.File("CFIGkeps.KIV")));
}

}  // namespace
}  // namespace kivo
