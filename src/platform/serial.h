#pragma once

#include <string>
#include <string_view>

#include <vector>
#include "platform/errors.h"

namespace kivo {

// What happened to a port that the operator should see: it went away, it
// opened again, input was lost.
struct PortNews {
  int channel = 0;
  std::string text;       // "COM1 /dev/ttyUSB0: hung up (input/output error); ..."
  bool reopened = false;  // the port is open again: a TNC wants its set-up again
};

// Put in a channel's input by a back end that tells a lost connection in
// the stream itself (a modem's "NO CARRIER"): the line it cut is no line.
inline constexpr char kLineCancel = '\x18';  // ASCII CAN

// The station's serial channels (1 = TNC, 2 = internet link or second port).
// A port name is "COM1:".."COM4:"; SYSTEM/PORTS.SYS in the home says what
// each one is on this computer (a device, TCP, the demo TNC, a replay...).
class Serial {
 public:
  static constexpr int kBufferSize = 4096;  // what one Read takes at most by default
  // Input waiting to be read is kept up to this; past it the port is not read
  // (the kernel keeps it) until the station catches up: a fifth of a second
  // at 500 000 lines a second, so a burst between two passes waits whole.
  static constexpr int kInputKeep = 8 * 1024 * 1024;

  virtual ~Serial() = default;
  // Opens channel 1 or 2 on a port at a speed, 8N1; 0 or a failure code.
  // A port that will not open, or goes away later, is tried again in the
  // background until it is closed.
  virtual int Open(int channel, std::string_view portName, int baud) = 0;
  // Closes the channel; harmless when it is not open.
  virtual void Close(int channel) = 0;
  virtual bool IsOpen(int channel) const = 0;
  // Characters received and waiting to be read.
  virtual int Waiting(int channel) = 0;
  // Takes up to maxChars waiting characters (never blocks).
  virtual std::string Read(int channel, int maxChars = kBufferSize) = 0;
  // Sends bytes as they are; 0 or a failure code.
  virtual int Write(int channel, std::string_view bytes) = 0;
  // Sets the modem-control lines (the shared GPS/TNC cable switch); 0 or a code.
  virtual int SetModemLines(int channel, bool dtr, bool rts) = 0;
  // The failure code the channel raised since the last call (69 after an overflow), else 0.
  virtual int TakeError(int channel) = 0;
  // Why the last Open failed, naming the device or address and the system's
  // reason; empty when the driver cannot tell.
  virtual std::string WhyNotOpen() const = 0;
  // True when a channel's input waits at its source until it is read (a
  // recording played back): it can be read as slowly as the station likes,
  // and nothing of it need ever be skipped.
  virtual bool InputWaits(int channel) const = 0;
  // True once after Read handed over the last byte a connection gave before
  // it closed: what follows came on a new connection, and a line begun
  // before it was cut.
  virtual bool TakeCut(int channel) = 0;
  // The station is set up and reads the channel from now on: a recording
  // starts playing.
  virtual void Begin(int channel) = 0;
  // A loss the station found in a channel's input, said where the ports'
  // own notices are (the log, and news for the screen).
  virtual void Report(int channel, std::string text) = 0;
  // The oldest news of the ports not yet taken; false when there is none.
  virtual bool TakeNews(PortNews& news) = 0;
  // True when the channel's port sends a packet whole with the path the
  // station gives (a KISS TNC); a text-mode TNC sets its own and
  // digipeats by itself.
  virtual bool TakesFrames(int channel) const {
    (void)channel;
    return false;
  }
  // Sends one packet given in monitor form, "SRC>DST,PATH*,PATH:payload":
  // the path elements up to the "*" go out as already repeated. 0, or 26
  // (device unavailable) where the port takes no frames.
  virtual int SendFrame(int channel, std::string_view monitorLine) {
    (void)channel;
    (void)monitorLine;
    return err::kDeviceUnavailable;
  }
  // The descriptors input arrives on, for a front end that sleeps until
  // something comes in; ports without one (the demo TNC, a replay) add none.
  virtual void InputDescriptors(std::vector<int>& fds) const = 0;
};

}  // namespace kivo
