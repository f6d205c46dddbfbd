#include "platform/errors.h"
#include "platform/posix/serial_ports.h"
#include "platform/posix/tcp.h"

namespace kivo {
namespace {

class TcpPort : public SerialBackend {
 public:
  TcpPort(int fd, std::string where) : where_(std::move(where)) { stream_.Reset(fd); }

  int Pump(std::string& in) override {
    if (!stream_.open()) return 0;
    if (!stream_.ReadSome(in) || !stream_.Flush()) {
      HangUp();
      return err::kDeviceIo;  // the far end closed: the driver calls again
    }
    return 0;
  }

  int Write(std::string_view bytes) override {
    if (!stream_.open()) return err::kDeviceIo;
    if (stream_.Send(bytes)) return 0;
    HangUp();
    return err::kDeviceIo;
  }

  bool HungUp() const override { return hungUp_; }
  std::string WhyHungUp() const override { return why_; }
  std::size_t UnsentBytes() const override { return unsent_; }
  int InputFd() const override { return stream_.fd(); }
  int SetModemLines(bool, bool) override { return 0; }  // no modem lines
  std::string TakeNotice() override { return {}; }

 private:
  void HangUp() {
    if (hungUp_) return;
    hungUp_ = true;
    why_ = "TCP " + where_ + ": " +
           (stream_.whyFailed().empty() ? "closed by the far end" : stream_.whyFailed());
    unsent_ = stream_.queued();
    stream_.Close();
  }

  StreamFd stream_;
  std::string where_;
  bool hungUp_ = false;
  std::string why_;
  std::size_t unsent_ = 0;
};

}  // namespace

int OpenTcpPort(const std::string& host, const std::string& port, double timeoutSec,
                std::unique_ptr<SerialBackend>& out, std::string& whyNot) {
  int fd = -1;
  if (const int rc = ConnectTcp(host, port, timeoutSec, fd, whyNot)) return rc;
  out = std::make_unique<TcpPort>(fd, host + ":" + port);
  return err::kNone;
}

}  // namespace kivo
