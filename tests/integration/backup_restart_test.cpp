// Quit with eXit saves the backup; the next start with /B brings back the
// picture the first run had, as the state dumps of both runs show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_home.h"

namespace kivo {
namespace {

ConfigImage StationConfig() {
  return test::BostonStation(true, "Backup station", "On the air");
}

const std::vector<std::string> kHeard = {
    "W1AW>APRS,WIDE2-1:!4145.00N/07243.00W#PHG5360 Newington digipeater",
    "N1XYZ-9>APRS,W1AW*,WIDE2:=4230.10N/07110.20W>090/045 mobile on the pike",
    "KB1WX>APRS:>Weather desk open",
    "W1BOS>APRS::K1KIV    :see you at the hamfest{12",
    "N1ABC>APRS:!4210.00N/07130.00W-Framingham",
    "W1AW>APRS,WIDE2-1:>Code practice at 2100",
};

// Everything the backup holds: the tables it writes and their counts, and the view.
const std::vector<std::string> kSavedTables = {"StationRecord", "StationPath", "StationHeard",
                                               "StatusTable",   "TrafficLog",  "IncomingMessages"};
const std::vector<std::string> kSavedValues = {"StationCount",  "StatusCount", "TrafficCount",
                                               "IncomingCount", "CenterLat",   "CenterLon",
                                               "MapRange"};

// The mail ring oldest first: the backup keeps its order, not its rows.
std::vector<std::string> MailInOrder(const test::StateDump& dump) {
  const std::vector<std::string> rows = dump.Rows("MailRing");  // row 0 unused
  const int last = static_cast<int>(rows.size()) - 1;
  const int pos = std::stoi(dump.values.at("MailRingPos"));
  std::vector<std::string> out;
  for (int i = 1; i <= last; ++i) {
    out.push_back(rows[static_cast<size_t>((pos + i - 1) % last + 1)]);
  }
  return out;
}

TEST(BackupRestart, ExitThenReloadRestoresThePicture) {
  test::HeadlessHome home;
  home.WriteLines("LOGS/CAPTURE.TXT", kHeard);
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 0.1\nCOM2: NET\n");
  home.WriteConfig(StationConfig());
  // A line every ten seconds after the TNC's initialisation, then Quit, eXit.
  ASSERT_EQ(home.Run({"--run-seconds", "120", "--keys", "{Wait 1}{Wait 70}QX", "--dump-state",
                      home.File("before.txt")}),
            0);
  ASSERT_FALSE(home.Read("BAKS/BACKUP.BK").empty());
  // Started again with the reload switch and stopped before the loop runs,
  // so nothing newer than the backup reaches the tables.
  ASSERT_EQ(home.Run({"/B", "--run-seconds", "0", "--dump-state", home.File("after.txt")}), 0);

  const test::StateDump before(home.Read("before.txt"));
  const test::StateDump after(home.Read("after.txt"));
  ASSERT_EQ(before.values.at("ViewPos"), "6") << "every line was heard before the quit";
  ASSERT_GE(before.Rows("StationRecord").size(), 4u);
  for (const std::string& table : kSavedTables) {
    EXPECT_EQ(after.Rows(table), before.Rows(table)) << table;
  }
  EXPECT_EQ(MailInOrder(after), MailInOrder(before));
  for (const std::string& value : kSavedValues) {
    EXPECT_EQ(after.values.at(value), before.values.at(value)) << value;
  }
}

}  // namespace
}  // namespace kivo
