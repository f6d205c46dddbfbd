#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/serial_driver.h"

namespace kivo {

// The serial driver with both channels wired to memory, whatever port the
// station opens: a test feeds what the TNC or server "says" and reads what
// the station sent. Bytes fed before the port is opened wait for it.
class MemorySerial : public SerialDriver {
 public:
  MemorySerial();

  // Queues bytes as if they arrived on a channel (1 or 2).
  void Feed(int channel, std::string_view bytes);
  // Everything the station wrote to a channel since the start (or the last ClearSent).
  const std::string& Sent(int channel) const;
  void ClearSent(int channel);
  // The modem-control lines the station set last.
  bool dtr(int channel) const;
  bool rts(int channel) const;
  // The port name and speed the station opened the channel with.
  const std::string& portName(int channel) const;
  int baud(int channel) const;
  // Makes a channel's next opens fail with a code (0 mends it), as an absent device would.
  void FailOpen(int channel, int code) { Line(channel).openFailure = code; }
  // The channel's device goes away as an unplugged adaptor would: the next
  // read finds it hung up, and what the station writes until then is not sent.
  void HangUp(int channel) { Line(channel).hungUp = true; }

  struct LineState {
    std::string pending;
    std::string sent;
    bool dtr = false;
    bool rts = false;
    std::string portName;
    int baud = 0;
    int openFailure = 0;
    bool hungUp = false;
  };

 private:
  LineState& Line(int channel);
  const LineState& Line(int channel) const;

  std::array<std::shared_ptr<LineState>, 3> lines_;  // [0] catches bad channel numbers
};

}  // namespace kivo
