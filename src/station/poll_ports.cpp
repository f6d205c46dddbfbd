#include "station/poll_ports.h"

#include <algorithm>
#include <array>

#include "core/error_trap.h"
#include "core/port_line.h"
#include "core/text_value.h"
#include "gfx/screen.h"
#include "net/net_link.h"
#include "setup/status_rows.h"
#include "station/line_handling.h"
#include "transmit/tnc.h"

namespace kivo {
namespace {

// Lines decoded in one pass at most, so that keys and the periodic pass are
// served however fast a port delivers; lines skipped to catch up cost
// little and have a cap of their own, so a port far behind catches up in
// a pass or two.
constexpr int kLinesPerPass = 1000;
constexpr int kSkipsPerPass = 100000;
// Asking whether the run should end reads the clock: once in this many lines
// is soon enough.
constexpr int kStopCheckLines = 64;
// A run of losses longer than this is said at least this often.
constexpr double kLongestBurstSec = 10;
constexpr int kPortNoticeColour = 15;  // as a port that would not open is named

bool On(int flag) {
  return flag != 0;
}

std::string PortLabel(const State& st, int port) {
  std::string name = port == kTncChannel ? st.settings.tncPortName : st.settings.telnetPortName;
  while (!name.empty() && (name.back() == ' ' || name.back() == ':')) name.pop_back();
  return name;
}

// Row 1, from the left, bright white, over whatever the row held.
void ShowOnRowOne(Platform& p, const std::string& text) {
  std::string shown = text.substr(0, gfx::kColumns - 1);
  shown.resize(gfx::kColumns - 1, ' ');
  p.screen.Locate(1, 1);
  p.screen.Print(shown, kPortNoticeColour);
}

// A port's news stands where a port that would not open is named.
void ShowPortNews(State& st, Platform& p) {
  PortNews news;
  while (p.serial.TakeNews(news)) {
    ShowOnRowOne(p, news.text);
    // A TNC that came back is in command mode with its own settings.
    if (news.reopened && news.channel == kTncChannel && On(st.settings.tncPresent)) {
      InitTnc(st, p, true);
    }
    if (news.reopened && news.channel == kNetChannel) NetPortReopened(st, p);
  }
}

std::string Lines(long long n) {
  return std::to_string(n) + (n == 1 ? " line" : " lines");
}

// What a burst of losses cost, e.g. "COM1: 12 lines skipped undecoded to
// catch up with the input, 1 line cut when the connection closed".
std::string LossText(const State& st, int port, const LineLosses& l) {
  std::string text;
  auto add = [&text](long long n, const char* why) {
    if (n == 0) return;
    text += (text.empty() ? " " : ", ") + Lines(n) + why;
  };
  add(l.skipped, " skipped undecoded to catch up with the input");
  add(l.cut, " cut when the connection closed");
  add(l.timedOut, " given up unfinished (too long or silent)");
  return PortLabel(st, port) + ":" + text;
}

// The screen shows a burst's count as it grows; the log gets it once, when
// the burst is over (or has gone on for a while).
void SayLosses(State& st, Platform& p, int port, LineLosses& l, const LineLosses& pass) {
  const double now = p.clock.Elapsed();
  if (pass.Any()) {
    if (!l.Any()) l.since = now;
    l.skipped += pass.skipped;
    l.cut += pass.cut;
    l.timedOut += pass.timedOut;
    ShowOnRowOne(p, LossText(st, port, l));
    if (now - l.since < kLongestBurstSec) return;
  }
  if (!l.Any()) return;
  p.serial.Report(port, LossText(st, port, l));
  l = LineLosses{};
}

void NetBytesCame(State& st, Platform& p) {
  // Any byte is life, a keep-alive as much as a packet.
  st.loop.lastDataTime = p.clock.Seconds();
  st.transmit.deadCount = 0;
}

// The next complete line of a port, reading more when none is complete;
// input says that bytes came.
bool NextLine(State& st, Platform& p, int port, std::string& line, LineLosses& pass, bool& input) {
  LineAssembly& a = PortAssembly(st, port);
  if (TakeAssembledLine(a, line)) return true;
  if (port == kNetChannel) st.error.fileName = "more2";
  const Gathered g = GatherLine(a, p.serial, port, p.clock.Elapsed(), st.loop.drops);
  pass.cut += g.cut;
  pass.timedOut += g.timedOut;
  input = input || g.bytes;
  if (g.bytes && port == kNetChannel) NetBytesCame(st, p);
  if (g.error != 0) ErrorTrap(st, p, g.error);
  return TakeAssembledLine(a, line);
}

// One complete line of a port; a line read while a live port is far behind
// is only counted. False when it was not handed on.
bool TakeLine(State& st, Platform& p, int port, std::string& line, LineLosses& pass) {
  LoopState& l = st.loop;
  const Settings& s = st.settings;
  st.handover.positReady = false;
  l.gpsComplete = false;
  l.gpsCycle = false;
  if (port == kTncChannel) {
    st.handover.dispositionTag = "Hrd:";
  } else {
    const NetLink before = st.transmit.netLink;
    const bool comment = NetLineRead(st, p, line, Pending(l.netLine));
    if (st.transmit.netLink != before) StatusRows(st, p);
    if (comment) return true;  // server comments and keep-alives are no stations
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
  if (!p.serial.InputWaits(port) && Backlog(PortAssembly(st, port)) >= kCatchUpBacklog) {
    ++pass.skipped;
    l.drops.Count(DropReason::kCatchUp);
    return false;
  }
  HandLineOn(st, p, line);
  return true;
}

}  // namespace

bool PollPorts(State& st, Platform& p) {
  ShowPortNews(st, p);
  LoopState& l = st.loop;
  const Settings& s = st.settings;
  std::array<int, 2> ports{};
  std::size_t count = 0;
  if (On(s.tncPresent)) ports[count++] = kTncChannel;
  if (On(s.telnetPresent)) ports[count++] = kNetChannel;
  l.pollPort = count > 0 ? ports[0] : 0;
  std::array<LineLosses, 2> pass{};
  std::array<bool, 2> drained{};
  int budget = kLinesPerPass;
  int skips = kSkipsPerPass;
  auto spent = [&] { return budget <= 0 || skips <= 0; };
  int sinceStopCheck = 0;
  bool stop = p.host.ShouldStop();
  auto ending = [&] {
    if (++sinceStopCheck >= kStopCheckLines) {
      sinceStopCheck = 0;
      stop = p.host.ShouldStop();
    }
    return stop || l.quitRequested;
  };
  bool input = false;
  for (bool more = true; more && !spent() && !ending();) {
    more = false;
    for (std::size_t i = 0; i < count && !spent(); ++i) {
      if (drained[i] || ending()) continue;
      std::string line;
      if (!NextLine(st, p, ports[i], line, pass[i], input)) {
        drained[i] = true;
        continue;
      }
      more = true;
      input = true;
      l.pollPort = ports[i];
      if (TakeLine(st, p, ports[i], line, pass[i])) {
        --budget;
      } else {
        --skips;
      }
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    SayLosses(st, p, ports[i], PortAssembly(st, ports[i]).unsaid, pass[i]);
  }
  return input;
}

}  // namespace kivo
