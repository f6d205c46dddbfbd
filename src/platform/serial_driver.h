#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/serial.h"
#include "platform/serial_backend.h"

namespace kivo {

// Opens what a port name stands for. 0 and the back end, or a failure code
// and a one-line reason.
using PortOpener = std::function<int(int channel, std::string_view portName, int baud,
                                     std::unique_ptr<SerialBackend>& out, std::string& whyNot)>;

// The serial driver: channels 1 and 2, each a back end plus the receive
// buffer of 4096 characters. Characters that arrive while the buffer is full
// are lost and the channel reports code 69 once.
class SerialDriver : public Serial {
 public:
  explicit SerialDriver(PortOpener opener);

  int Open(int channel, std::string_view portName, int baud) override;
  void Close(int channel) override;
  bool IsOpen(int channel) const override;
  int Waiting(int channel) override;
  std::string Read(int channel, int maxChars = kBufferSize) override;
  int Write(int channel, std::string_view bytes) override;
  int SetModemLines(int channel, bool dtr, bool rts) override;
  int TakeError(int channel) override;

  void SetOpener(PortOpener opener) { opener_ = std::move(opener); }
  // The reason the last Open failed, for the operator.
  const std::string& lastWhyNot() const { return lastWhyNot_; }
  std::string WhyNotOpen() const override { return lastWhyNot_; }
  // Where one-line notices go (a failed open, a device that went away); default stderr.
  void SetNotice(std::function<void(const std::string&)> notice) { notice_ = std::move(notice); }
  // The back end of an open channel, for tests; null when closed.
  SerialBackend* backend(int channel);

 private:
  struct Channel {
    std::unique_ptr<SerialBackend> backend;
    std::string name;
    std::string buffer;
    int error = 0;
    bool reportedFailure = false;
  };
  Channel* At(int channel);
  void Pump(Channel& ch);

  PortOpener opener_;
  std::array<Channel, 2> channels_;
  std::string lastWhyNot_;
  std::function<void(const std::string&)> notice_;
};

}  // namespace kivo
