#include "fuzz/fuzz_station.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/error_trap.h"
#include "core/station_table.h"
#include "setup/config_file.h"
#include "station/main_loop.h"
#include "support/main_loop_run.h"

namespace kivo::fuzz {
namespace {

// Simulated seconds a target's call may wait for keys nobody types.
constexpr double kPromptSeconds = 30;

}  // namespace

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

Station& Station::Get() {
  // Lives as long as the fuzzing process; its home goes when the process ends.
  static Station* station = new Station;
  static const std::string home = station->t_.home();
  static const int removal = std::atexit([] { test::RemoveTree(home); });
  (void)removal;
  return *station;
}

Station::Station() {
  // Washington, where the shipped maps and the demo are, TNC on COM1 and the
  // internet link on COM2, so that both channels are read.
  ConfigImage image;
  Settings& s = image.settings;
  s.myCall = "K3FUZ    ";
  s.tncPresent = -1;
  s.tncPortName = "COM1:";
  s.tncBaud = "9600";
  s.telnetPresent = -1;
  s.telnetPortName = "COM2:";
  s.xmtEnabled = -1;
  s.centerLat = 38.9f;
  s.centerLon = 77.03f;
  s.mapRange = 64;
  image.ownRecord = "K3FUZ     =010000z3854.00N/07702.00W-Fuzz station";
  image.ownStatus = "K3FUZ     010000 >010000z Listening";
  t_.files.WriteLines("\\CFIGkeps.KIV", FormatConfig(image), Files::Write::kReplace);
  t_.host.SetRunSeconds(t_.clock.Elapsed() + 120);
  try {
    StartUp(t_.state, t_.platform, {});
  } catch (const RestartLoop&) {
  }
  Run(2);
  started_ = std::make_unique<State>(t_.state);
  startedScreen_ = t_.screen;
}

void Station::Reset() {
  // A prompt left waiting for a key gives up once the host says stop.
  t_.host.SetRunSeconds(t_.clock.Elapsed() + kPromptSeconds);
  t_.state = *started_;
  t_.screen = startedScreen_;
  t_.serial.ClearSent(1);
  t_.serial.ClearSent(2);
}

void Station::HearThenShowAPage(int channel, std::string_view line, const uint8_t* data,
                                size_t size) {
  t_.serial.Feed(channel, std::string(line));
  Run(1);
  const char kPages[] = "AHPLVBRTK ";
  unsigned sum = 0;
  for (size_t i = 0; i < size; ++i) sum += data[i];
  t_.keys.Type(std::string(1, kPages[sum % (sizeof kPages - 1)]));
  Run(1);
}

void Station::Run(double seconds) {
  t_.host.SetRunSeconds(t_.clock.Elapsed() + seconds);
  test::RunPassesUntil(
      t_.state, t_.platform, t_.clock, [] { return false; }, seconds);
  t_.host.SetRunSeconds(t_.clock.Elapsed() + kPromptSeconds);
  CheckTables();
}

void Station::CheckTables() {
  std::string why;
  if (!StationIndexAgrees(t_.state.tables, &why)) {
    std::fprintf(stderr, "station index: %s\n", why.c_str());
    std::abort();
  }
}

void Station::WriteFile(std::string_view dosName, std::string_view bytes) {
  std::ofstream(t_.HostPath(std::string(dosName)), std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace kivo::fuzz
