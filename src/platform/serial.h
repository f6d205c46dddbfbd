#pragma once

#include <string>
#include <string_view>

namespace kivo {

// The station's serial channels (1 = TNC, 2 = internet link or second port).
// A port name is "COM1:".."COM4:"; SYSTEM/PORTS.SYS in the home says what
// each one is on this computer (a device, TCP, the demo TNC, a replay...).
class Serial {
 public:
  static constexpr int kBufferSize = 4096;  // input beyond this is lost (code 69)

  virtual ~Serial() = default;
  // Opens channel 1 or 2 on a port at a speed, 8N1; 0 or a failure code.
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
  virtual std::string WhyNotOpen() const { return {}; }
};

}  // namespace kivo
