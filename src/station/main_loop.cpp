#include "station/main_loop.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/error_trap.h"
#include "core/port_line.h"
#include "core/prompt.h"
#include "core/station_table.h"
#include "core/text_value.h"
#include "decode/do_rcv_pkt.h"
#include "files/backup.h"
#include "files/quit_save.h"
#include "files/start_settings.h"
#include "gfx/screen.h"
#include "maps/map_index.h"
#include "maps/menus.h"
#include "net/aprs_server.h"
#include "net/gate_settings.h"
#include "net/net_link.h"
#include "pages/pages.h"
#include "platform/errors.h"
#include "platform/stop_signal.h"
#include "satellite/orbit.h"
#include "setup/config_file.h"
#include "setup/first_run.h"
#include "setup/status_rows.h"
#include "station/archive_hook.h"
#include "station/connect_notice.h"
#include "station/console_orders.h"
#include "station/line_handling.h"
#include "station/periodic.h"
#include "station/poll_ports.h"
#include "symbols/station_drawing.h"
#include "text/text.h"
#include "transmit/tnc.h"
#include "ui/dispatch_key.h"
#include "ui/quit.h"
#include "ui/stored_position.h"

namespace kivo {
namespace {

constexpr double kPeriodicSpacingSec = 4.5;
constexpr double kGpsPairWaitSec = 2.3;
constexpr double kPresentSpacingSec = 0.1;

bool On(int flag) {
  return flag != 0;
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

void WriteChannel(State& st, Platform& p, int channel, const std::string& bytes) {
  Trapped(st, p, [&] { return p.serial.Write(channel, bytes); });
}

// e.g. "}N0CALL>APRS:@281230z4903.50N/07201.75W-090/010 comment" for a server's clients.
void ServerFeed(State& st, Platform& p) {
  LoopState& l = st.loop;
  const Settings& s = st.settings;
  const double now = p.clock.Seconds();
  if (!On(s.serverMode) || !On(s.xmtEnabled)) return;
  if (std::fabs(now - l.serverSendTime) <= s.serverPeriod) return;
  const Tables& t = st.tables;
  const int stations = std::clamp(t.stationCount, 0, st.tables.StationCapacity() - 1);
  for (int i = 0; i < 6 && stations > 0; ++i) {
    if (++l.serverStationPos > stations || l.serverStationPos < 1) l.serverStationPos = 1;
    const Record80& r = t.stationRecord[l.serverStationPos];
    // What the station computed (satellites) was never heard: not served.
    if (IsComputedSatellite(st, r.Get(rec::kCall))) continue;
    char type = r.At(11);
    if (type == '=' || type == '!') type = '@';
    if (type == '+') type = '*';
    // Air time: the row's blanks up to 80 columns stay at home.
    WriteChannel(st, p, 1,
                 "}" + Trimmed(r.Get(rec::kCall)) + ">APRS:" + type + Trimmed(r.From(12)) + "\r");
  }
  const int statuses = std::clamp(t.statusCount, 0, kStatusCapacity - 1);
  for (int i = 0; i < 3 && statuses > 0; ++i) {
    if (++l.serverStatusPos > statuses || l.serverStatusPos < 1) l.serverStatusPos = 1;
    const Record80& r = t.statusTable[l.serverStatusPos];
    WriteChannel(st, p, 1, "}" + Trimmed(r.Get(1, 9)) + ">APRS:" + Trimmed(r.From(18)) + "\r");
  }
  l.serverSendTime = now;
}

// A GGA or GLL fix whose VTG never came is stored as it is.
void StoreWaitingGps(State& st, Platform& p) {
  LoopState& l = st.loop;
  if (l.gpsWaitTime == 0 || p.clock.Seconds() - l.gpsWaitTime <= kGpsPairWaitSec) return;
  const int row = st.tables.pendingGpsRow;
  st.tables.currentStation = row;
  st.tables.pendingGpsRow = -1;
  l.gpsWaitTime = 0;
  st.loop.gpsPairOpen = false;
  StorePosition(st, p, l.pendingGpsText);
  ShowListRow(st, p, row, " Pos");
}

void ReadMouse(State& st, Platform& p) {
  if (!st.screen.mousePresent) return;
  const MouseState m = p.mouse.Read();
  MouseInput(st, p, m.buttons, m.x, m.y, m.wheel);
  if (st.loop.lineBuffer == "c") {
    st.loop.lineBuffer.clear();
    p.mouse.SetPosition(320, static_cast<int>(st.screen.screenYCenter));
  }
}

void ProbeDisplay(State& st, Platform& p) {
  ScreenState& sc = st.screen;
  gfx::Screen& screen = p.screen;
  sc.textRows = 25;
  sc.maxTextRows = 25;
  sc.screenMode = 9;
  sc.screenYCenter = 175;
  sc.screenYScale = 1;
  sc.rowHeight = 14;

  SetTrap(st, TrapMode::kMode9Probe);
  if (Trapped(st, p, [&] { return screen.SetMode(9); }) == 0) screen.SetPalette(6, 6);
  if (sc.screenMode != 9) {
    sc.screenYCenter = 100;
    sc.screenYScale = 4.0F / 7.0F;
    sc.rowHeight = 14 * sc.screenYScale;
    SetTrap(st, TrapMode::kMode8Probe);
    Trapped(st, p, [&] { return screen.SetMode(8); });
    if (sc.screenMode == 2) Trapped(st, p, [&] { return screen.SetMode(2); });
  }

  SetTrap(st, TrapMode::kRowsProbe);
  sc.maxTextRows = 43;
  Trapped(st, p, [&] { return screen.SetTextRows(43); });
  screen.SetTextRows(25);

  SetTrap(st, TrapMode::kPagesProbe);
  sc.twoPages = true;
  Trapped(st, p, [&] { return screen.SetPages(1, 1); });
  screen.SetPages(0, 0);
  sc.visiblePage = 0;
  SetTrap(st, TrapMode::kGeneral);

  if (sc.maxTextRows == 43) {
    sc.textRows = 43;
    sc.rowHeight = 8 * sc.screenYScale;
    screen.SetTextRows(43);
  }
}

void MakeCursorSprite(State& st, Platform& p) {
  p.screen.Circle(4, 3, 4, 14);
  p.screen.Paint(4, 3, 14, 14);
  st.screen.cursorSprite = p.screen.Get(0, 0, 8, 6);
  p.screen.Clear();
}

bool HasCall(const State& st) {
  return Trimmed(st.settings.myCall).find_first_not_of(' ') != std::string::npos;
}

// A damaged file is no new station: it says what happened and, with a call
// that could be read, starts on what was kept.
void ReportDamagedConfig(State& st, Platform& p, int line) {
  const std::string name = ConfigDiskName(st.settings.configName);
  const int colour = st.settings.foreColour;
  p.screen.PrintAt(1, 1, name + " is damaged at line " + std::to_string(line) + ".", 12);
  if (HasCall(st)) {
    p.screen.PrintAt(2, 1,
                     "Kept what could be read, call " + Trimmed(st.settings.myCall) +
                         "; the rest keep their defaults.",
                     colour);
  } else {
    p.screen.PrintAt(2, 1, "No call sign could be read: the set-up questions follow.", colour);
  }
  p.screen.PrintAt(3, 1, "The damaged file is kept as " + DamagedCopyName(name) + ".", colour);
  p.screen.PrintAt(4, 1, "Check SETUP and keep the settings with Alt-S S.", colour);
  const int row = std::max(6, std::min(41, st.screen.textRows));
  p.screen.PrintAt(row, 1, "Hit ENTER to continue...", colour);
  p.display.Present(p.screen);
  while (!p.host.ShouldStop()) {
    const auto key = p.keyboard.Poll();
    if (key && key->ascii == 13) break;
    p.host.Yield();
  }
  p.screen.Clear();
}

void ReadConfiguration(State& st, Platform& p, const std::vector<std::string>& args) {
  ConfigDefaults(st, p, args);
  st.error.fileName = st.settings.configName;
  int damagedLine = 0;
  const int code = ReadConfig(st, p, &damagedLine);
  if (code == 0) return;
  if (damagedLine != 0) {
    ReportDamagedConfig(st, p, damagedLine);
    if (HasCall(st)) return;
    StationSetup(st, p);
    return;
  }
  std::vector<std::string> firstRun;
  if (p.files.ReadLines("SYSTEM\\ANETEXT.SYS", firstRun) != 0) {
    firstRun.clear();
    p.screen.PrintAt(1, 1, "Cannot find SYSTEM\\ANETEXT.SYS file!", st.settings.foreColour);
    ReadKeyLine(st, p, 2, 1);
  }
  ShowFirstRunText(st, p, firstRun);
  StationSetup(st, p);
}

}  // namespace

void OpenChannels(State& st, Platform& p) {
  const Settings& s = st.settings;
  auto open = [&](int channel, const std::string& name, const std::string& baud) {
    if (name.empty() || text::UpperText(name) == "NONE") return;
    st.error.fileName = name;
    const int speed = static_cast<int>(Val(baud));
    Trapped(st, p, [&] { return p.serial.Open(channel, name, speed > 0 ? speed : 9600); });
  };
  if (On(s.tncPresent)) open(1, s.tncPortName, s.tncBaud);
  if (On(s.telnetPresent)) open(2, s.telnetPortName, s.telnetBaud);
}

void StartUp(State& st, Platform& p, const std::vector<std::string>& stationArgs) {
  st.loop.versionCode = "K01";
  p.screen.Clear();
  st.screen.currentPage = "OTHR";
  ProbeDisplay(st, p);
  st.screen.mousePresent = p.mouse.Reset();
  MakeCursorSprite(st, p);
  MakeStamps(st, p.clock);

  ReadConfiguration(st, p, stationArgs);
  std::string gateWhy;
  ReadGateSettings(p.files, st.gate.settings, gateWhy);
  if (!gateWhy.empty()) p.screen.PrintAt(1, 1, gateWhy.substr(0, gfx::kColumns - 1), 12);
  std::string startWhy;
  ReadAlarmCircle(p.files, st.settings.alarmRadius, startWhy);
  if (!startWhy.empty()) ShowTopLine(st, p, " " + startWhy, 12);
  // A station with no view of its own starts on the map list's default view.
  st.map.useListCenter = st.settings.centerLat == 0 && st.settings.centerLon == 0;
  ReadMapIndex(st, p);
  st.map.borderRange = st.settings.mapRange;
  if (st.settings.backupReload != 0) {
    st.error.fileName = st.settings.sharedBackupDir + "BACKUP.BK";
    LoadBackup(st, p);
    st.screen.mapStale = true;
  }
  if (st.settings.backupReload != -1) SelectMap(st, p);

  st.tables.selectedStation = -1;
  PortSetup(st, p);
  StatusRows(st, p);
  TakeHomeView(st);
  FlushTnc(st, p);
  st.loop.lastKeyTime = p.clock.Seconds();
  if (On(st.settings.telnetPresent)) {
    LoadNetCredentials(st, p);
    CommTerminal(st, p, ' ', 2, "Entering INTERNET Telnet mode...");
    p.screen.PrintAt(20, 1, "Downloading old Packets first: ", st.settings.foreColour);
  }
  st.loop.downloadCount = 1;
  // Set up: a recording starts now, so its first line is heard.
  p.serial.Begin(kTncChannel);
  p.serial.Begin(kNetChannel);
}

bool PortsPass(State& st, Platform& p) {
  // A pause inside the pass (a TNC set up again, a sound) must not start it again.
  if (st.loop.portsBusy) return false;
  st.loop.portsBusy = true;
  struct Done {
    bool& busy;
    ~Done() { busy = false; }
  } done{st.loop.portsBusy};
  if (std::fabs(p.clock.Seconds() - st.loop.periodicDue) > kPeriodicSpacingSec) {
    RunPeriodicTasks(st, p);
    DrawSentRows(st, p);
  }
  ServerFeed(st, p);
  NetLinkPass(st, p);
  ServeClients(st, p);
  StoreWaitingGps(st, p);
  const bool input = PollPorts(st, p);
  ShowArchiveNews(st, p);
  return input;
}

void MainLoopPass(State& st, Platform& p) {
  st.error.errorCode = 0;
  st.loop.code57Retries = 0;
  const bool input = PortsPass(st, p);
  st.loop.lineBuffer.clear();
  ReadMouse(st, p);
  if (!st.loop.quitRequested) DispatchKey(st, p);
  if (!st.loop.quitRequested) CarryOutConsoleOrders(st, p);  // the web console's, as its keys
  DrawSentRows(st, p);                                       // what a key sent (X) shows at once
  // A port with input is read again at once; only a quiet station sleeps.
  if (input) {
    p.host.YieldBusy();
  } else {
    p.host.Yield();
  }
}

void MainLoop(State& st, Platform& p) {
  st.error.fileName = "COMM";
  double lastPresent = -1;
  while (!st.loop.quitRequested && !p.host.ShouldStop()) {
    try {
      MainLoopPass(st, p);
      if (p.display.TakeCloseRequest()) Quit(st, p);
    } catch (const RestartLoop&) {
      st.error.fileName = "COMM";
    }
    const double now = p.clock.Seconds();
    if (std::fabs(now - lastPresent) >= kPresentSpacingSec) {
      p.display.Present(p.screen);
      lastPresent = now;
    }
  }
  if (StopWantsBackup() && !st.loop.quitRequested) {
    // Killed or hung up: keep the run in the backup /B restores, without asking.
    st.error.errorCode = 0;
    int rc = err::kDeviceIo;  // a save cut short by the trap was not written either
    try {
      rc = QuitSave(st, p, 'X');
    } catch (const RestartLoop&) {
    }
    if (rc != 0) {
      st.loop.exitStatus = rc;
      st.loop.endMessage =
          "the run could NOT be kept: " + WriteFailureText(p.files, st.error.fileName, rc);
    }
    p.display.Present(p.screen);
  }
}

}  // namespace kivo
