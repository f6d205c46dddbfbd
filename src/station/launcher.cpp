#include "station/launcher.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "archive/archive_db.h"
#include "archive/archive_query.h"
#include "archive/station_time.h"
#include "files/export.h"
#include "files/file_names.h"
#include "files/start_settings.h"
#include "gfx/png.h"
#include "gfx/screen.h"
#include "net/gate_settings.h"
#include "platform/clock_text.h"
#include "platform/errors.h"
#include "platform/headless/fake_clock.h"
#include "platform/headless/headless_devices.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/home.h"
#include "platform/platform.h"
#include "platform/port_map.h"
#include "platform/posix/client_listener.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_host.h"
#include "platform/posix/real_clock.h"
#include "platform/serial_driver.h"
#include "platform/stop_signal.h"
#include "platform/web/console_devices.h"
#include "station/console_handover.h"
#include "station/dump_state.h"
#include "station/import_osm_command.h"
#include "station/state.h"
#include "station/station.h"

namespace kivo {
namespace {

// A port tried again in the background gives up its call this soon, so a
// host that never answers does not hold the station up.
constexpr double kBackgroundCallSec = 0.5;

// Passes every yield on and takes the --screenshot-at pictures when their time has come.
class ScreenshotHost : public Host {
 public:
  // The host, clock and screen are kept as references and must outlive this object. The list of
  // shots is its own copy, because TakeDue changes it.
  ScreenshotHost(Host& inner, const Clock& clock, const gfx::Screen& screen,
                 std::vector<ScreenshotAt> shots)
      : inner_(inner), clock_(clock), screen_(screen), shots_(std::move(shots)) {}

  void Yield() override {
    inner_.Yield();
    TakeDue();
  }
  void YieldBusy() override {
    inner_.YieldBusy();
    TakeDue();
  }
  double Random() override { return inner_.Random(); }
  bool ShouldStop() const override { return inner_.ShouldStop(); }
  void WatchPorts(const Serial* ports) override { inner_.WatchPorts(ports); }

  // An emptied path marks a picture as done. It is emptied after a failed write too, so a bad path
  // is reported once and not on every yield.
  void TakeDue() {
    for (ScreenshotAt& s : shots_) {
      // The small allowance absorbs rounding in summed time: a picture due at 3 s is taken when
      // the clock says 2.9999999995.
      if (s.path.empty() || clock_.Elapsed() + 1e-9 < s.seconds) continue;
      if (gfx::WritePng(screen_, screen_.visiblePage(), s.path) != 0) {
        std::fprintf(stderr, "kivo: cannot write the screenshot %s\n", s.path.c_str());
        failed_ = true;
      }
      s.path.clear();
    }
  }
  bool failed() const { return failed_; }

 private:
  Host& inner_;
  const Clock& clock_;
  const gfx::Screen& screen_;
  std::vector<ScreenshotAt> shots_;
  bool failed_ = false;
};

int Fail(const std::string& why, int code) {
  std::fprintf(stderr, "kivo: %s\n", why.c_str());
  return code;
}

// The UTC moment a host file was last written; now when that cannot be read.
CivilTime WrittenAt(const std::string& hostPath) {
  std::error_code ec;
  const auto when = std::filesystem::last_write_time(hostPath, ec);
  const std::time_t t =
      ec ? std::time(nullptr)
         : std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(when));
  std::tm tm{};
  gmtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, so 124 and 2 become 2024 and 3.
  return CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// A host file's lines without their CR LF or LF; false when it cannot be read.
bool ReadHostLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // A last line without a line end is still delivered, and an empty file gives no lines but counts
  // as read.
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

// The archive's lines of one station between --since and --until; 0, or the
// failure already told.
int ReadArchived(const Options& o, const std::string& call, std::vector<ArchiveLine>& lines) {
  int64_t since = 0, until = INT64_MAX;
  if (!o.since.empty() && !ParseUtcText(o.since, since))
    return Fail("--since wants YYYY-MM-DD[THH:MM[:SS]] in UTC, not \"" + o.since + "\"",
                err::kSyntax);
  if (!o.until.empty() && !ParseUtcText(o.until, until))
    return Fail("--until wants YYYY-MM-DD[THH:MM[:SS]] in UTC, not \"" + o.until + "\"",
                err::kSyntax);
  // A day given alone reaches to its end.
  if (!o.until.empty() && o.until.size() <= 11) until += 86399;
  PosixFiles files(ChooseHome(o.home));
  std::string path, why;
  files.HostPath(kArchiveName, path);
  switch (ReadArchive(path, call, since, until, lines, why)) {
    case ArchiveStatus::kOk:
      return 0;
    case ArchiveStatus::kMissing:
      return Fail(std::string(kArchiveName) + ": " + why, err::kFileNotFound);
    case ArchiveStatus::kDamaged:
      return Fail(std::string(kArchiveName) + " is damaged (" + why +
                      "); the station moves it aside when it starts",
                  err::kDeviceIo);
    default:
      return Fail(std::string(kArchiveName) + ": " + why, err::kDeviceIo);
  }
}

// Control bytes would break the one line a row (or steer a terminal).
std::string Printable(std::string_view raw) {
  std::string out;
  for (char c : raw) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

int ExportArchived(const Options& o) {
  std::vector<ArchiveLine> lines;
  if (const int rc = ReadArchived(o, o.exportCall, lines)) return rc;
  const TrackSet tracks = ArchivedTrack(o.exportCall, lines);
  std::ofstream out(o.exportFile, std::ios::binary | std::ios::trunc);
  out << (o.exportFormat == "kml" ? KmlDocument(tracks) : GpxDocument(tracks));
  if (!out.flush()) return Fail("cannot write " + o.exportFile, err::kDeviceIo);
  const std::size_t points = tracks.stations.empty() ? 0 : tracks.stations[0].points.size();
  std::printf("kivo: %zu positions of %s from %zu archived lines written to %s\n", points,
              o.exportCall.c_str(), lines.size(), o.exportFile.c_str());
  return 0;
}

}  // namespace

int RunHistory(const Options& o) {
  std::vector<ArchiveLine> lines;
  if (const int rc = ReadArchived(o, o.historyCall, lines)) return rc;
  for (const ArchiveLine& l : lines)
    std::printf("%s %s\n", UtcText(l.utcSeconds).c_str(), Printable(l.raw).c_str());
  return std::fflush(stdout) == 0 ? 0 : err::kDeviceIo;
}

int RunExport(const Options& o) {
  if (!o.exportCall.empty()) return ExportArchived(o);
  PosixFiles files(ChooseHome(o.home));
  CivilTime clock;
  if (o.clockGiven) ParseClockText(o.clock, clock);

  std::vector<TrackSource> sources;
  auto add = [&](const std::string& name, const std::string& hostPath,
                 std::vector<std::string> lines) {
    TrackSource src;
    src.lines = std::move(lines);
    src.backup = IsBackupName(name);
    src.written = o.clockGiven ? clock : WrittenAt(hostPath);
    sources.push_back(std::move(src));
  };
  std::vector<std::string> names;
  if (!o.exportSource.empty()) {
    std::vector<std::string> lines;
    std::error_code ec;
    if (std::filesystem::is_regular_file(o.exportSource, ec)) {
      // A file named outside the home, or inside it by its host path.
      if (!ReadHostLines(o.exportSource, lines))
        return Fail("cannot read " + o.exportSource, err::kFileNotFound);
      add(o.exportSource, o.exportSource, std::move(lines));
    } else {
      // A bare name is looked for in its folder of the home.
      const std::string& name = o.exportSource;
      const bool inFolder = name.find_first_of("/\\") != std::string::npos;
      names.push_back(inFolder             ? name
                      : IsBackupName(name) ? BuildPath(name, "BAKS", "BK")
                                           : BuildPath(name, "HSTS", "HST"));
    }
  } else {
    names = TrackFileNames(files);
  }
  for (const std::string& name : names) {
    std::vector<std::string> lines;
    if (const int rc = files.ReadLines(name, lines)) {
      if (!o.exportSource.empty()) return Fail("cannot read " + o.exportSource, rc);
      continue;  // a history that went away meanwhile
    }
    std::string hostPath;
    files.HostPath(name, hostPath);
    add(name, hostPath, std::move(lines));
  }

  const TrackSet tracks = GatherTracks(sources, o.exportSatellites);
  std::ofstream out(o.exportFile, std::ios::binary | std::ios::trunc);
  out << (o.exportFormat == "kml" ? KmlDocument(tracks) : GpxDocument(tracks));
  if (!out.flush()) return Fail("cannot write " + o.exportFile, err::kDeviceIo);
  std::size_t points = 0;
  for (const StationTrack& s : tracks.stations) points += s.points.size();
  std::printf("kivo: %zu positions of %zu stations from %zu files written to %s", points,
              tracks.stations.size(), sources.size(), o.exportFile.c_str());
  if (tracks.skipped > 0)
    std::printf(" (%d lines without a position or time skipped)", tracks.skipped);
  std::printf("\n");
  return 0;
}

int ParseCommandLine(int argc, char** argv, Options& options) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string why;
  if (ParseOptions(args, options, why) != 0) {
    std::fprintf(stderr, "kivo: %s\n", why.c_str());
    return err::kSyntax;
  }
  if (options.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (!options.historyCall.empty()) return RunHistory(options);
  if (!options.exportFormat.empty()) return RunExport(options);
  if (!options.importOsm.empty()) return RunImportOsm(options);
  return -1;
}

int RunProgram(const Options& o, FrontEnd& fe) {
  InstallStopSignals();
  const std::string home = ChooseHome(o.home);
  std::string why;
  if (const int rc = PrepareHome(home, InstallDataDir(), why)) {
    return Fail("cannot prepare the station home: " + why, rc);
  }
  if (const StaleFiles stale = RemoveStaleTemporaries(home, std::time(nullptr)); stale.files > 0) {
    std::fprintf(stderr,
                 "kivo: removed %d unfinished temporary files (%lld bytes) of saves cut short\n",
                 stale.files, stale.bytes);
  }
  if (!gfx::Screen::FontsLoaded(&why)) return Fail(why, err::kFileNotFound);

  PosixFiles files(home);
  PortMap map;
  map.Load(files);
  if (!map.problem().empty()) std::fprintf(stderr, "kivo: %s\n", map.problem().c_str());
  std::unique_ptr<Printer> printer = MakePrinter(files, map, why);
  if (!why.empty()) std::fprintf(stderr, "kivo: %s\n", why.c_str());
  SerialDriver serial(MakePortOpener(files, fe.clock), &fe.clock);
  serial.SetReopener(MakePortOpener(files, fe.clock, kBackgroundCallSec));
  PosixShell terminalShell;
  HeadlessShell noShell;
  Shell& shell = fe.terminalShell ? static_cast<Shell&>(terminalShell) : noShell;
  ScreenshotHost host(fe.host, fe.clock, fe.screen, o.screenshotsAt);

  auto state = std::make_unique<State>();
  int capacity = kDefaultStationCapacity;
  if (o.stations > 0) {
    capacity = o.stations;
  } else {
    std::string bad;
    ReadStationCapacity(files, capacity, bad);
    if (!bad.empty()) std::fprintf(stderr, "kivo: %s\n", bad.c_str());
  }
  state->tables.SizeStationTable(capacity);
  {
    std::string bad;
    ReadStartSwitch(files, "ClassicLabels", state->symbols.labels.classic, bad);
    if (!bad.empty()) std::fprintf(stderr, "kivo: %s\n", bad.c_str());
  }
  Host* stationHost = &host;
  std::unique_ptr<ConsoleHost> consoleHost;
  if (fe.console) {
    consoleHost = std::make_unique<ConsoleHost>(host, *fe.console, *state, serial, fe.screen,
                                                fe.clock, files);
    stationHost = consoleHost.get();
  }
  Platform platform{fe.screen, fe.display, fe.keyboard, fe.mouse, serial,      fe.speaker,
                    fe.clock,  files,      *printer,    shell,    *stationHost};
  platform.console = fe.console;
  // The local APRS-IS port: the command line's, else the start settings'.
  std::unique_ptr<ClientPort> clients;
  {
    GateSettings g;
    std::string bad;
    ReadGateSettings(files, g, bad);
    const std::string where = o.aprsServer.empty() ? g.aprsServer : o.aprsServer;
    if (!where.empty()) {
      if (OpenClientListener(where, clients, why) != 0) return Fail(why, err::kDeviceUnavailable);
      platform.clients = clients.get();
    }
  }
  host.WatchPorts(&serial);
  int status = RunStation(*state, platform, o.stationArgs);
  host.WatchPorts(nullptr);
  if (consoleHost) consoleHost->ShowFrame();  // the last picture, e.g. the backup's notice
  if (!state->map.fatalMessage.empty())
    std::fprintf(stderr, "kivo: %s\n", state->map.fatalMessage.c_str());
  if (!state->loop.endMessage.empty())
    std::fprintf(stderr, "kivo: %s\n", state->loop.endMessage.c_str());
  serial.Close(1);
  serial.Close(2);

  host.TakeDue();
  if (host.failed() && status == 0) status = err::kDeviceIo;
  if (!o.screenshot.empty() &&
      gfx::WritePng(fe.screen, fe.screen.visiblePage(), o.screenshot) != 0) {
    std::fprintf(stderr, "kivo: cannot write the screenshot %s\n", o.screenshot.c_str());
    if (status == 0) status = err::kDeviceIo;
  }
  if (!o.dumpState.empty()) {
    std::ofstream out(o.dumpState, std::ios::binary | std::ios::trunc);
    out << DumpState(*state);
    if (!out.flush()) {
      std::fprintf(stderr, "kivo: cannot write the state dump %s\n", o.dumpState.c_str());
      if (status == 0) status = err::kDeviceIo;
    }
  }
  return status;
}

namespace {

// The headless devices, with the web console's in front when one serves.
int RunHeadlessOn(const Options& o, ConsoleQueue* console, gfx::Screen& screen,
                  HeadlessDisplay& display, ScriptedKeyboard& keys, HeadlessMouse& mouse,
                  RecordingSpeaker& speaker, Clock& clock, Host& host) {
  if (console) {
    // These wrappers are held by reference in the FrontEnd, so the run has to finish inside this
    // block.
    ConsoleKeyboard consoleKeys(*console, keys);
    ConsoleMouse consoleMouse(*console, mouse);
    FrontEnd fe{screen, display, consoleKeys, consoleMouse, speaker, clock, host, false, console};
    return RunProgram(o, fe);
  }
  FrontEnd fe{screen, display, keys, mouse, speaker, clock, host, false};
  return RunProgram(o, fe);
}

}  // namespace

int RunHeadless(const Options& o, ConsoleQueue* console) {
  FakeClock fakeClock;
  fakeClock.Set(o.clock);
  RealClock realClock;
  Clock& clock = o.realtime ? static_cast<Clock&>(realClock) : fakeClock;

  HeadlessHost simHost(fakeClock);
  PosixHost realHost(realClock);
  simHost.SetRunSeconds(o.runSeconds);
  realHost.SetRunSeconds(o.runSeconds);
  Host& host = o.realtime ? static_cast<Host&>(realHost) : simHost;

  HeadlessMouse mouse;
  ScriptedKeyboard keys(clock, &mouse);
  std::string why;
  if (!keys.Type(o.keys, &why)) return Fail(why, err::kSyntax);
  // Nobody reads the tones of a program run: only the latest few are kept.
  RecordingSpeaker speaker(clock, 1024);
  HeadlessDisplay display;
  gfx::Screen screen;
  if (o.realtime) {
    // A service's log: one line as it starts and one as it ends.
    std::fprintf(stderr, "kivo: headless on the real clock, home %s\n", ChooseHome(o.home).c_str());
    std::fflush(stderr);
  }
  const int status = RunHeadlessOn(o, console, screen, display, keys, mouse, speaker, clock, host);
  if (o.realtime) {
    if (StopWantsBackup() && status == 0) {
      std::fprintf(stderr, "kivo: stopped by a signal; the run is kept in the backup\n");
    } else if (StopWantsBackup()) {
      std::fprintf(stderr, "kivo: stopped by a signal, status %d\n", status);
    } else {
      std::fprintf(stderr, "kivo: ended, status %d\n", status);
    }
  }
  return status;
}

}  // namespace kivo
