// A headless station that decodes a capture through its REPLAY port, then an
// operator who visits every page and the main menus; each screen is kept as a
// golden image.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "platform/port_map.h"
#include "platform/serial_driver.h"
#include "setup/config_file.h"
#include "station/station.h"
#include "support/golden.h"
#include "support/test_station.h"

namespace kivo {
namespace {

// What the TNC on COM1 hears, one line every ten seconds: positions in
// every format, objects and items, status, weather, messages to us and to
// others, bulletins. The recording begins once the TNC is set up.
const std::vector<std::string> kCapture = {
    "W1AW>APRS,WIDE2-1:!4145.00N/07243.00W#PHG5360 Newington digipeater",
    "N1XYZ-9>APRS,W1AW*,WIDE2:=4231.20N/07054.00W>090/045 mobile on 1A",
    "KB1WX>APRS,TCPIP*:@011200z4212.70N/07106.90W_180/005g010t045r000p000P000h80b10150",
    "KC1MIC-7>TQUX0P,WIDE1-1,WIDE2-1:`d[!oPb>/Commuting",
    "N1XYZ-9>APRS,W1AW*:>On the way home",
    "N1ABC>APRS,WIDE2-1:;MARATHON *011200z4213.75N/07131.10WEHopkinton start corral",
    "W1AW>APRS,WIDE2-1::BLN1     :Club meeting Friday 7 pm at the station",
    "N1GATE>APRS,TCPIP*:!4245.60NI07128.20W&PHG2130 Nashua igate",
    "KB1WX>APRS::K1KIV    :Hello from the weather desk{01",
    "W1CMP>APRS,WIDE1-1:(d$P`PB /jpickup truck",
    "KA1ITM>APRS,N1GATE*:)QUABBIN!4223.00N/07218.00WwReservoir gauge",
    "K1HIK-7>APRS,N1NH-1*,WIDE2-1:/011230h4229.30N/07153.20W[Hiking Wachusett",
    "N1XYZ-9>APRS,W1AW*::KB1WX    :Any rain today?{12",
    "N1NH-1>APRS:!4259.00N/07135.00W#PHG7460 Uncanoonuc digipeater",
    "KB1WX>APRS::N1XYZ-9  :ack12",
    "N1BAL-11>APRS,WIDE2-1:/011240h4250.00N/07145.00WO045/012/A=030000 club balloon",
    "N1ABC>APRS::BLN2     :Marathon net on 146.94 Monday 7 pm",
    "N1SEA-5>APRS,WIDE1-1:=4236.50N/07039.50WY090/004 sailing out of Gloucester",
    "W1CAPE>APRS:!4140.00N/07018.00W#PHG6350 Cape Cod digipeater",
    "K1HIK-7>APRS:>FN42 on the summit trail",
    "N1NET>APRS,TCPIP*,qAC,T2BOS:=4157.50N/07040.00W-Plymouth home station",
    "KD1FOX-9>APRS,W1CAPE*,WIDE2-1:=4204.00N/07138.00W>180/052",
    "N1XYZ-9>APRS,W1AW*::K1KIV    :See you at the meeting{7",
    "KB1WX>APRS:_12011205c180s005g012t046r000p000P000h79b10148",
    "W1EOC>APRS,WIDE2-1:!4216.00N/07148.00Wo Worcester EOC",
    "N1TRK-14>APRS,N1NH-1*:!4256.00N/07049.00Wk045/060 on I-95",
    "W1BOX>APRS::NWS-WARN :Flood watch for the Charles till 6 pm",
    "W1MV>APRS,W1CAPE*:!4127.00N/07036.00W-Vineyard Haven",
    "W1AW>APRS,WIDE2-1:>Bulletins on the hour, 24/7",
    "N1NET>APRS,TCPIP*,qAC,T2BOS:>Monitoring 146.94 tonight",
    "N1RPT>APRS,WIDE2-1:;146.94-RI*011210z4149.50N/07124.50Wr T100 R25m",
};
constexpr double kLinesPerSecond = 0.1;
// The whole capture has been heard by then.
constexpr int kCaptureSec = 330;

constexpr double kStepSec = 4;

struct Stop {
  const char* keys;
  const char* golden;  // "" for a step without a picture
};

// Keys of one stop are typed at its start; the picture is taken just before the next.
const Stop kTour[] = {
    {" ", "ui/tour-map"},
    {"P", "ui/tour-positions"},
    {"{PgDn}", "ui/tour-positions-page2"},
    {"{PgUp}{Down}{Down}{Down}{Enter}", "ui/tour-menu-cmds"},
    {"{Enter}H", "ui/tour-heard"},
    {"D", "ui/tour-digis"},
    {"L", "ui/tour-status"},
    {"{Down}{Down}{Enter}", "ui/tour-menu-llist"},
    {"{Enter}A", "ui/tour-all"},
    {"B", "ui/tour-bulletins"},
    {"T", "ui/tour-mail"},
    {"V", "ui/tour-view"},
    {"R", "ui/tour-read"},
    {"{F1}H", "ui/tour-help-page1"},
    {"{PgDn}{PgDn}{PgDn}q", "ui/tour-help-card"},
    // 25 text rows: 16 stations a page.
    {"{F7}P", "ui/tour-positions-25rows"},
    {"{PgDn}", "ui/tour-positions-25rows-page2"},
    {"{PgUp}{F7} ", ""},
    // The menus over the map; Enter leaves each.
    {"F", "ui/tour-menu-file"},
    {"P", "ui/tour-menu-print"},
    {"{Enter}O", "ui/tour-menu-operations"},
    {"{Enter}J", "ui/tour-menu-just"},
    {"{Enter}{Wait 3}I", "ui/tour-menu-inputs"},
    {"{Enter}C", "ui/tour-menu-controls"},
    {"{Enter}M", "ui/tour-menu-maps"},
    {"CS", "ui/tour-save-view"},
    {"{Enter}W", "ui/tour-menu-wx"},
    {"{Enter}X", "ui/tour-menu-xmt"},
    {"{Enter}{Alt-S}", "ui/tour-menu-setup"},
    {"{Enter}?", "ui/tour-menu-help"},
    // Move: CMDS Move hooks the row on the map, Insert opens the station edit.
    {"{Enter}P{Down}{Down}{Down}{Down}{Down}{Down}{Enter}M", "ui/tour-move-hooked"},
    {"{Ins}", "ui/tour-move"},
    {"{Enter}{Enter}{Enter}{Enter}{Enter}", "ui/tour-move-confirm"},
    {"NQ", "ui/tour-quit"},
    {"{Esc}", ""},
};

void WriteHome(test::TestStation& t) {
  ConfigImage image;
  image.settings.myCall = "K1KIV    ";
  image.settings.tncPresent = -1;
  image.settings.tncPortName = "COM1:";
  image.settings.telnetPresent = 0;
  image.settings.centerLat = 42.35f;
  image.settings.centerLon = 71.06f;
  image.settings.mapRange = 64;
  image.settings.maxTextRows = 43;  // saved on a display of 43 rows
  image.ownRecord = "K1KIV     =010000z4221.00N/07103.60W-KIVO tour station";
  image.ownStatus = "K1KIV    ";
  ASSERT_EQ(t.files.WriteLines("\\CFIGkeps.KIV", FormatConfig(image), Files::Write::kReplace), 0);
  ASSERT_EQ(t.files.WriteLines("LOGS\\TOUR.TXT", kCapture, Files::Write::kReplace), 0);
  const std::string map =
      "COM1: REPLAY LOGS\\TOUR.TXT " + std::to_string(kLinesPerSecond) + " LOGS\\TOURTX.TXT";
  ASSERT_EQ(t.files.WriteLines(kPortMapName, {map, "COM2: NET"}, Files::Write::kReplace), 0);
}

TEST(Tour, EveryPageAndMenuAfterAReplayedCapture) {
  test::TestStation t;
  t.state.symbols.labels.classic = true;  // the pictures keep the classic labels
  WriteHome(t);
  if (HasFatalFailure()) return;
  // The test station's devices, with the serial ports the port map names.
  SerialDriver serial(MakePortOpener(t.files, t.clock));
  Platform platform{t.screen, t.display, t.keys,    t.mouse, serial, t.speaker,
                    t.clock,  t.files,   t.printer, t.shell, t.host};

  // Steps left in the script when each stop begins.
  // The capture plays first; the messages to us open the READ page.
  std::string script = "{Wait " + std::to_string(kCaptureSec) + "}";
  std::vector<std::size_t> stopSteps;
  double seconds = kCaptureSec;
  for (const Stop& s : kTour) {
    std::string part =
        std::string(s.keys) + "{Wait " + std::to_string(static_cast<int>(kStepSec)) + "}";
    std::vector<KeyStep> steps;
    std::string why;
    ASSERT_TRUE(ParseKeyScript(part, steps, why)) << why;
    stopSteps.push_back(steps.size());
    script += part;
    seconds += kStepSec + 1;
  }
  ASSERT_TRUE(t.keys.Type(script));
  std::vector<std::size_t> leftAtStop(std::size(kTour) + 1, 0);
  for (std::size_t i = std::size(kTour); i-- > 0;) leftAtStop[i] = leftAtStop[i + 1] + stopSteps[i];

  // A stop's picture is the screen just before the next stop's first key.
  std::vector<gfx::Screen> shots;
  gfx::Screen previous = t.screen;
  std::size_t next = 1;
  t.host.SetTickHook([&] {
    const std::size_t left = t.keys.pending();
    while (next <= std::size(kTour) && left < leftAtStop[next] + (next == std::size(kTour))) {
      shots.push_back(previous);
      ++next;
    }
    previous = t.screen;
  });
  t.host.SetRunSeconds(seconds);
  RunStation(t.state, platform, {});
  serial.Close(1);

  ASSERT_GE(shots.size(), std::size(kTour) - 1);
  for (std::size_t i = 0; i < std::size(kTour); ++i) {
    if (kTour[i].golden[0] == '\0' || i >= shots.size()) continue;
    SCOPED_TRACE(kTour[i].golden);
    const gfx::Screen& s = shots[i];
    EXPECT_TRUE(
        test::MatchesGolden(s, kTour[i].golden, 0, 0, gfx::kWidth, s.height(), s.visiblePage()));
  }

  // Nothing of the capture was lost to the TNC's start-up or to a prompt.
  const Tables& tables = t.state.tables;
  std::vector<std::string> rows;
  for (int r = 0; r <= tables.stationCount && r < tables.StationRows(); ++r) {
    std::string call(tables.stationRecord[static_cast<std::size_t>(r)].Get(1, 9));
    while (!call.empty() && call.back() == ' ') call.pop_back();
    rows.push_back(call);
  }
  for (const char* call : {"W1AW", "N1XYZ-9", "KB1WX", "KC1MIC-7", "MARATHON", "N1GATE", "W1CMP",
                           "QUABBIN", "K1HIK-7", "N1NH-1", "N1BAL-11", "N1SEA-5", "W1CAPE", "N1NET",
                           "KD1FOX-9", "W1EOC", "N1TRK-14", "W1MV", "146.94-RI"}) {
    EXPECT_NE(std::find(rows.begin(), rows.end(), call), rows.end()) << call;
  }
  EXPECT_EQ(tables.incomingCount, 2);
  EXPECT_EQ(tables.bulletinCount, 2);
  EXPECT_EQ(tables.statusCount, 4);
}

}  // namespace
}  // namespace kivo
