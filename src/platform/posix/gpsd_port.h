#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/posix/tcp.h"
#include "platform/redial_schedule.h"
#include "platform/serial_backend.h"

namespace kivo {

// A GPS shared through gpsd: asks the daemon for its NMEA stream and passes
// the sentences on as a serial GPS would send them, each ending CR LF. When
// gpsd goes away (or is not there at the open) it calls again with growing
// pauses; the first Pump after a loss reports code 57, once.
class GpsdPort : public SerialBackend {
 public:
  using Now = std::function<double()>;  // seconds, steadily rising
  using Notice = std::function<void(const std::string&)>;

  static constexpr const char* kWatch = "?WATCH={\"enable\":true,\"nmea\":true}\n";

  // fd: the connected socket of the first call, or -1 to call at the first Pump.
  GpsdPort(std::string host, std::string port, int fd, Now now = nullptr, Notice notice = nullptr,
           std::uint32_t seed = NewRedialSeed());

  int Pump(std::string& in) override;
  // A GPS takes nothing from the station; what it writes is dropped.
  int Write(std::string_view) override { return 0; }
  int SetModemLines(bool, bool) override { return 0; }          // no modem lines
  bool HungUp() const override { return false; }                // it calls again by itself
  std::string WhyHungUp() const override { return "hung up"; }  // never asked
  std::size_t UnsentBytes() const override { return 0; }
  int InputFd() const override { return dialling_ ? -1 : stream_.fd(); }
  bool InputWaits() const override { return false; }  // gpsd drops a client that lags
  void Begin() override {}                            // fixes come when the GPS has them
  // Its notices, when it was made without a notice function of its own.
  std::string TakeNotice() override;
  void Tell(std::string text);

  bool connected() const { return stream_.open() && !dialling_; }
  int calls() const { return calls_; }
  // Seconds until the next call while gpsd is away.
  double nextCall() const { return nextCall_; }

 private:
  void Connected(int fd);
  void Dropped();
  void Redial();
  void TakeLines(std::string& in);
  std::string Name() const { return host_ + ":" + port_; }

  std::string host_, port_;
  Now now_;
  Notice notice_;
  StreamFd stream_;
  TcpConnector connector_;
  std::string partial_;
  std::deque<std::string> notices_;  // gpsd's text up to the next line end
  bool dialling_ = false;
  bool lossToReport_ = false;
  RedialSchedule redial_;
  int calls_ = 0;
  double nextCall_ = 0;
};

// GPSD [HOST [PORT]] of the port map; 127.0.0.1 and 2947 when left out.
int OpenGpsdPort(const std::string& host, const std::string& port,
                 std::unique_ptr<SerialBackend>& out, std::string& whyNot);

}  // namespace kivo
