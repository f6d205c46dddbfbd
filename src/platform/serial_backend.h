#pragma once

#include <string>
#include <string_view>

namespace kivo {

// What one port-map entry is (a device, TCP, the demo TNC, a replay, a KISS
// TNC...). The serial driver polls it and keeps the 4096-character buffer.
class SerialBackend {
 public:
  virtual ~SerialBackend() = default;
  // Appends whatever has arrived to `in`, without blocking; 0 or a failure code.
  virtual int Pump(std::string& in) = 0;
  // Sends bytes as the station wrote them; 0 or a failure code.
  virtual int Write(std::string_view bytes) = 0;
  // Modem-control lines; back ends without them ignore the call.
  virtual int SetModemLines(bool /*dtr*/, bool /*rts*/) { return 0; }
};

}  // namespace kivo
