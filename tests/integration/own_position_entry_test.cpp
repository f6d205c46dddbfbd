// A new station types its own position at INPUTS, MYdata, Posit: what the
// TNC is sent and what the own record keeps, for answers that are refused
// and for the two forms that are taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/png.h"
#include "headless_home.h"
#include "support/png_text.h"

namespace kivo {
namespace {

struct Outcome {
  std::vector<std::string> positions;  // position reports the TNC was sent
  std::string ownRecord;
};

// A station whose own position was never set, transmitting (the CONTROLS
// menu's Xmt switch) before the keys of the entry.
Outcome EnterOwnPosition(const std::string& entry, const std::string& shot = "") {
  test::HeadlessHome home;
  home.WriteLines("LOGS/QUIET.TXT", {});
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\QUIET.TXT 1 LOGS\\TX.TXT\nCOM2: NET\n");
  ConfigImage image = test::BostonStation(true, "Harbour watch");
  image.ownRecord = "K1KIV     =010000z0000.00N/00000.00W-Harbour watch";
  home.WriteConfig(image);
  std::vector<std::string> args = {"--run-seconds",         "90",           "--keys",
                                   "{Wait 1}CXIMP" + entry, "--dump-state", home.File("dump.txt")};
  if (!shot.empty()) args.insert(args.end(), {"--screenshot-at", shot});
  EXPECT_EQ(home.Run(args), 0);
  Outcome out;
  for (const std::string& line : test::SplitLines(home.Read("LOGS/TX.TXT"))) {
    if (line.find("N/") != std::string::npos || line.find("S/") != std::string::npos) {
      out.positions.push_back(line);
    }
  }
  out.ownRecord = test::StateDump(home.Read("dump.txt")).Row("StationRecord", 0);
  return out;
}

// Enter through symbol, course, speed, comment and time, then confirm.
constexpr const char* kConfirm = "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}Y";

TEST(OwnPositionEntry, RefusedAnswersPutNothingOnTheAir) {
  const char* kCases[] = {
      "38.89{Enter}{Enter}",  // the longitude was never entered
      "abc{Enter}",
      "9999.99N{Enter}",
      "-38.500N{Enter}",
  };
  for (const char* typed : kCases) {
    // Refused, asked again, and left with two empty answers.
    const Outcome out = EnterOwnPosition(std::string(typed) + "{Enter}{Enter}" + kConfirm);
    EXPECT_TRUE(out.positions.empty()) << typed << ": " << out.positions.front();
    EXPECT_NE(out.ownRecord.find("0000.00N/00000.00W"), std::string::npos)
        << typed << ": " << out.ownRecord;
  }
}

TEST(OwnPositionEntry, TheRefusalIsSaidOnThePromptRowAndAskedAgain) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  test::TempDir dir;
  const std::string bad = dir.path() + "/bad.png";
  const std::string half = dir.path() + "/half.png";
  EnterOwnPosition("abc{Enter}", "12:" + bad);
  EnterOwnPosition("38.89{Enter}{Enter}", "12:" + half);
  EXPECT_TRUE(test::PngShows(bad, 42, 1,
                             "BAD LATITUDE ABC! Type 3857.00N, 38.95 or -38.95 (0-90 N/S)", 15));
  EXPECT_TRUE(test::PngShows(bad, 41, 1, " Latitude (0000.00N)? ", 15));
  EXPECT_TRUE(
      test::PngShows(half, 42, 1, "POSITION INCOMPLETE! Enter both latitude and longitude", 15));
}

TEST(OwnPositionEntry, CourseAndSpeedShowTheRecordsValues) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  test::TempDir dir;
  const std::string course = dir.path() + "/course.png";
  const std::string speed = dir.path() + "/speed.png";
  // The comment "Harbour watch" stands where a course/speed would: none is shown.
  EnterOwnPosition("3857.00N{Enter}07629.00W{Enter}{Enter}", "12:" + course);
  EnterOwnPosition("3857.00N{Enter}07629.00W{Enter}{Enter}{Enter}", "12:" + speed);
  EXPECT_TRUE(test::PngShows(course, 41, 1, " Enter new COURSE (000)? ", 15));
  EXPECT_TRUE(test::PngShows(speed, 41, 1, " Enter new SPEED  (000)? ", 15));
}

TEST(OwnPositionEntry, DegreesAndMinutesOrDecimalDegreesAreStoredAndBeaconed) {
  const struct {
    const char* typed;
    const char* position;
  } kCases[] = {
      {"3857.00N{Enter}07629.00W{Enter}", "3857.00N/07629.00W"},
      {"38.89{Enter}-77.03{Enter}", "3853.40N/07701.80W"},
      {"38.89N{Enter}77.03W{Enter}", "3853.40N/07701.80W"},
      {"abc{Enter}38.89{Enter}-77.03{Enter}", "3853.40N/07701.80W"},
  };
  for (const auto& c : kCases) {
    const Outcome out = EnterOwnPosition(std::string(c.typed) + kConfirm);
    EXPECT_EQ(out.ownRecord.substr(18, 18), c.position) << c.typed << ": " << out.ownRecord;
    ASSERT_FALSE(out.positions.empty()) << c.typed;
    for (const std::string& line : out.positions) {
      EXPECT_EQ(line.rfind(std::string("=") + c.position + "-Harbour watch", 0), 0u)
          << c.typed << ": " << line;
    }
  }
}

}  // namespace
}  // namespace kivo
