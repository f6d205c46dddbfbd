#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/serial_backend.h"

namespace kivo {

// How the device port reaches the modem-control lines; the standard ioctl
// unless a test listens in.
using ModemIoctl = std::function<int(int fd, unsigned long request, int* bits)>;

// A serial device (termios raw 8N1 at a speed, no flow control, modem-status
// lines ignored). 0 and the back end, or 26 and a reason.
int OpenDevicePort(const std::string& path, int baud, std::unique_ptr<SerialBackend>& out,
                   std::string& whyNot, ModemIoctl ioctlFn = nullptr);

// Raw TCP to a TNC or server; gives up after timeoutSec (24) or on refusal (26).
int OpenTcpPort(const std::string& host, const std::string& port, double timeoutSec,
                std::unique_ptr<SerialBackend>& out, std::string& whyNot);

// NET, the telnet access device: a text terminal server that takes
// "telnet HOST PORT", "connect HOST PORT" or "ATDT HOST:PORT", answers
// "CONNECTED to HOST", relays until the far end closes, then says "DISCONNECTED".
std::unique_ptr<SerialBackend> OpenNetDevice(double connectTimeoutSec = 10);

}  // namespace kivo
