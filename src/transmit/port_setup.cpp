#include <cstdlib>

#include "core/error_trap.h"
#include "core/prompt.h"
#include "gfx/screen.h"
#include "platform/port_map.h"
#include "text/text.h"
#include "transmit/tnc.h"

namespace kivo {

int UartMcrFor(std::string_view portName) {
  if (portName == "COM1:") return 1020;
  if (portName == "COM2:") return 764;
  if (portName == "COM3:") return 1004;
  if (portName == "COM4:") return 748;
  return 0;
}

namespace {

constexpr int kPortFailureColour = 15;  // the trap's bright white

// "COM1: cannot open /dev/ttyUSB9: No such file or directory" reads on screen as
// "COM1 /dev/ttyUSB9: no such file or directory"; "COM1: KISS TNC: cannot connect
// to H:P (Why)" as "COM1 KISS H:P: why".
std::string ShortReason(std::string why) {
  std::string head;
  if (const size_t colon = why.find(": ");
      why.rfind("COM", 0) == 0 && colon != std::string::npos && colon <= 5) {
    head = why.substr(0, colon) + " ";
    why.erase(0, colon + 2);
  }
  if (why.rfind("KISS TNC: ", 0) == 0) {
    head += "KISS ";
    why.erase(0, 10);
  }
  for (const std::string_view lead : {"cannot open ", "cannot connect to "}) {
    if (why.rfind(lead, 0) == 0) why.erase(0, lead.size());
  }
  const size_t paren = why.rfind(" (");
  if (paren != std::string::npos && !why.empty() && why.back() == ')') {
    why = why.substr(0, paren) + ": " + why.substr(paren + 2, why.size() - paren - 3);
  }
  const size_t colon = why.rfind(": ");
  if (colon != std::string::npos && colon + 2 < why.size()) {
    char& c = why[colon + 2];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return head + why;
}

// Every port, the third and fourth included, is opened by its own name: the
// port map says what it is, so no base-address table needs patching.
void OpenChannel(TransmitParts& st, Platform& p, int channel, const std::string& name,
                 const std::string& baud) {
  const int code = p.serial.Open(channel, name, std::atoi(baud.c_str()));
  if (code == 0) return;
  std::string why = ShortReason(p.serial.WhyNotOpen());
  if (why.empty()) {
    ErrorTrap(st, p, code);
    return;
  }
  // The operator needs the port, the device and the reason, not the name of
  // whichever file the trap last touched.
  std::string port = name;
  if (!port.empty() && port.back() == ':') port.pop_back();
  if (why.rfind(port, 0) != 0) why = port + " " + why;
  p.screen.Locate(1, 1);
  p.screen.Print(why.substr(0, 79), kPortFailureColour);
}

}  // namespace

void PortSetup(TransmitParts& st, Platform& p, bool afterFirstSetup) {
  const double now = p.clock.Seconds();
  st.transmit.statusDue = now + 8;
  st.transmit.positDue = now + 2;
  const Settings& s = st.settings;
  if (s.tncPresent != 0) {
    st.transmit.uartMcr = UartMcrFor(s.tncPortName);
    OpenChannel(st, p, kTncChannel, s.tncPortName, s.tncBaud);
    PortMap map;
    const std::vector<std::string> words =
        map.Load(p.files) == 0 ? map.WordsFor(s.tncPortName) : std::vector<std::string>();
    st.transmit.gpsdPort = !words.empty() && text::UpperText(words[0]) == "GPSD";
    st.transmit.gpsdOpened = now;
    InitTnc(st, p, true);
  }
  // SETUP's TNC choice comes here too: a live internet link is kept.
  if (s.telnetPresent != 0 && !p.serial.IsOpen(kNetChannel)) {
    OpenChannel(st, p, kNetChannel, s.telnetPortName, s.telnetBaud);
  }

  if (afterFirstSetup) {
    const int row = st.screen.textRows - 1;
    p.screen.PrintAt(
        row, 1, "** MAP is defaulted to Lat/Long/Rng given on 1st 3 lines of MAPLIST.USA file **",
        12);
    p.screen.PrintAt(
        row + 1, 1,
        "** Non-US stations should use text editor to center this map on your country **", 12);
    const int top = static_cast<int>(static_cast<float>(row - 1) * st.screen.rowHeight);
    const int bottom = static_cast<int>(static_cast<float>(row + 1) * st.screen.rowHeight) - 1;
    p.screen.Box(0, top, 639, bottom, 12);
  }
}

}  // namespace kivo
