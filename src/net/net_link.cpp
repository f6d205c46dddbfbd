#include "net/net_link.h"

#include <algorithm>
#include <cctype>

#include "core/error_trap.h"
#include "platform/key_codes.h"
#include "transmit/tnc.h"

namespace kivo {

namespace {

constexpr char kEscape[] = "\x1b";
constexpr std::size_t kRowWidth = 64;
constexpr std::size_t kMaxFilter = 200;
constexpr char kConnectedReport[] = "CONNECTED to";
constexpr char kFailedReport[] = "NO CONNECT";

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

void WriteChannel(State& st, Platform& p, int channel, const std::string& text) {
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

void SendLogin(State& st, Platform& p) {
  st.net.loginPending = false;
  WriteChannel(st, p, kNetChannel, LoginLine(st) + "\r");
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

void LoadNetCredentials(State& st, Platform& p) {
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

int SaveNetCredentials(State& st, Platform& p) {
  const NetState& n = st.net;
  std::vector<std::string> lines = {"pass " + n.passCode};
  if (!n.serverFilter.empty()) lines.push_back("filter " + n.serverFilter);
  return Trapped(st, p, [&] {
    return p.files.WriteLines(kNetLoginFile, lines, Files::Write::kReplacePrivate);
  });
}

std::string LoginLine(const State& st) {
  std::string line = "user " + std::string(st.tables.stationRecord[0].Get(rec::kCall)) + " pass " +
                     st.net.passCode + " vers KIVOnet" + st.loop.versionCode;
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

std::string MaskedLoginLine(const State& st) {
  return MaskPassCode(LoginLine(st), st.net.passCode);
}

void TerminalKeys(State& st, Platform& p, std::string& key, int channel) {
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
      text = LoginLine(st);
      break;
    default:
      return;
  }
  const bool connect = static_cast<unsigned char>(key[1]) == kAltC;
  WriteChannel(st, p, channel, text + "\r");
  if (channel == kNetChannel && connect) st.net.loginPending = true;
  if (channel == kNetChannel && !connect && static_cast<unsigned char>(key[1]) == kAltV) {
    st.net.loginPending = false;
  }
  key = connect ? kEscape : "";
}

bool NetExtendedKey(State& st, Platform& p, std::string_view key) {
  if (st.settings.telnetPresent == 0) return false;
  std::string k(key);
  TerminalKeys(st, p, k, kNetChannel);
  return k != key;
}

void ReconnectInternet(State& st, Platform& p) {
  std::string key{'\0', static_cast<char>(kAltC)};
  TerminalKeys(st, p, key, kNetChannel);
}

void NetLineRead(State& st, Platform& p, std::string_view line, std::string_view pending) {
  if (!st.net.loginPending) return;
  // The report can sit behind an empty line in what is still pending.
  if (StartsWith(TrimLeftControls(line), kConnectedReport) ||
      AnyLineStartsWith(pending, kConnectedReport)) {
    LoadNetCredentials(st, p);
    SendLogin(st, p);
  } else if (StartsWith(TrimLeftControls(line), kFailedReport)) {
    st.net.loginPending = false;
  }
}

}  // namespace kivo
