// A station that moves takes its label with it: where the old label stood,
// the map is as it would be had the station never been there.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gfx/png.h"
#include "headless_home.h"

namespace kivo {
namespace {

const char* kAtA = "K1MOV>APRS:!4224.00N/07100.00W>Moving";
const char* kAtB = "K1MOV>APRS:!4212.00N/07124.00W>Moving";

struct Heard {
  gfx::IndexedImage picture;
  std::string dump;
};

Heard Replay(const std::vector<std::string>& lines, bool classic) {
  test::HeadlessHome home;
  if (classic) home.UseClassicLabels();
  home.Write("SYSTEM/KIVOKEPS.ORB", "");
  home.WriteLines("LOGS/CAPTURE.TXT", lines);
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 0.1\nCOM2: NET\n");
  home.WriteConfig(test::BostonStation(true, "Labels"));
  EXPECT_EQ(home.Run({"--run-seconds", "35", "--keys", "{Wait 1}", "--screenshot",
                      home.File("map.png"), "--dump-state", home.File("d.txt")}),
            0);
  Heard r;
  std::string why;
  EXPECT_TRUE(gfx::ReadPng(home.File("map.png"), &r.picture, &why)) << why;
  r.dump = home.Read("d.txt");

  return r;
}

// The text cells "ROW COL LEN" of the call's label in a dump; len 0 when none.
struct Cells {
  int row = 0, col = 0, len = 0;
};
Cells LabelOf(const std::string& dump, const std::string& call) {
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("MapLabels\t", 0) != 0 || l.find(" " + call) == std::string::npos) continue;
    std::istringstream f(l.substr(l.find('\t', 10) + 1));
    Cells c;
    f >> c.row >> c.col >> c.len;
    return c;
  }
  return {};
}

int DifferentPixels(const gfx::IndexedImage& a, const gfx::IndexedImage& b, const Cells& c,
                    int cellHeight) {
  int n = 0;
  for (int y = (c.row - 1) * cellHeight; y < c.row * cellHeight; ++y) {
    for (int x = (c.col - 1) * 8; x < (c.col - 1 + c.len) * 8; ++x) {
      const auto i = static_cast<std::size_t>(y * a.width + x);
      n += a.pixels[i] != b.pixels[i];
    }
  }
  return n;
}

TEST(MapLabels, AMovedStationLeavesNoTraceOfItsOldLabel) {
  for (const bool classic : {false, true}) {
    SCOPED_TRACE(classic ? "classic labels" : "placed labels");
    const Cells oldLabel = LabelOf(Replay({kAtA}, classic).dump, "K1MOV");
    ASSERT_GT(oldLabel.len, 0) << "the station at A is labelled";
    const Heard moved = Replay({kAtA, kAtB}, classic);
    const Heard onlyB = Replay({kAtB}, classic);
    const int cellHeight = std::stoi(test::StateDump(moved.dump).values.at("RowHeight"));
    const int differ = DifferentPixels(moved.picture, onlyB.picture, oldLabel, cellHeight);
    if (classic) {
      EXPECT_GT(differ, 20) << "the old look keeps the old label until a redraw";
    } else {
      EXPECT_EQ(differ, 0);
      EXPECT_GT(LabelOf(moved.dump, "K1MOV").len, 0) << "labelled at B";
    }
  }
}

}  // namespace
}  // namespace kivo
