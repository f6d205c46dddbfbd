#include "net/net_link.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/error_trap.h"
#include "core/heard_line.h"
#include "core/prompt.h"
#include "platform/key_codes.h"
#include "transmit/send_pkt.h"
#include "transmit/tnc.h"

namespace kivo {

namespace {

constexpr char kEscape[] = "\x1b";
constexpr std::size_t kRowWidth = 64;
constexpr std::size_t kMaxFilter = 200;
constexpr char kConnectedReport[] = "CONNECTED to";
// What access devices and modems say when the connection ends or never came.
constexpr const char* kDownReports[] = {"NO CONNECT", "DISCONNECTED", "NO CARRIER", "BUSY",
                                        "NO ANSWER"};
constexpr char kHangUp[] = "+++";  // the modem escape, written on its own

// Scan codes of the macro keys.
constexpr uint8_t kAltD = scan::Alt('D');
constexpr uint8_t kAltL = scan::Alt('L');
constexpr uint8_t kAltC = scan::Alt('C');
constexpr uint8_t kAltV = scan::Alt('V');

// A saved row as the access device gets it: all 64 columns, blanks included.
std::string FullRow(const Settings& s, int row) {
  std::string text = s.savedPaths[static_cast<std::size_t>(row)].substr(0, kRowWidth);
  text.resize(kRowWidth, ' ');
  return text;
}

void WriteChannel(NetParts& st, Platform& p, int channel, const std::string& text) {
  if (channel == kTncChannel) {
    WriteTnc(st, p, text);
    return;
  }
  if (st.settings.telnetPresent == 0) return;
  const int code = p.serial.Write(channel, text);
  if (code != 0) ErrorTrap(st, p, code);
}

bool StartsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

std::string_view TrimLeftControls(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  return s;
}

// True when some line of text (split at CR or LF) begins with head.
bool AnyLineStartsWith(std::string_view text, std::string_view head) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (StartsWith(TrimLeftControls(text.substr(start, end - start)), head)) return true;
    start = end + 1;
  }
  return false;
}

// The link's watchdog counts silence from now: a login is life.
void LinkAlive(NetParts& st, Platform& p) {
  st.loop.lastDataTime = p.clock.Seconds();
  st.transmit.deadCount = 0;
}

// The login line opens the connection for everything that waited on it.
void SendLogin(NetParts& st, Platform& p) {
  st.net.loginPending = false;
  LinkAlive(st, p);
  WriteChannel(st, p, kNetChannel, LoginLine(st) + "\r");
  st.transmit.netLink = NetLink::kLoggedIn;
  ReleaseInternet(st, p);
}

bool ConnectStringSet(const Settings& s) {
  const std::string& row = s.savedPaths[3];
  const std::size_t first = row.find_first_not_of(' ');
  return first != std::string::npos &&
         row.substr(first, row.find_last_not_of(' ') + 1 - first) != "*";
}

// The device's report of a closed or refused connection: the station calls
// again by itself, a little later each time the call fails.
void LinkWentDown(NetParts& st, Platform& p) {
  NetState& n = st.net;
  if (st.transmit.netLink == NetLink::kDown && n.redialDue)
    return;  // the device confirms a hang-up
  n.loginPending = false;
  st.transmit.netLink = NetLink::kDown;
  if (!ConnectStringSet(st.settings)) return;
  if (!n.redialSeeded) {
    n.redial = RedialSchedule(static_cast<std::uint32_t>(p.host.Random() * 4294967296.0));
    n.redialSeeded = true;
  }
  n.redialPause = n.redial.NextPause();
  n.redialFrom = p.clock.Seconds();
  n.redialDue = true;
}

std::string UpperCopy(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A server comment: the login answer sets the link's standing.
void ServerComment(NetParts& st, Platform& p, std::string_view line) {
  NetState& n = st.net;
  const std::string upper = UpperCopy(line);
  NetLink now = st.transmit.netLink;
  if (upper.find("LOGRESP") != std::string::npos) {
    if (upper.find(" UNVERIFIED") != std::string::npos) {
      now = NetLink::kUnverified;
    } else if (upper.find(" VERIFIED") != std::string::npos) {
      now = NetLink::kVerified;
    } else {
      now = NetLink::kRefused;
    }
  } else if (upper.find("INVALID LOGIN") != std::string::npos ||
             upper.find("NOT ALLOWED") != std::string::npos) {
    now = NetLink::kRefused;
  }
  if (now == st.transmit.netLink) return;
  st.transmit.netLink = now;
  if (now == NetLink::kVerified || now == NetLink::kUnverified) {
    n.redial.Reset();  // the link works: a later loss is redialled soon again
    LinkAlive(st, p);
    ReleaseInternet(st, p);  // a login the operator typed by hand
  }
  if (now == NetLink::kVerified) ShowCorner(st, p, "Net VERIFIED", 10);
  if (now == NetLink::kUnverified) ShowCorner(st, p, "Net unverified", 14);
  if (now == NetLink::kRefused) ShowCorner(st, p, "Net login REFUSED", 12);
}

void Dial(NetParts& st, Platform& p) {
  std::string key{'\0', static_cast<char>(kAltC)};
  TerminalKeys(st, p, key, kNetChannel);
}

}  // namespace

bool ValidPassCode(std::string_view code) {
  if (code == "-1") return true;
  if (code.empty() || code.size() > 5) return false;
  return std::all_of(code.begin(), code.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string CleanFilter(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127) out += c;
  }
  // Cut first, then trim: a cut may leave blanks that the file would not keep.
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  out = out.substr(first, kMaxFilter);
  return out.substr(0, out.find_last_not_of(' ') + 1);
}

void LoadNetCredentials(NetParts& st, Platform& p) {
  NetState& n = st.net;
  if (n.credentialsLoaded) return;
  n.credentialsLoaded = true;
  std::vector<std::string> lines;
  if (!p.files.Exists(kNetLoginFile) || p.files.ReadLines(kNetLoginFile, lines) != 0) return;
  for (const std::string& line : lines) {
    // e.g. "pass 12345" and "filter r/39.0/-77.0/100"
    if (StartsWith(line, "pass ")) {
      const std::string code = CleanFilter(std::string_view(line).substr(5));
      if (ValidPassCode(code)) n.passCode = code;
    } else if (StartsWith(line, "filter ")) {
      n.serverFilter = CleanFilter(std::string_view(line).substr(7));
    }
  }
}

int SaveNetCredentials(NetParts& st, Platform& p) {
  const NetState& n = st.net;
  std::vector<std::string> lines = {"pass " + n.passCode};
  if (!n.serverFilter.empty()) lines.push_back("filter " + n.serverFilter);
  const int rc = Trapped(st, p, [&] {
    return p.files.WriteLines(kNetLoginFile, lines, Files::Write::kReplacePrivate);
  });
  if (rc != 0) ShowPromptLine(st, p, WriteFailureText(p.files, kNetLoginFile, rc), 12);
  return rc;
}

std::string LoginLine(const NetParts& st) {
  const std::string code = st.net.passCode.empty() ? "-1" : st.net.passCode;
  std::string line =
      "user " + OwnCall(st) + " pass " + code + " vers KIVOnet " + st.loop.versionCode;
  if (!st.net.serverFilter.empty()) line += " filter " + st.net.serverFilter;
  return line;
}

std::string MaskPassCode(std::string_view text, std::string_view passCode) {
  std::string out(text);
  if (passCode.empty()) return out;
  const std::string marked = "pass " + std::string(passCode);
  for (std::size_t at = out.find(marked); at != std::string::npos;
       at = out.find(marked, at + marked.size())) {
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at + 5), passCode.size(), '*');
  }
  return out;
}

std::string MaskedLoginLine(const NetParts& st) {
  return MaskPassCode(LoginLine(st), st.net.passCode);
}

void TerminalKeys(NetParts& st, Platform& p, std::string& key, int channel) {
  if (key.size() != 2 || key[0] != '\0') return;
  const Settings& s = st.settings;
  std::string text;
  switch (static_cast<unsigned char>(key[1])) {
    case kAltD:
      text = FullRow(s, 1);
      break;
    case kAltL:
      text = FullRow(s, 2);
      break;
    case kAltC:
      text = FullRow(s, 3);
      break;
    case kAltV:
      LoadNetCredentials(st, p);
      if (channel == kNetChannel) {
        SendLogin(st, p);
        key = "";
        return;
      }
      text = LoginLine(st);
      break;
    default:
      return;
  }
  const bool connect = static_cast<unsigned char>(key[1]) == kAltC;
  WriteChannel(st, p, channel, text + "\r");
  if (channel == kNetChannel && connect) {
    st.net.loginPending = true;
    st.transmit.netLink = NetLink::kDialling;
    st.net.redialDue = false;
  }
  key = connect ? kEscape : "";
}

bool NetExtendedKey(NetParts& st, Platform& p, std::string_view key) {
  if (st.settings.telnetPresent == 0) return false;
  std::string k(key);
  TerminalKeys(st, p, k, kNetChannel);
  return k != key;
}

void ReconnectInternet(NetParts& st, Platform& p) {
  const NetLink link = st.transmit.netLink;
  const bool open = link == NetLink::kConnected || link == NetLink::kLoggedIn ||
                    link == NetLink::kVerified || link == NetLink::kUnverified ||
                    link == NetLink::kRefused;
  if (!open) {
    Dial(st, p);
    return;
  }
  // The connect string would go to the server down a link the device still
  // holds: the modem escape hangs up first, and the redial follows as after
  // any dropped link.
  WriteChannel(st, p, kNetChannel, kHangUp);
  LinkWentDown(st, p);
}

bool NetLineRead(NetParts& st, Platform& p, std::string_view line, std::string_view pending) {
  NetState& n = st.net;
  const std::string_view text = TrimLeftControls(line);
  if (StartsWith(text, "#")) {
    ServerComment(st, p, text);
    return true;
  }
  const bool report = StartsWith(text, kConnectedReport);
  // The report can sit behind an empty line in what is still pending.
  if (report || (n.loginPending && AnyLineStartsWith(pending, kConnectedReport))) {
    if (n.loginPending) {
      LoadNetCredentials(st, p);
      SendLogin(st, p);
    } else if (st.transmit.netLink == NetLink::kUnknown || st.transmit.netLink == NetLink::kDown ||
               st.transmit.netLink == NetLink::kDialling) {
      st.transmit.netLink = NetLink::kConnected;  // dialled by hand: the login is the operator's
    }
    return false;
  }
  const bool packet = !SplitHeard(text).header.empty();
  for (const char* down : kDownReports) {
    if (!packet && StartsWith(text, down)) {
      LinkWentDown(st, p);
      return false;
    }
  }
  // Packets only flow once a login went out, whoever typed it (or on an old
  // connection that a device deaf to the hang-up kept open).
  if ((st.transmit.netLink == NetLink::kConnected || st.transmit.netLink == NetLink::kDialling) &&
      packet) {
    st.transmit.netLink = NetLink::kLoggedIn;
    ReleaseInternet(st, p);
  }
  return false;
}

void NetPortReopened(NetParts& st, Platform& p) {
  if (st.settings.telnetPresent == 0) return;
  // No access device stands between: nothing will report the connection, and
  // the server drops a client that does not log in.
  LoadNetCredentials(st, p);
  SendLogin(st, p);
}

void NetLinkPass(NetParts& st, Platform& p) {
  NetState& n = st.net;
  if (!n.redialDue || st.settings.telnetPresent == 0) return;
  if (!(std::fabs(p.clock.Seconds() - n.redialFrom) >= n.redialPause)) return;
  n.redialDue = false;
  Dial(st, p);
}

}  // namespace kivo
