#include "transmit/send_pkt.h"

#include <algorithm>

#include "core/error_trap.h"
#include "core/prompt.h"
#include "gfx/screen.h"
#include "transmit/num_text.h"

namespace kivo {

namespace {
constexpr int kTncChannel = 1;
constexpr int kNetChannel = 2;

void Write(TransmitParts& st, Platform& p, int channel, const std::string& line) {
  const int code = p.serial.Write(channel, line);
  if (code != 0) ErrorTrap(st, p, code);
}

// Servers take the first line of a connection as the login: until it has
// gone out, anything else would be refused, so it waits.
bool Holding(NetLink link) {
  return link == NetLink::kDown || link == NetLink::kDialling || link == NetLink::kConnected;
}
}  // namespace

void WriteInternet(TransmitParts& st, Platform& p, const std::string& line) {
  TransmitState& n = st.transmit;
  if (!Holding(n.netLink)) {
    Write(st, p, kNetChannel, line);
    return;
  }
  // Full: the oldest goes, a newer report of the same kind follows anyway.
  if (n.netHeldCount >= kNetHoldCapacity) {
    std::move(n.netHeld.begin() + 1, n.netHeld.end(), n.netHeld.begin());
    n.netHeldCount = kNetHoldCapacity - 1;
  }
  n.netHeld[static_cast<std::size_t>(n.netHeldCount++)] = line;
}

void ReleaseInternet(TransmitParts& st, Platform& p) {
  TransmitState& n = st.transmit;
  const int count = std::clamp(n.netHeldCount, 0, kNetHoldCapacity);
  n.netHeldCount = 0;
  for (int i = 0; i < count; ++i) {
    std::string line = std::move(n.netHeld[static_cast<std::size_t>(i)]);
    Write(st, p, kNetChannel, line);
  }
}

std::string OwnCall(const TransmitParts& st) {
  return std::string(transmit::TrimRight(st.tables.stationRecord[0].Get(rec::kCall)));
}

void SendPkt(TransmitParts& st, Platform& p, int selector, std::string& payload) {
  const bool show = !st.screen.textScreen;
  if (show) {
    ShowCorner(st, p, "Sending ", 14);
    AlertSound(st, p, 13);
  }
  payload = std::string(transmit::TrimRight(payload));

  // The internet copy goes first and whatever the radio settings say.
  const Settings& s = st.settings;
  if (s.telnetPresent != 0) {
    if (show) p.screen.PrintAt(1, 69, "TELNET", 14);
    WriteInternet(st, p, OwnCall(st) + ">APRS,TCPIP*:" + payload + "\r");
  }
  // The flags are -1/0, so a selector of 2 still passes the AND.
  if ((selector & s.xmtEnabled & s.tncPresent & ~s.serverMode) != 0) {
    if (show) p.screen.PrintAt(1, 75, " & TNC", 14);
    Write(st, p, kTncChannel, payload + "\r");
  }
  if (show) p.screen.Box(436, 0, 639, static_cast<int>(st.screen.rowHeight), 14);
}

}  // namespace kivo
