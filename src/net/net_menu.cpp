#include <algorithm>
#include <cctype>
#include <optional>

#include "core/prompt.h"
#include "core/text_value.h"
#include "gfx/screen.h"
#include "net/net_link.h"
#include "platform/key_codes.h"
#include "text/text.h"

namespace kivo {

namespace {

using ascii::kBackspace;
using ascii::kEnter;
using ascii::kEsc;
constexpr double kAnswerTimeoutSec = 30;
constexpr std::size_t kRowWidth = 64;
// Wider than the five digits ValidPassCode takes, so that an overlong code is refused: "123456" is
// held whole and rejected, where room for five would cut it to "12345" and accept it.
constexpr std::size_t kPassCodeRoom = 8;

// Flags are 0 for off and -1 for on: ~0 is -1 and ~-1 is 0. A flag holding 1 would become -2 and
// never reach 0.
void Toggle(int& flag) {
  flag = ~flag;
}

// A text answer on the prompt row; the typed text with its case kept.
std::string AskText(NetParts& st, Platform& p, std::string_view question) {
  std::string prompt(question), answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  return prompt;
}

void StoreRow(NetParts& st, int row, std::string text) {
  st.settings.savedPaths[static_cast<std::size_t>(row)] = text.substr(0, kRowWidth);
}

// Reads a secret on the prompt row: every character shows as "*". Enter
// ends, Backspace edits, Escape or 30 idle seconds give up with nothing.
std::string AskSecret(NetParts& st, Platform& p, std::string_view question) {
  const int row = std::max(1, st.screen.textRows - 2);
  const int colour = st.settings.foreColour;
  const std::string head = " " + std::string(question) + "? ";
  p.screen.PrintAt(row, 1, std::string(gfx::kColumns, ' '), colour);
  p.screen.PrintAt(row, 1, head, colour);
  const int col = static_cast<int>(std::min<std::size_t>(head.size(), 60)) + 1;
  p.display.Present(p.screen);
  std::string typed;
  double idleSince = p.clock.Seconds();
  bool given = false;
  while (!p.host.ShouldStop()) {
    if (std::abs(p.clock.Seconds() - idleSince) > kAnswerTimeoutSec) break;
    const std::optional<Key> k = p.keyboard.Poll();
    if (!k) {
      PromptWaitStep(st);
      continue;
    }
    idleSince = p.clock.Seconds();
    if (k->ascii == kEnter) {
      given = true;
      break;
    }
    if (k->ascii == kEsc) break;
    if (k->ascii == kBackspace) {
      if (!typed.empty()) typed.pop_back();
    } else if (k->ascii >= 32 && k->ascii < 127 && typed.size() < kPassCodeRoom) {
      typed += static_cast<char>(k->ascii);
    }
    p.screen.PrintAt(row, col, std::string(kPassCodeRoom + 1, ' '), colour);
    p.screen.PrintAt(row, col, std::string(typed.size(), '*'), colour);
    p.display.Present(p.screen);
  }
  p.screen.PrintAt(row, 1, std::string(gfx::kColumns, ' '), colour);
  return given ? typed : std::string();
}

void LoginMenu(NetParts& st, Platform& p) {
  LoadNetCredentials(st, p);
  NetState& n = st.net;
  const std::string key = PromptKey(st, p, "KIVOnet LOGIN:  Passcode,  Filter");
  if (key == "P") {
    const std::string code = AskSecret(st, p, "Enter your PASSCODE (digits, -1 receive only)");
    if (code.empty()) return;
    if (!ValidPassCode(code)) {
      ShowBottomLine(st, p, " PASSCODE not changed: it is up to five digits, or -1", 12);
      AlertSound(st, p, 1);
      return;
    }
    n.passCode = code;
  } else if (key == "F") {
    const std::string typed =
        AskText(st, p,
                "Enter server FILTER (now " + (n.serverFilter.empty() ? "none" : n.serverFilter) +
                    ", - for none)");
    const std::string filter = CleanFilter(typed);
    if (filter.empty()) return;
    n.serverFilter = filter == "-" ? "" : filter;
  } else {
    return;
  }
  SaveNetCredentials(st, p);
}

// Server mode asks first: its transmitter must not share the receiver's channel.
void ServeChoice(NetParts& st, Platform& p) {
  Settings& s = st.settings;
  if (s.serverMode == -1) {
    s.serverMode = 0;
    return;
  }
  gfx::Screen& screen = p.screen;
  const int colour = s.foreColour;
  screen.Clear();
  st.screen.currentPage = "OTHR";
  screen.Locate(12, 30);
  screen.Print("Are you Absolutley Certain that your TNC Transmitter is on a DIFFERENT\n", colour);
  screen.Print("FREQUENCY than your TNC receiver (y/n)", colour);
  p.display.Present(screen);
  std::optional<Key> k;
  const double start = p.clock.Seconds();
  while (!k && !p.host.ShouldStop() && std::abs(p.clock.Seconds() - start) <= kAnswerTimeoutSec) {
    k = p.keyboard.Poll();
    if (!k) PromptWaitStep(st);
  }
  if (!k || std::toupper(k->ascii) != 'Y') return;
  s.serverMode = -1;
  screen.Print("\n\n\nUse CONTROLS-XMT to toggle your SERVER XMTR on and off.", colour);
  p.display.Present(screen);
}

}  // namespace

void NetMenu(NetParts& st, Platform& p) {
  Settings& s = st.settings;
  const std::string key =
      PromptKey(st, p, "KIVOnet: CNCTcmd, Dialcmd, Feed, Ignore, Logon, Pass>, SERVE, Trans_prd");
  if (key == "F") {
    Toggle(s.netFeed);
  } else if (key == "I") {
    Toggle(s.netIgnore);
  } else if (key == "T") {
    std::string prompt = "Enter transmit period for your KIVOnet SERVER in secs (" +
                         NumberText(s.serverPeriod) + ") ";
    std::string answer;
    float value = s.serverPeriod;
    PromptText(st, p, prompt, answer, value);
    if (!answer.empty()) s.serverPeriod = std::max(value, 15.0F);
  } else if (key == "D") {
    StoreRow(st, 1, text::UpperText(AskText(st, p, "Enter modem Dial Command")));
  } else if (key == "L") {
    StoreRow(st, 2, AskText(st, p, "Enter LOGGON string"));
  } else if (key == "C") {
    StoreRow(st, 3, text::UpperText(AskText(st, p, "Enter CONNECT string")));
  } else if (key == "S") {
    ServeChoice(st, p);
  } else if (key == "P") {
    LoginMenu(st, p);
  }
}

}  // namespace kivo
