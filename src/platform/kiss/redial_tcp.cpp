/*
 * Keeps a TCP line to a TNC alive by calling again after a drop. Pump drives it all: while the
 * stream is closed each Pump starts or polls a call, otherwise it reads and flushes. Pump and
 * Write return 0 even on a drop, which is told through the two callbacks instead.
 */
#include "platform/kiss/redial_tcp.h"

#include <chrono>

namespace kivo::kiss {
namespace {

constexpr double kDialTimeoutSec = 10;
constexpr double kLongestPauseSec = 30;

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Doubles from 1 s and caps the result: 3 failures give 8 s, 5 give 32 and so 30. The loop stops
// at the cap, so a long run of failures cannot overflow the pause.
double RedialPause(int failures) {
  double pause = 1;
  for (int i = 0; i < failures && pause < kLongestPauseSec; ++i) pause *= 2;
  return pause < kLongestPauseSec ? pause : kLongestPauseSec;
}

RedialingTcp::RedialingTcp(std::string host, std::string port, int fd, Now now, Notice notice)
    : host_(std::move(host)),
      port_(std::move(port)),
      now_(now ? std::move(now) : Now(SteadySeconds)),
      notice_(std::move(notice)) {
  stream_.Reset(fd);
}

void RedialingTcp::Dropped() {
  stream_.Close();
  failures_ = 0;
  nextCall_ = now_() + RedialPause(0);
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
  // Start and Poll results share these branches; any other status leaves dialling_ set for the
  // next Pump to poll.
  if (s == TcpConnector::Status::kConnected) {
    dialling_ = false;
    failures_ = 0;
    stream_.Reset(connector_.TakeSocket());
    if (notice_) notice_("the KISS TNC at " + Name() + " is back");
  } else if (s == TcpConnector::Status::kFailed) {
    dialling_ = false;
    ++failures_;
    nextCall_ = now_() + RedialPause(failures_);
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
