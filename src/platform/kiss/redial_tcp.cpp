#include "platform/kiss/redial_tcp.h"

#include <chrono>

namespace kivo::kiss {
namespace {

constexpr double kDialTimeoutSec = 10;

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RedialingTcp::RedialingTcp(std::string host, std::string port, int fd, Now now, Notice notice,
                           std::uint32_t seed)
    : host_(std::move(host)),
      port_(std::move(port)),
      now_(now ? std::move(now) : Now(SteadySeconds)),
      notice_(std::move(notice)),
      redial_(seed) {
  stream_.Reset(fd);
}

void RedialingTcp::Dropped() {
  stream_.Close();
  redial_.Reset();
  nextCall_ = now_() + redial_.NextPause();
  if (notice_) notice_("the KISS TNC at " + Name() + " went away; calling it again");
  if (onDrop_) onDrop_();
}

void RedialingTcp::Redial() {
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
    redial_.Reset();
    stream_.Reset(connector_.TakeSocket());
    if (notice_) notice_("the KISS TNC at " + Name() + " is back");
  } else if (s == TcpConnector::Status::kFailed) {
    dialling_ = false;
    nextCall_ = now_() + redial_.NextPause();
  }
}

int RedialingTcp::Pump(std::string& in) {
  if (!stream_.open()) {
    Redial();
    if (!stream_.open()) return 0;
  }
  if (!stream_.ReadSome(in) || !stream_.Flush()) Dropped();
  return 0;
}

int RedialingTcp::Write(std::string_view bytes) {
  if (stream_.open() && !stream_.Send(bytes)) Dropped();
  return 0;
}

}  // namespace kivo::kiss
