#include <algorithm>
#include <cmath>
#include <optional>

#include "core/error_trap.h"
#include "core/prompt.h"
#include "core/text_value.h"
#include "gfx/screen.h"
#include "net/net_link.h"
#include "platform/key_codes.h"
#include "transmit/tnc.h"

namespace kivo {

namespace {

using ascii::kBackspace;
using ascii::kEnter;
using ascii::kEsc;
using scan::kF8;
constexpr uint8_t kAltX = scan::Alt('X');
constexpr uint8_t kAltV = scan::Alt('V');
constexpr int kWipeMark = 22;
constexpr int kChunksPerTurn = 16;  // a flooding channel still lets the keys through
constexpr double kPresentSpacingSec = 0.1;
// Characters past this length are dropped until the next CR or LF, so a stream without line ends
// cannot grow the buffer forever.
constexpr std::size_t kLineKeep = 256;

bool Extended(const std::string& key, int scan) {
  // An extended key is a zero byte and a scan code. The cast matters for codes above 127, which a
  // signed char would turn negative.
  return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == scan;
}

double Elapsed(double now, double since) {
  // The absolute value lets waits end even when the clock jumps back, as a seconds-of-the-day
  // clock does at midnight.
  return std::fabs(now - since);
}

// Shows the screen now and then while a modal loop runs.
class Presenter {
 public:
  explicit Presenter(Platform& p) : p_(p) {}
  void Tick() {
    const double now = p_.clock.Seconds();
    if (Elapsed(now, last_) >= kPresentSpacingSec) {
      p_.display.Present(p_.screen);
      last_ = now;
    }
  }

 private:
  Platform& p_;
  // Starting below zero makes the first Tick present at once.
  double last_ = -1;
};

std::string KeyFromKeyboard(Platform& p) {
  const std::optional<Key> k = p.keyboard.Poll();
  return k ? KeyText(*k) : std::string();
}

void WriteRaw(NetParts& st, Platform& p, int channel, std::string_view text) {
  if (channel == kTncChannel) {
    WriteTnc(st, p, text);
    return;
  }
  if (st.settings.telnetPresent == 0) return;
  const int code = p.serial.Write(channel, text);
  if (code != 0) ErrorTrap(st, p, code);
}

// Received text goes whole lines at a time to the link's connect watch.
void WatchReceived(NetParts& st, Platform& p, int channel, std::string_view text) {
  if (channel != kNetChannel) return;
  std::string& line = st.net.terminalLine;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      if (!line.empty()) NetLineRead(st, p, line);
      line.clear();
    } else if (line.size() < kLineKeep) {
      line += c;
    }
  }
}

std::string TakeWaiting(NetParts& st, Platform& p, int channel) {
  std::string got = p.serial.Read(channel);
  if (const int code = p.serial.TakeError(channel)) ErrorTrap(st, p, code);
  return got;
}

// Received text as a terminal shows it: backspace steps left, the rest is
// drawn as it comes (a pass code echoed back stays hidden).
void ShowReceived(NetParts& st, Platform& p, std::string_view text, int colour) {
  const std::string shown = MaskPassCode(text, st.net.passCode);
  gfx::Screen& screen = p.screen;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= shown.size(); ++i) {
    if (i < shown.size() && shown[i] != kBackspace) continue;
    screen.Print(std::string_view(shown).substr(from, i - from), colour);
    if (i < shown.size()) screen.Locate(screen.cursorRow(), std::max(1, screen.cursorCol() - 1));
    from = i + 1;
  }
}

void TncCommand(NetParts& st, Platform& p, std::string_view command) {
  WriteTnc(st, p, command);
  TncPause(st, p, 0.05);
}

void EnterTnc(NetParts& st, Platform& p, std::string_view line, int colour) {
  WriteTnc(st, p, "\x03");
  TncPause(st, p, 0.1);
  p.screen.Print(line, colour);
  for (const char* c : {"FLOW on", "BK off", "Echo ON"}) TncCommand(st, p, c);
  if (line.substr(0, 8) == "*** CONN") {
    TncPause(st, p, 0.2);
    TncCommand(st, p, "K");
  }
  ShowBottomLine(st, p, "[ ***  On TNC COMM port.   Hit ESC to return to KIVO *** ]", 7);
}

void LeaveTnc(NetParts& st, Platform& p) {
  WriteTnc(st, p, "\x03");
  TncPause(st, p, 0.1);
  for (const char* c : {"Echo OFF", "FLOW off", "MCON off", "D", "CONV"}) TncCommand(st, p, c);
}

void NetHelpRows(NetParts& st, Platform& p, int colour) {
  const int rows = st.screen.textRows;
  p.screen.PrintAt(rows - 7, 1,
                   " Open the TELNET link to your KIVOnet server with dumb-terminal commands.",
                   colour);
  p.screen.PrintAt(rows - 5, 1,
                   " For modems, type ATDT####### phone number of your TEXT-ONLY TELNET provider.",
                   colour);
  p.screen.PrintAt(rows - 3, 1,
                   " Use alt-S-NET-DIAL, LOGGON and CONNECT commands to store these strings for",
                   colour);
  p.screen.PrintAt(rows - 2, 1, " easy single key re-use.", colour);
  p.screen.PrintAt(rows, 1,
                   " OPS-COM-INTERNET Dumb Terminal Screen.  Hit ESC key to return to KIVOnet.",
                   colour);
}

}  // namespace

void CommTerminal(NetParts& st, Platform& p, char command, int channel, std::string_view line) {
  Settings& s = st.settings;
  if (channel == kNetChannel) {
    st.tables.fastAddStart = p.clock.Seconds();
    st.tables.fastAddSet = true;
  }
  st.error.traceText = "TNCcomms" + NumberText(channel);
  if (s.tncPresent == 0 && s.telnetPresent == 0) return;
  const bool tnc = s.tncPresent != 0;
  if (command == 'G' && tnc) {
    HspSwitch(st, p, true);
  } else if (tnc) {
    HspSwitch(st, p, false);
  }

  while (p.serial.IsOpen(channel) && p.serial.Waiting(channel) > 0) {
    const std::string dropped = TakeWaiting(st, p, channel);
    if (dropped.empty()) break;
    WatchReceived(st, p, channel, dropped);
  }
  st.screen.textScreen = false;
  st.net.terminalLine.clear();

  const bool colours = st.screen.screenMode >= 8;
  const int colour = colours ? 15 : s.foreColour;
  if (colours) p.screen.SetTextBackground(1);
  if (channel == kNetChannel) {
    NetHelpRows(st, p, colour);
  } else {
    EnterTnc(st, p, line, colour);
  }
  p.screen.Locate(1, 1);

  const double limit = 120 + 120.0 * st.transmit.bandFactor;
  double deadline = p.clock.Seconds() + limit;
  Presenter presenter(p);
  bool afterBackspace = false;
  std::string key;
  while (key != std::string(1, kEsc) && !p.host.ShouldStop()) {
    for (int turn = 0;
         turn < kChunksPerTurn && p.serial.IsOpen(channel) && p.serial.Waiting(channel) > 0;
         ++turn) {
      const std::string chunk = TakeWaiting(st, p, channel);
      if (!(afterBackspace && chunk == "\\")) ShowReceived(st, p, chunk, colour);
      afterBackspace = false;
      WatchReceived(st, p, channel, chunk);
    }
    key = KeyFromKeyboard(p);
    const bool typed = !key.empty();
    if (Extended(key, kAltV) && channel == kNetChannel) {
      LoadNetCredentials(st, p);
      p.screen.Print(MaskedLoginLine(st) + "\r\n", colour);
    }
    TerminalKeys(st, p, key, channel);
    const double now = p.clock.Seconds();
    if (!typed) {
      if (now > deadline) key = std::string(1, kEsc);
      presenter.Tick();
      p.host.Yield();
      continue;
    }
    deadline = now + limit;
    if (Extended(key, kAltX)) key = std::string(1, kEsc);
    if (!key.empty() && key != std::string(1, kEsc)) {
      WriteRaw(st, p, channel, key);
      if (Extended(key, kF8) && tnc) HspSwitch(st, p, !st.transmit.hspToGps);
      if (key == std::string(1, kBackspace)) {
        gfx::Screen& screen = p.screen;
        const int col = std::max(1, screen.cursorCol() - 1);
        screen.PrintAt(screen.cursorRow(), col, std::string(1, static_cast<char>(kWipeMark)),
                       colour);
        screen.Locate(screen.cursorRow(), col);
        afterBackspace = true;
      }
    }
    presenter.Tick();
    p.host.Yield();
  }

  if (colours) p.screen.SetTextBackground(s.backColour);
  if (channel == kTncChannel) LeaveTnc(st, p);
  if (command == 'G' && tnc) HspSwitch(st, p, false);
  p.display.Present(p.screen);
}

void NetTalk(NetParts& st, Platform& p) {
  st.screen.textScreen = false;
  const int last = std::max(1, st.screen.textRows);
  const int colour = st.settings.foreColour;
  gfx::Screen& screen = p.screen;
  screen.PrintAt(last, 41, "[ ***  Hit ESC to return to KIVO *** ]", colour);
  screen.Locate(std::max(1, last - 1), 1);
  Presenter presenter(p);
  int inputCol = 1;
  const bool open = st.settings.telnetPresent != 0 && p.serial.IsOpen(kNetChannel);
  while (!p.host.ShouldStop()) {
    for (int turn = 0; turn < kChunksPerTurn && open && p.serial.Waiting(kNetChannel) > 0; ++turn) {
      const std::string chunk = TakeWaiting(st, p, kNetChannel);
      ShowReceived(st, p, chunk, colour);
      WatchReceived(st, p, kNetChannel, chunk);
    }
    const std::string key = KeyFromKeyboard(p);
    if (key == std::string(1, kEsc)) break;
    if (!key.empty()) {
      const int row = screen.cursorRow(), col = screen.cursorCol();
      if (inputCol == 1) ShowBottomLine(st, p, "", 0);
      if (key.size() == 1 && key[0] != kEnter) {
        screen.PrintAt(last, std::min(inputCol, gfx::kColumns), key, colour);
        ++inputCol;
      }
      screen.Locate(row, col);
      WriteRaw(st, p, kNetChannel, key);
      if (key[0] == kEnter) {
        WriteRaw(st, p, kNetChannel, "\n");
        inputCol = 1;
        screen.Locate(std::max(1, last - 1), 1);
      }
    }
    presenter.Tick();
    p.host.Yield();
  }
  screen.Clear();
  screen.PrintAt(1, 1, "Enter next KIVO command...", colour);
  p.display.Present(screen);
}

}  // namespace kivo
