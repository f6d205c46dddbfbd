// A new object typed at INPUTS, AddOBJ on a station whose own position was
// never set: an entry left without a position adds nothing and puts nothing
// on the air; an entered one is stored and beaconed where it was typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_home.h"

namespace kivo {
namespace {

struct Outcome {
  std::vector<std::string> objects;  // object reports the TNC was sent
  std::vector<std::string> rows;     // station rows of the object
};

constexpr const char* kName = "13579";

Outcome EnterObject(const std::string& entry) {
  test::HeadlessHome home;
  home.WriteLines("LOGS/QUIET.TXT", {});
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\QUIET.TXT 1 LOGS\\TX.TXT\nCOM2: NET\n");
  ConfigImage image = test::BostonStation(true, "Harbour watch");
  image.ownRecord = "K1KIV     =010000z0000.00N/00000.00W-Harbour watch";
  home.WriteConfig(image);
  // Transmitting on (CONTROLS, Xmt), then INPUTS, AddOBJ; the name, and Enter
  // through symbol, course, speed, comment and time before the confirmation.
  const std::string keys =
      "{Wait 1}CXIA" + entry + kName + "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}Y";
  EXPECT_EQ(
      home.Run({"--run-seconds", "90", "--keys", keys, "--dump-state", home.File("dump.txt")}), 0);
  Outcome out;
  for (const std::string& line : test::SplitLines(home.Read("LOGS/TX.TXT"))) {
    // The object report: its name in nine columns, then "*" (live) or "_" (killed).
    if (line.rfind(std::string(kName) + "    ", 0) == 0) out.objects.push_back(line);
  }
  for (const std::string& row : test::StateDump(home.Read("dump.txt")).Rows("StationRecord")) {
    if (row.rfind(kName, 0) == 0) out.rows.push_back(row);
  }
  return out;
}

TEST(ObjectEntry, WithoutAPositionEnteredNothingIsAddedOrBeaconed) {
  const struct {
    const char* what;
    const char* entry;
  } kCases[] = {
      {"Enter at both halves", "{Enter}{Enter}"},
      {"latitude only, then left", "38.89{Enter}{Enter}{Enter}{Enter}"},
      {"refused, then left", "abc{Enter}{Enter}{Enter}"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const Outcome out = EnterObject(c.entry);
    EXPECT_TRUE(out.objects.empty()) << out.objects.front();
    EXPECT_TRUE(out.rows.empty()) << out.rows.front();
  }
}

TEST(ObjectEntry, AnEnteredPositionIsStoredAndBeaconed) {
  const Outcome out = EnterObject("4230.00N{Enter}07100.00W{Enter}");
  ASSERT_EQ(out.rows.size(), 1u);
  EXPECT_EQ(out.rows[0].substr(18, 18), "4230.00N/07100.00W") << out.rows[0];
  ASSERT_FALSE(out.objects.empty());
  for (const std::string& line : out.objects) {
    EXPECT_NE(line.find("4230.00N/07100.00W"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace kivo
