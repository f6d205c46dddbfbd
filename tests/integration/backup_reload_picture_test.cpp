// What a start with /B shows: the latest-status page of the reloaded backup,
// then the map with its stations at Space; and a network of stations where
// the master writes the backup into a shared folder and a slave starts on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/png.h"
#include "headless_home.h"
#include "support/golden.h"

namespace kivo {
namespace {

ConfigImage StationConfig(bool tnc) {
  return test::BostonStation(tnc, "Backup station", "On the air");
}

// One line every ten seconds once the TNC is initialised; the last arrives
// about a minute in.
const std::vector<std::string> kHeard = {
    "W1AW>APRS,WIDE2-1:!4145.00N/07243.00W#PHG5360 Newington digipeater",
    "N1XYZ-9>APRS,W1AW*,WIDE2:=4230.10N/07110.20W>090/045 mobile on the pike",
    "KB1WX>APRS:>Weather desk open",
    "N1ABC>APRS:!4210.00N/07130.00W-Framingham",
    "W1AW>APRS,WIDE2-1:>Code practice at 2100",
};

// The capture on the TNC port. Without element sets no satellites join the
// stations, so the pictures hold only what was heard.
void HearCapture(const test::HeadlessHome& home) {
  home.Write("SYSTEM/KIVOKEPS.ORB", "");
  home.WriteLines("LOGS/CAPTURE.TXT", kHeard);
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 0.1\nCOM2: NET\n");
}

gfx::IndexedImage Picture(const test::HeadlessHome& home, const std::string& name) {
  gfx::IndexedImage image;
  std::string why;
  EXPECT_TRUE(gfx::ReadPng(home.File(name), &image, &why)) << why;
  return image;
}

// Quit with eXit saves BAKS\BACKUP.BK; the start with /B shows the backup's
// status lines, and Space draws the map the load emptied.
TEST(BackupReloadPicture, StatusPageThenTheMapAtSpace) {
  test::HeadlessHome home;
  home.UseClassicLabels();
  HearCapture(home);
  home.WriteConfig(StationConfig(true));
  ASSERT_EQ(home.Run({"--run-seconds", "120", "--keys", "{Wait 1}{Wait 70}QX"}), 0);
  ASSERT_FALSE(home.Read("BAKS/BACKUP.BK").empty());

  // Nothing is heard in the second run: what shows comes from the backup.
  home.WriteConfig(StationConfig(false));
  ASSERT_EQ(home.Run({"/B", "--run-seconds", "10", "--keys", "{Wait 5} ", "--screenshot-at",
                      "3:" + home.File("status.png"), "--screenshot", home.File("map.png")}),
            0);
  EXPECT_TRUE(test::MatchesGolden(Picture(home, "status.png"), "integration/reload-status"));
  EXPECT_TRUE(test::MatchesGolden(Picture(home, "map.png"), "integration/reload-map"));
}

// Stations of one network share a home here, each with its own
// configuration file (/MST, /SLV, /NRM) naming the same shared folder.
void WriteNetworkConfig(const test::HeadlessHome& home, const std::string& ext, int mode,
                        bool tnc) {
  ConfigImage image = StationConfig(tnc);
  image.settings.stationMode = mode;
  image.settings.sharedBackupPeriod = 20;
  image.settings.sharedBackupDir = "\\SHARED\\";
  PosixFiles files(home.path());
  ASSERT_EQ(files.WriteLines("\\CFIGkeps." + ext, FormatConfig(image), Files::Write::kReplace), 0);
}

// Only the master writes the shared backup, and it keeps it current: the
// file holds what was heard long after the first save.
TEST(SharedBackup, OnlyTheMasterWritesItPeriodically) {
  const struct {
    int mode;
    bool writes;
  } kCases[] = {{1, true}, {0, false}, {-1, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mode);
    test::HeadlessHome home;
    HearCapture(home);
    std::filesystem::create_directories(home.File("SHARED"));
    WriteNetworkConfig(home, "MST", c.mode, true);
    ASSERT_EQ(home.Run({"/MST", "--run-seconds", "90"}), 0);
    const std::string shared = home.Read("SHARED/BACKUP.BK");
    EXPECT_TRUE(home.Read("BAKS/BACKUP.BK").empty()) << "no quit, no own backup";
    if (!c.writes) {
      EXPECT_TRUE(shared.empty());
      continue;
    }
    EXPECT_NE(shared.find("\r\np,N1ABC"), std::string::npos) << shared;
    EXPECT_NE(shared.find(">Code practice at 2100"), std::string::npos) << shared;
  }
}

// The rows of one key ("p", "d") of a backup file, in file order.
std::vector<std::string> BackupRows(const std::string& text, char key) {
  std::vector<std::string> out;
  for (const std::string& line : test::SplitLines(text)) {
    if (line.size() >= 2 && line[0] == key && line[1] == ',') out.push_back(line.substr(2));
  }
  return out;
}

// A slave started with /B takes the master's picture from the shared folder
// and shows its map at once, before the loop has run.
TEST(SharedBackup, SlaveStartsOnTheMastersMap) {
  test::HeadlessHome home;
  home.UseClassicLabels();
  HearCapture(home);
  std::filesystem::create_directories(home.File("SHARED"));
  WriteNetworkConfig(home, "MST", 1, true);
  WriteNetworkConfig(home, "SLV", -1, false);
  ASSERT_EQ(home.Run({"/MST", "--run-seconds", "90"}), 0);
  const std::string shared = home.Read("SHARED/BACKUP.BK");
  ASSERT_GE(BackupRows(shared, 'p').size(), 4u);
  ASSERT_EQ(home.Run({"/SLV", "/B", "--run-seconds", "0", "--screenshot", home.File("slave.png"),
                      "--dump-state", home.File("slave.txt")}),
            0);
  const test::StateDump slave(home.Read("slave.txt"));
  for (const auto& [table, key] :
       {std::pair{"StationRecord", 'p'}, std::pair{"StationPath", 'd'}}) {
    std::vector<std::string> rows = slave.Rows(table);
    ASSERT_FALSE(rows.empty()) << table;
    rows.erase(rows.begin());  // row 0 is the slave's own
    EXPECT_EQ(rows, BackupRows(shared, key)) << table;
  }
  EXPECT_EQ(slave.values.at("CurrentPage"), "MAP");
  EXPECT_TRUE(test::MatchesGolden(Picture(home, "slave.png"), "integration/shared-slave-map"));
}

}  // namespace
}  // namespace kivo
