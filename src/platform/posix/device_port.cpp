/*
 * Opens a serial device of the host as a raw 8-bit line and wraps it as a back end for the serial
 * driver. OpenDevicePort checks the speed, opens and sets up the descriptor, then hands it to a
 * DevicePort, which adds the modem lines to the shared stream handling.
 */
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/errors.h"
#include "platform/posix/serial_ports.h"
#include "platform/posix/stream_backend.h"

namespace kivo {
namespace {

// B0 stands for "not supported". As a real termios speed it would mean hanging up the line, so the
// caller must refuse it.
speed_t SpeedFor(int baud) {
  switch (baud) {
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B0;
  }
}

class DevicePort : public StreamBackend {
 public:
  // Reads after a hang-up keep failing until the driver opens it again.
  DevicePort(int fd, const std::string& path, ModemIoctl ioctlFn)
      : StreamBackend(fd, path, "hung up", true), ioctl_(std::move(ioctlFn)) {
    // Socket calls such as send() fail on a terminal descriptor.
    stream_.socket = false;
  }

  int SetModemLines(bool dtr, bool rts) override {
    if (!stream_.open()) return 0;  // gone: the driver opens it again
    // Each line lands in one of two masks: DTR on and RTS off gives on = TIOCM_DTR and off =
    // TIOCM_RTS. Other modem bits are left alone.
    int on = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
    int off = (dtr ? 0 : TIOCM_DTR) | (rts ? 0 : TIOCM_RTS);
    bool ok = true;
    if (on != 0) ok = ioctl_(stream_.fd(), TIOCMBIS, &on) == 0;
    // Skipped after a failure, so errno below still belongs to the call that failed.
    if (ok && off != 0) ok = ioctl_(stream_.fd(), TIOCMBIC, &off) == 0;
    // A pseudo-terminal or a USB adapter without modem lines: nothing to switch.
    if (!ok && (errno == ENOTTY || errno == EINVAL)) return 0;
    return ok ? 0 : err::kDeviceIo;
  }

 private:
  ModemIoctl ioctl_;
};

}  // namespace

int OpenDevicePort(const std::string& path, int baud, std::unique_ptr<SerialBackend>& out,
                   std::string& whyNot, ModemIoctl ioctlFn) {
  const speed_t speed = SpeedFor(baud);
  if (speed == B0) {
    whyNot = path + ": unsupported speed " + std::to_string(baud);
    return err::kDeviceUnavailable;
  }
  // O_NONBLOCK keeps the open from waiting for a carrier, O_NOCTTY keeps the line from becoming
  // the controlling terminal, and O_CLOEXEC keeps it out of programs started later.
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    whyNot = "cannot open " + path + ": " + std::strerror(errno);
    return err::kDeviceUnavailable;
  }
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) {
    whyNot = path + " is not a serial device";
    close(fd);
    return err::kDeviceUnavailable;
  }
  cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  // CLOCAL ignores the carrier line, so a three-wire cable works; CREAD turns the receiver on.
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  // With XON/XOFF on, the bytes 17 and 19 would be taken as flow control and lost from binary
  // data.
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // With both at zero a read returns at once with what has arrived.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  cfsetispeed(&tio, speed);
  cfsetospeed(&tio, speed);
  if (tcsetattr(fd, TCSANOW, &tio) != 0) {
    // The reason is taken before close(), which may change errno.
    whyNot = "cannot set up " + path + ": " + std::strerror(errno);
    close(fd);
    return err::kDeviceUnavailable;
  }
  // A caller may pass its own function in place of the system's; ioctl is variadic, so it is
  // wrapped to fit the type.
  if (!ioctlFn) {
    ioctlFn = [](int f, unsigned long request, int* bits) { return ioctl(f, request, bits); };
  }
  // From here the port holds the descriptor; the failures above close it themselves.
  out = std::make_unique<DevicePort>(fd, path, std::move(ioctlFn));
  return err::kNone;
}

}  // namespace kivo
