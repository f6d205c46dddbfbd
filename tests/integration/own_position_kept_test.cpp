// The own position is the station's: the first start asks for it, a
// transmitting station without one says why nothing goes out, and the quit
// that saves keeps it for the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/screen.h"
#include "headless_home.h"
#include "support/png_text.h"

namespace kivo {
namespace {

// Enter through symbol, course, speed, comment and time, then confirm.
constexpr const char* kConfirm = "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}Y";

std::vector<std::string> Positions(const test::HeadlessHome& home) {
  std::vector<std::string> out;
  for (const std::string& line : test::SplitLines(home.Read("LOGS/TX.TXT"))) {
    if (line.find("N/") != std::string::npos) out.push_back(line);
  }
  return out;
}

void QuietTnc(const test::HeadlessHome& home) {
  home.WriteLines("LOGS/QUIET.TXT", {});
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\QUIET.TXT 1 LOGS\\TX.TXT\nCOM2: NET\n");
}

TEST(OwnPositionKept, TheFirstStartAsksForItAndBeaconsIt) {
  test::HeadlessHome home;
  QuietTnc(home);
  // The questions: call, TNC port, baud, band, model, dual, clock, zone, telnet.
  const std::string keys = "{Wait 1}" + test::PastTheFirstRunText(home) +
                           "K1ABC{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"
                           "42.35{Enter}-71.06{Enter}"
                           "{Wait 2}CX{Wait 5}";
  ASSERT_EQ(
      home.Run({"--keys", keys, "--run-seconds", "30", "--dump-state", home.File("dump.txt")}), 0);
  const test::StateDump dump(home.Read("dump.txt"));
  EXPECT_EQ(dump.Row("StationRecord", 0).substr(18, 18), "4221.00N/07103.60W");
  const std::vector<std::string> sent = Positions(home);
  ASSERT_FALSE(sent.empty()) << "the position went out";
  EXPECT_NE(sent.front().find("4221.00N/07103.60W"), std::string::npos) << sent.front();
}

TEST(OwnPositionKept, WithoutOneTheTopLineSaysWhyNothingGoesOut) {
  if (!gfx::Screen::FontsLoaded()) GTEST_SKIP() << "console fonts missing";
  test::HeadlessHome home;
  QuietTnc(home);
  ConfigImage image = test::BostonStation(true, "Harbour watch");
  image.ownRecord = "K1KIV     =010000z0000.00N/00000.00W-Harbour watch";
  home.WriteConfig(image);
  const std::string shot = home.File("shot.png");
  // Transmit on, then the XMIT menu's Posit asks for it at once.
  ASSERT_EQ(home.Run({"--keys", "{Wait 1}CX{Wait 10}XP{Wait 1}", "--run-seconds", "13",
                      "--screenshot", shot}),
            0);
  EXPECT_TRUE(Positions(home).empty());
  EXPECT_TRUE(test::PngShows(shot, 1, 12, " No own position: none sent, I M P sets it", 15));
}

// Typed at I M P, the position survives the quit's X and the /B start; the
// configuration's other lines are left as the last SAVE wrote them.
TEST(OwnPositionKept, TheQuitThatSavesKeepsIt) {
  const struct {
    const char* what;
    const char* quit;
  } kQuits[] = {{"eXit and save", "QX"}, {"Quit with changes", "QQ{Enter}"}};
  for (const auto& q : kQuits) {
    SCOPED_TRACE(q.what);
    test::HeadlessHome home;
    ConfigImage image = test::BostonStation(false, "Harbour watch");
    image.ownRecord = "K1KIV     =010000z0000.00N/00000.00W-Harbour watch";
    home.WriteConfig(image);
    const std::vector<std::string> before = test::SplitLines(home.Read("CFIGkeps.KIV"));
    const std::string keys =
        std::string("{Wait 1}IMP4221.00N{Enter}07103.60W{Enter}") + kConfirm + "{Wait 2}" + q.quit;
    ASSERT_EQ(home.Run({"--keys", keys, "--run-seconds", "30"}), 0);
    const std::vector<std::string> after = test::SplitLines(home.Read("CFIGkeps.KIV"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(std::vector<std::string>(after.begin() + 1, after.end()),
              std::vector<std::string>(before.begin() + 1, before.end()));

    ASSERT_EQ(home.Run({"/B", "--run-seconds", "1", "--dump-state", home.File("dump.txt")}), 0);
    const test::StateDump dump(home.Read("dump.txt"));
    EXPECT_EQ(dump.Row("StationRecord", 0).substr(18, 18), "4221.00N/07103.60W");
    EXPECT_NE(dump.Row("StationRecord", 0).find("Harbour watch"), std::string::npos);
  }
}

// Escape leaves the position prompt at either half without a change, and
// the keys after it reach the map again.
TEST(OwnPositionKept, EscapeLeavesThePositionPrompt) {
  test::HeadlessHome home;
  ConfigImage image = test::BostonStation(false, "Harbour watch");
  image.ownRecord = "K1KIV     =010000z0000.00N/00000.00W-Harbour watch";
  home.WriteConfig(image);
  const std::string keys = std::string("{Wait 1}IMP{Esc}{Wait 1}IMP38.95{Enter}{Esc}{Wait 1}") +
                           "IMP42.35{Enter}-71.06{Enter}" + kConfirm + "{Wait 2}";
  ASSERT_EQ(
      home.Run({"--keys", keys, "--run-seconds", "20", "--dump-state", home.File("dump.txt")}), 0);
  const test::StateDump dump(home.Read("dump.txt"));
  EXPECT_EQ(dump.Row("StationRecord", 0).substr(18, 18), "4221.00N/07103.60W");

  ASSERT_EQ(home.Run({"--keys", "{Wait 1}IMP38.95{Enter}{Esc}{Wait 2}", "--run-seconds", "6",
                      "--dump-state", home.File("left.txt")}),
            0);
  EXPECT_EQ(test::StateDump(home.Read("left.txt")).Row("StationRecord", 0).substr(18, 18),
            "0000.00N/00000.00W")
      << "nothing was changed";
}

}  // namespace
}  // namespace kivo
