#pragma once

#include <string>
#include <string_view>

#include "platform/errors.h"

namespace kivo {

// What one port-map entry is (a device, TCP, the demo TNC, a replay, a KISS
// TNC...). The serial driver polls it and keeps the receive buffer.
class SerialBackend {
 public:
  virtual ~SerialBackend() = default;
  // Appends whatever has arrived to `in`, without blocking; 0 or a failure code.
  virtual int Pump(std::string& in) = 0;
  // Sends bytes as the station wrote them; 0 or a failure code.
  virtual int Write(std::string_view bytes) = 0;
  // Modem-control lines; back ends without them ignore the call and return 0.
  virtual int SetModemLines(bool dtr, bool rts) = 0;
  // True once the device or connection has gone for good (unplugged, hung
  // up, closed by the far end): the driver opens the port again. Back ends
  // that call again by themselves (KISS over TCP, gpsd) never say so.
  virtual bool HungUp() const = 0;
  // Why it hung up, e.g. "hung up (input/output error)".
  virtual std::string WhyHungUp() const = 0;
  // Bytes the station wrote that were still waiting to go when it hung up.
  virtual std::size_t UnsentBytes() const = 0;
  // A one-line notice of the back end's own (a KISS TNC called again, back); "" when none.
  virtual std::string TakeNotice() = 0;
  // A back end that sends whole frames (a KISS TNC) says so, and sends one
  // given in monitor form; the others take none (26, device unavailable).
  virtual bool TakesFrames() const { return false; }
  virtual int SendFrame(std::string_view monitorLine) {
    (void)monitorLine;
    return err::kDeviceUnavailable;
  }
  // The descriptor its input arrives on, or -1 when there is none to wait on.
  virtual int InputFd() const = 0;
  // True for input that waits at its source until it is taken (a file);
  // a device or connection loses what nobody reads in time.
  virtual bool InputWaits() const = 0;
  // The station is ready for input: a recording starts its clock (a device
  // or connection has nothing to start: its input comes when it comes).
  virtual void Begin() = 0;
};

}  // namespace kivo
