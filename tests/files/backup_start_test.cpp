// The backup reload at start-up, on the whole station: which screen the
// start leaves, and that the next map display draws the map again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/backup.h"
#include "files/files_fixture.h"
#include "gfx/screen.h"
#include "setup/config_file.h"

namespace kivo {
namespace {

using test::TestStation;

void WriteStation(TestStation& t, const std::string& sharedDir) {
  ConfigImage image;
  image.settings.myCall = "N0CALL   ";
  image.settings.tncPresent = 0;
  image.settings.tncPortName = "NONE";
  image.settings.telnetPresent = 0;
  image.settings.centerLat = 38.95f;
  image.settings.centerLon = 76.5f;
  image.settings.mapRange = 64;
  image.settings.sharedBackupDir = sharedDir;
  image.ownRecord = "N0CALL    =010000z3857.00N/07630.00W-";
  image.ownStatus = "N0CALL    010000 >010000z home";
  ASSERT_EQ(t.files.WriteLines("\\CFIGkeps.KIV", FormatConfig(image), Files::Write::kReplace), 0);
  // Another station's picture, so that the load has rows to show.
  TestStation other(t.home());
  test::FillPicture(other.state, "K9OTHER", 4);
  std::filesystem::create_directories(t.home() + "/SHARE");
  other.state.error.fileName = sharedDir + "BACKUP.BK";
  SaveBackup(other.state, other.platform, NamePrompt::kNone);
  ASSERT_EQ(other.state.error.errorCode, 0);
}

// A station that reloads its backup at start ("/B").
void Prepare(TestStation& t, const std::string& sharedDir) {
  WriteStation(t, sharedDir);
}

const std::vector<std::string> kReload = {"/B"};

int LitOnMapPage(const TestStation& t) {
  const uint8_t* map = t.screen.page(1);
  return static_cast<int>(
      std::count_if(map, map + gfx::kWidth * t.screen.height(), [](uint8_t c) { return c != 0; }));
}

TEST(BackupStart, ReloadLeavesTheStatusPageOrTheMap) {
  const struct {
    const char* sharedDir;
    const char* page;
    int visible;
  } kCases[] = {
      {"", "LSL", 0},           // the load's latest-status page stays
      {"\\SHARE\\", "MAP", 1},  // a slave's load draws the map itself
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sharedDir);
    {
      TestStation t;
      Prepare(t, c.sharedDir);
      if (HasFatalFailure()) return;
      ASSERT_EQ(t.RunFor(0, kReload), 0);
      EXPECT_EQ(t.state.tables.stationCount, 4);
      EXPECT_EQ(t.state.screen.currentPage, c.page);
      EXPECT_EQ(t.screen.visiblePage(), c.visible);
      EXPECT_TRUE(t.state.screen.mapStale);
      if (c.visible == 0) {
        EXPECT_EQ(LitOnMapPage(t), 0) << "the load emptied the map page";
      }
    }
    // Space a moment later shows the map, drawn anew.
    TestStation t;
    Prepare(t, c.sharedDir);
    if (HasFatalFailure()) return;
    t.keys.Type("{Wait 2} ");
    ASSERT_EQ(t.RunFor(4, kReload), 0);
    EXPECT_EQ(t.state.screen.currentPage, "MAP");
    EXPECT_EQ(t.screen.visiblePage(), 1);
    EXPECT_FALSE(t.state.screen.mapStale);
    EXPECT_GT(LitOnMapPage(t), 5000) << "the map page holds a drawn map";
  }
}

}  // namespace
}  // namespace kivo
