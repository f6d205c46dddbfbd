#include "platform/errors.h"
#include "platform/posix/serial_ports.h"
#include "platform/posix/tcp.h"

namespace kivo {
namespace {

class TcpPort : public SerialBackend {
 public:
  explicit TcpPort(int fd) { stream_.Reset(fd); }

  int Pump(std::string& in) override {
    if (!stream_.open()) return 0;
    if (!stream_.ReadSome(in) || !stream_.Flush()) {
      stream_.Close();
      return err::kDeviceIo;  // the far end closed: reported once
    }
    return 0;
  }

  int Write(std::string_view bytes) override {
    if (!stream_.open()) return err::kDeviceIo;
    return stream_.Send(bytes) ? 0 : err::kDeviceIo;
  }

 private:
  StreamFd stream_;
};

}  // namespace

int OpenTcpPort(const std::string& host, const std::string& port, double timeoutSec,
                std::unique_ptr<SerialBackend>& out, std::string& whyNot) {
  int fd = -1;
  if (const int rc = ConnectTcp(host, port, timeoutSec, fd, whyNot)) return rc;
  out = std::make_unique<TcpPort>(fd);
  return err::kNone;
}

}  // namespace kivo
