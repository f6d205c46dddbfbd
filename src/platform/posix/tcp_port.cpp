#include "platform/errors.h"
#include "platform/posix/serial_ports.h"
#include "platform/posix/stream_backend.h"
#include "platform/posix/tcp.h"

namespace kivo {
namespace {

class TcpPort : public StreamBackend {
 public:
  // A closed connection reads as quiet: the driver calls again.
  TcpPort(int fd, const std::string& where)
      : StreamBackend(fd, "TCP " + where, "closed by the far end", false) {}

  int SetModemLines(bool, bool) override { return 0; }  // no modem lines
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
