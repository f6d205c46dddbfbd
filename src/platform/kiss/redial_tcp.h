#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/posix/tcp.h"
#include "platform/redial_schedule.h"
#include "platform/serial_backend.h"

namespace kivo::kiss {

// A TCP line to a TNC that calls the TNC again, with growing pauses, when it
// goes away; the station keeps running meanwhile and what it sends while
// the line is down is lost, as on a radio that is off.
class RedialingTcp : public SerialBackend {
 public:
  using Now = std::function<double()>;  // seconds, steadily rising
  using Notice = std::function<void(const std::string&)>;

  // fd: the connected socket of the first call.
  RedialingTcp(std::string host, std::string port, int fd, Now now = nullptr,
               Notice notice = nullptr, std::uint32_t seed = NewRedialSeed());

  // Called whenever the line is cut, so a frame half received is forgotten.
  void SetOnDrop(std::function<void()> onDrop) { onDrop_ = std::move(onDrop); }

  int Pump(std::string& in) override;
  int Write(std::string_view bytes) override;

  int SetModemLines(bool, bool) override { return 0; }          // no modem lines
  bool HungUp() const override { return false; }                // it calls again by itself
  std::string WhyHungUp() const override { return "hung up"; }  // never asked
  std::size_t UnsentBytes() const override { return 0; }
  std::string TakeNotice() override { return {}; }  // its news goes to the notice function
  int InputFd() const override { return stream_.fd(); }
  bool InputWaits() const override { return false; }  // a TNC's frames are lost unread
  void Begin() override {}                            // frames come when the TNC hears them

  bool connected() const { return stream_.open(); }
  int calls() const { return calls_; }

 private:
  void Dropped();
  void Redial();
  std::string Name() const { return host_ + ":" + port_; }

  std::string host_, port_;
  Now now_;
  Notice notice_;
  std::function<void()> onDrop_;
  StreamFd stream_;
  TcpConnector connector_;
  bool dialling_ = false;
  RedialSchedule redial_;
  int calls_ = 0;
  double nextCall_ = 0;
};

}  // namespace kivo::kiss
