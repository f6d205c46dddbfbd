#include "platform/posix/gpsd_port.h"

#include <chrono>

#include "platform/errors.h"

namespace kivo {
namespace {

// For the later calls, which are polled from Pump and so may take longer than the first.
constexpr double kDialTimeoutSec = 10;
// The first call may hold start-up this long; a gpsd not up yet is called again later.
constexpr double kFirstCallSec = 2;
// Longer than any NMEA sentence or gpsd report line: a stream without line ends is junk.
constexpr std::size_t kLongestLine = 4096;

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

GpsdPort::GpsdPort(std::string host, std::string port, int fd, Now now, Notice notice,
                   std::uint32_t seed)
    : host_(std::move(host)),
      port_(std::move(port)),
      now_(now ? std::move(now) : Now(SteadySeconds)),
      notice_(std::move(notice)),
      redial_(seed) {
  if (fd >= 0) {
    Connected(fd);
  } else {
    lossToReport_ = true;
    nextCall_ = now_() + redial_.NextPause();
  }
}

void GpsdPort::Connected(int fd) {
  stream_.Reset(fd);
  partial_.clear();
  redial_.Reset();
  if (!stream_.Send(kWatch)) Dropped();
}

void GpsdPort::Dropped() {
  stream_.Close();
  partial_.clear();
  lossToReport_ = true;
  nextCall_ = now_() + redial_.NextPause();
  Tell("gpsd at " + Name() + " went away; calling it again");
}

void GpsdPort::Redial() {
  TcpConnector::Status s;
  if (dialling_) {
    s = connector_.Poll();
  } else {
    if (now_() < nextCall_) return;
    ++calls_;
    dialling_ = true;
    s = connector_.Start(host_, port_, kDialTimeoutSec);
  }
  if (s == TcpConnector::Status::kConnected) {
    dialling_ = false;
    Connected(connector_.TakeSocket());
    if (stream_.open()) Tell("gpsd at " + Name() + " is back");
  } else if (s == TcpConnector::Status::kFailed) {
    dialling_ = false;
    nextCall_ = now_() + redial_.NextPause();
  }
}

// gpsd's own reports are JSON lines; only the sentences go on.
void GpsdPort::TakeLines(std::string& in) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = partial_.find('\n', from);
    if (end == std::string::npos) break;
    std::string_view line(partial_.data() + from, end - from);
    from = end + 1;
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && (line.front() == '$' || line.front() == '!')) {
      in.append(line);
      in += "\r\n";
    }
  }
  // Only the unfinished tail stays: after "$A\r\n$B" the caller has "$A\r\n" and "$B" waits for
  // its line end.
  partial_.erase(0, from);
  if (partial_.size() > kLongestLine) partial_.clear();
}

void GpsdPort::Tell(std::string text) {
  if (notice_) {
    notice_(text);
    return;
  }
  // Keeps the newest eight, so notices that nobody fetches cannot pile up.
  if (notices_.size() >= 8) notices_.pop_front();
  notices_.push_back(std::move(text));
}

std::string GpsdPort::TakeNotice() {
  if (notices_.empty()) return {};
  std::string text = std::move(notices_.front());
  notices_.pop_front();
  return text;
}

int GpsdPort::Pump(std::string& in) {
  if (!stream_.open() || dialling_) Redial();
  if (stream_.open() && !dialling_) {
    if (!stream_.ReadSome(partial_) || !stream_.Flush()) {
      Dropped();
    } else {
      TakeLines(in);
    }
  }
  // The flag is cleared as it is reported, so one loss gives one error code however long the
  // redialling takes.
  if (lossToReport_) {
    lossToReport_ = false;
    return err::kDeviceIo;
  }
  return 0;
}

int OpenGpsdPort(const std::string& host, const std::string& port,
                 std::unique_ptr<SerialBackend>& out, std::string&) {
  int fd = -1;
  std::string why;
  const bool reached = ConnectTcp(host, port, kFirstCallSec, fd, why) == err::kNone;
  // Its news goes to the serial driver, which shows it with the port's name.
  auto gpsd = std::make_unique<GpsdPort>(host, port, reached ? fd : -1);
  if (!reached)
    gpsd->Tell("gpsd at " + host + ":" + port + " does not answer (" + why + "); calling it again");
  out = std::move(gpsd);
  // Succeeds without a connection too; the port then dials by itself.
  return err::kNone;
}

}  // namespace kivo
