#include "station/main_loop.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/error_trap.h"
#include "core/prompt.h"
#include "core/station_table.h"
#include "core/text_value.h"
#include "gfx/screen.h"
#include "maps/menus.h"
#include "platform/errors.h"
#include "station/connect_notice.h"
#include "station/periodic.h"

namespace kivo {
namespace {

constexpr double kSecondsPerDay = 86400;
constexpr double kPeriodicSpacingSec = 4.5;
constexpr double kGpsPairWaitSec = 2.3;
constexpr double kLineTimeoutSec = 1;
constexpr int kMinWaiting = 5;      // fewer characters wait for the next poll
constexpr int kBacklogDrop = 3000;  // this far behind, lines are dropped undecoded
constexpr double kPresentSpacingSec = 0.1;
constexpr char kEscape[] = "\x1b";

bool On(int flag) {
  return flag != 0;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

void ClearGpsRelayWait(State& st) {
  if (st.hooks.clearGpsRelayWait) st.hooks.clearGpsRelayWait(st);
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
  const int stations = std::clamp(t.stationCount, 0, kStationCapacity - 1);
  for (int i = 0; i < 6 && stations > 0; ++i) {
    if (++l.serverStationPos > stations || l.serverStationPos < 1) l.serverStationPos = 1;
    const Record80& r = t.stationRecord[l.serverStationPos];
    char type = r.At(11);
    if (type == '=' || type == '!') type = '@';
    if (type == '+') type = '*';
    WriteChannel(
        st, p, 1,
        "}" + Trimmed(r.Get(rec::kCall)) + ">APRS:" + type + std::string(r.From(12)) + "\r");
  }
  const int statuses = std::clamp(t.statusCount, 0, kStatusCapacity - 1);
  for (int i = 0; i < 3 && statuses > 0; ++i) {
    if (++l.serverStatusPos > statuses || l.serverStatusPos < 1) l.serverStatusPos = 1;
    const Record80& r = t.statusTable[l.serverStatusPos];
    WriteChannel(st, p, 1, "}" + Trimmed(r.Get(1, 9)) + ">APRS:" + std::string(r.From(18)) + "\r");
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
  ClearGpsRelayWait(st);
  StorePosition(st, p, l.pendingGpsText);
  if (st.hooks.showListLine) st.hooks.showListLine(st, p, row, " Pos");
}

// What happens to one received line after it was read.
void HandLineOn(State& st, Platform& p, std::string& line) {
  Tables& t = st.tables;
  LoopState& l = st.loop;
  if (line.size() > 2) {
    t.viewBuffer[static_cast<std::size_t>(std::clamp(t.viewPos, 0, kViewRing - 1))] = line;
    t.viewPos = (std::clamp(t.viewPos, 0, kViewRing - 1) + 1) % kViewRing;
  }
  l.deferredGpsRow = -1;
  if (st.hooks.doRcvPkt) st.hooks.doRcvPkt(st, p, line);
  ServeConnectNotice(st, p);
  const int decodedRow = t.currentStation;
  if (l.deferredGpsRow >= 0) {
    t.currentStation = l.deferredGpsRow;
    l.deferredGpsRow = -1;
    StorePosition(st, p, l.deferredGpsText);
  }
  if (l.gpsComplete) {
    t.currentStation = t.pendingGpsRow;
    t.pendingGpsRow = -1;
    ClearGpsRelayWait(st);
    l.gpsWaitTime = 0;
    StorePosition(st, p, l.pendingGpsText);
  }
  if (decodedRow >= 0 && st.handover.positReady) {
    t.currentStation = decodedRow;
    StorePosition(st, p);
  }
}

// Polls one channel, the two in turn, and hands on lines while characters keep arriving.
void PollPorts(State& st, Platform& p) {
  LoopState& l = st.loop;
  const Settings& s = st.settings;
  l.pollPort = 0;
  l.portToggle = !l.portToggle;
  if (On(s.tncPresent) && l.portToggle) {
    l.pollPort = 1;
  } else if (On(s.telnetPresent)) {
    l.pollPort = 2;
  }
  const int port = l.pollPort;
  if (port == 0) return;
  // Lines that came in one burst are complete in the partial text already;
  // they are handed on now rather than when the next packet happens to
  // arrive, which on a quiet channel can be minutes later.
  const std::string& partial = port == 2 ? l.netPartial : l.tncPartial;
  auto lineWaiting = [&partial] { return partial.find('\r') != std::string::npos; };
  const bool charsWaiting = p.serial.Waiting(port) >= kMinWaiting;
  if (!charsWaiting && !lineWaiting()) return;
  if (charsWaiting) l.lastDataTime = p.clock.Seconds();
  while ((p.serial.Waiting(port) >= 1 || lineWaiting()) && !l.quitRequested &&
         !p.host.ShouldStop()) {
    st.handover.positReady = false;
    l.gpsComplete = false;
    l.gpsCycle = false;
    std::string line;
    if (port == 1) {
      line = ReadPortLine(st, p, 1, kLineTimeoutSec);
      st.handover.dispositionTag = "Hrd:";
      if (On(s.telnetPresent) && On(s.netFeed)) WriteChannel(st, p, 2, line + "\r");
    } else {
      line = ReadPortLine(st, p, 2, kLineTimeoutSec);
      if (st.hooks.netLineRead) st.hooks.netLineRead(st, p, line, l.netPartial);
      st.handover.dispositionTag = "Net:";
      if (l.downloadCount != 0) {
        l.downloadCount += 1;
        p.screen.PrintAt(20, 32, NumberText(l.downloadCount), st.settings.foreColour);
      }
      if (On(s.twoPort)) st.handover.dispositionTag = "PAC:";
    }
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    l.rxTime = p.clock.Seconds();
    st.error.fileName = "back in rcv";
    if (p.serial.Waiting(port) >= kBacklogDrop) continue;
    HandLineOn(st, p, line);
  }
}

void ReadMouse(State& st, Platform& p) {
  if (!st.screen.mousePresent) return;
  const MouseState m = p.mouse.Read();
  if (st.hooks.mouseInput) st.hooks.mouseInput(st, p, m);
  if (st.loop.lineBuffer == "c") {
    st.loop.lineBuffer.clear();
    p.mouse.SetPosition(320, static_cast<int>(st.screen.screenYCenter));
  }
}

void DispatchKey(State& st, Platform& p) {
  if (st.hooks.dispatchKey) {
    st.hooks.dispatchKey(st, p);
    return;
  }
  // Until the command keys exist, the one command is Quit.
  const std::string key = NextKey(st, p);
  if (key.empty()) return;
  st.loop.lastKeyTime = p.clock.Seconds();
  if (Upper(key) == "Q") Quit(st, p);
}

// The station's own switches: "/B" asks for the backup reload, "/XXX" picks
// the configuration file's extension.
void StationArgs(State& st, const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a.empty() || a[0] != '/') continue;
    if (Upper(a) == "/B") {
      st.settings.backupReload = -1;
    } else {
      st.settings.configName = "\\CFIGkeps." + a.substr(1, 3);
    }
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

void ReadConfiguration(State& st, Platform& p, const std::vector<std::string>& args) {
  if (st.hooks.configDefaults) {
    st.hooks.configDefaults(st, p, args);
  } else {
    StationArgs(st, args);
  }
  st.error.fileName = st.settings.configName;
  const int code = st.hooks.readConfig ? st.hooks.readConfig(st, p) : 0;
  if (code == 0) return;
  std::vector<std::string> firstRun;
  if (p.files.ReadLines("SYSTEM\\ANETEXT.SYS", firstRun) != 0) {
    firstRun.clear();
    p.screen.PrintAt(1, 1, "Cannot find SYSTEM\\ANETEXT.SYS file!", st.settings.foreColour);
    ReadKeyLine(st, p, 2, 1);
  }
  if (st.hooks.firstTimeSetup) st.hooks.firstTimeSetup(st, p, firstRun);
}

}  // namespace

void OpenChannels(State& st, Platform& p) {
  const Settings& s = st.settings;
  auto open = [&](int channel, const std::string& name, const std::string& baud) {
    if (name.empty() || Upper(name) == "NONE") return;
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
  // A station with no view of its own starts on the map list's default view.
  st.map.useListCenter = st.settings.centerLat == 0 && st.settings.centerLon == 0;
  if (st.hooks.readMapIndex) st.hooks.readMapIndex(st, p);
  st.map.borderRange = st.settings.mapRange;
  if (st.settings.backupReload != 0) {
    st.error.fileName = st.settings.sharedBackupDir + "BACKUP.BK";
    if (st.hooks.loadBackup) st.hooks.loadBackup(st, p);
    st.ui.mapStale = true;
  }
  if (st.settings.backupReload != -1 && st.hooks.selectMap) st.hooks.selectMap(st, p);

  st.tables.selectedStation = -1;
  if (st.hooks.portSetup) {
    st.hooks.portSetup(st, p);
  } else {
    OpenChannels(st, p);
  }
  TakeHomeView(st);
  if (st.hooks.flushTnc) st.hooks.flushTnc(st, p);
  st.loop.lastKeyTime = p.clock.Seconds();
  if (On(st.settings.telnetPresent)) {
    if (st.hooks.startTelnet) st.hooks.startTelnet(st, p, "Entering INTERNET Telnet mode...");
    p.screen.PrintAt(20, 1, "Downloading old Packets first: ", st.settings.foreColour);
  }
  st.loop.downloadCount = 1;
}

std::string ReadPortLine(State& st, Platform& p, int channel, double timeoutSec) {
  std::string& partial = (channel == 2) ? st.loop.netPartial : st.loop.tncPartial;
  if (channel == 2) st.error.fileName = "more2";
  const double start = p.clock.Seconds();
  std::string line;
  for (;;) {
    double elapsed = p.clock.Seconds() - start;
    if (elapsed < 0) elapsed += kSecondsPerDay;  // past midnight
    if (elapsed >= timeoutSec || p.host.ShouldStop()) {
      line.swap(partial);
      partial.clear();
      break;
    }
    const std::size_t cr = partial.find('\r');
    if (cr != std::string::npos) {
      line = partial.substr(0, cr);
      partial.erase(0, cr + 1);
      break;
    }
    if (p.serial.Waiting(channel) > 0) {
      partial += p.serial.Read(channel);
      if (const int code = p.serial.TakeError(channel)) ErrorTrap(st, p, code);
    } else {
      p.host.Yield();
    }
  }
  std::size_t keep = 0;
  while (keep < line.size() && static_cast<unsigned char>(line[keep]) < 32 && line[keep] != 2) {
    ++keep;
  }
  line.erase(0, keep);
  return line;
}

void MainLoopPass(State& st, Platform& p) {
  st.error.errorCode = 0;
  st.loop.code57Retries = 0;
  if (std::fabs(p.clock.Seconds() - st.loop.periodicDue) > kPeriodicSpacingSec) {
    RunPeriodicTasks(st, p);
  }
  ServerFeed(st, p);
  StoreWaitingGps(st, p);
  PollPorts(st, p);
  st.loop.lineBuffer.clear();
  ReadMouse(st, p);
  if (!st.loop.quitRequested) DispatchKey(st, p);
  p.host.Yield();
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
}

void Quit(State& st, Platform& p) {
  const std::string answer =
      PromptKey(st, p, "Quit with changes, eXit and save, ESC with no saves, any key to resume");
  if (answer == kEscape) {
    st.loop.quitRequested = true;
    return;
  }
  if (answer != "Q" && answer != "X") return;

  p.screen.Clear();
  const int colour = st.settings.foreColour;
  static constexpr const char* kClosing[] = {
      "",
      " All current data will be saved in BACKUP.BK for re-Load using the FILE-LOAD",
      " command.  To also save a Track History and Beacon log, you must give a name",
      " other than BACKUP or do a FILE-SAVE before you Quit, so that unique BK, LOG",
      " and HST files are saved.   Default filenames include  date/time as follows:",
      "",
      "       BKddhhmm.BK,      BLddhhmm.LOG     and     TKddhhmm.HST",
  };
  int row = 1;
  for (const char* text : kClosing) p.screen.PrintAt(row++, 1, text, colour);
  if (On(st.settings.telnetPresent)) {
    WriteChannel(st, p, 2,
                 Trimmed(st.tables.stationRecord[0].Get(rec::kCall)) +
                     ">APRS,TCPIP*:>Logging OFF KIVOnet\r");
  }
  p.screen.PrintAt(std::max(1, st.screen.textRows - 1), 1,
                   "Wait while using RESTORE.TNC to restore TNC parameters...", colour);
  // The serial base-address table the classic program patched has no
  // counterpart here: ports are reached by name.
  if (st.hooks.quitSave) st.hooks.quitSave(st, p, answer[0]);
  p.display.Present(p.screen);
  st.loop.quitRequested = true;
}

std::string NextKey(State& st, Platform& p) {
  if (!st.loop.lineBuffer.empty()) {
    std::string key;
    key.swap(st.loop.lineBuffer);
    return key;
  }
  if (const std::optional<Key> k = p.keyboard.Poll()) return KeyText(*k);
  return {};
}

}  // namespace kivo
