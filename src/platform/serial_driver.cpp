#include "platform/serial_driver.h"

#include <chrono>
#include <cstdio>

#include "platform/errors.h"

namespace kivo {
namespace {

constexpr std::size_t kNewsKept = 16;

std::string Bytes(long long n) {
  return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

}  // namespace

SerialDriver::SerialDriver(PortOpener opener, const Clock* clock)
    : opener_(std::move(opener)), clock_(clock) {
  notice_ = [](const std::string& text) { std::fprintf(stderr, "kivo: %s\n", text.c_str()); };
}

void SerialDriver::Channel::Consume(std::size_t n) {
  head += n;
  if (head == buffer.size()) {
    // All read: a buffer a burst made large is given back.
    if (buffer.capacity() > kShrinkAbove) {
      std::string().swap(buffer);
    } else {
      buffer.clear();
    }
    head = 0;
  } else if (head >= kShrinkAbove / 4 && head >= buffer.size() / 2) {
    // Read from the front without moving the rest on every read.
    buffer.erase(0, head);
    head = 0;
  }
}

// Channels count from 1, so channel 1 is element 0. A number outside the array gives null, which
// callers must test for.
SerialDriver::Channel* SerialDriver::At(int channel) {
  if (channel < 1 || channel > static_cast<int>(channels_.size())) return nullptr;
  return &channels_[static_cast<size_t>(channel - 1)];
}

const SerialDriver::Channel* SerialDriver::At(int channel) const {
  if (channel < 1 || channel > static_cast<int>(channels_.size())) return nullptr;
  return &channels_[static_cast<size_t>(channel - 1)];
}

// Seconds from no particular start. nextTry is a reading of this clock, so the two compare
// properly only while the same clock stays in use.
double SerialDriver::Now() const {
  if (clock_) return clock_->Elapsed();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// "COM1:" becomes "COM1", so that a message can go on with its own punctuation.
std::string SerialDriver::PortLabel(const Channel& ch) const {
  std::string port = ch.name;
  while (!port.empty() && port.back() == ':') port.pop_back();
  return port;
}

void SerialDriver::Tell(int channel, std::string text, bool reopened) {
  if (notice_) notice_(text);
  // The oldest news makes way, so a station that takes none cannot make the queue grow without
  // end.
  if (news_.size() >= kNewsKept) news_.pop_front();
  news_.push_back(PortNews{channel, std::move(text), reopened});
}

int SerialDriver::Open(int channel, std::string_view portName, int baud) {
  Channel* ch = At(channel);
  if (!ch) return err::kBadFileNumber;
  Close(channel);
  lastWhyNot_.clear();
  if (!opener_) {
    lastWhyNot_ = "no serial ports on this computer";
    return err::kDeviceUnavailable;
  }
  ch->name = std::string(portName);
  ch->baud = baud;
  ch->redial = RedialSchedule(seed_ + static_cast<std::uint32_t>(channel));
  ch->wanted = true;
  std::unique_ptr<SerialBackend> backend;
  std::string why;
  const int rc = opener_(channel, portName, baud, backend, why);
  if (rc != 0 || !backend) {
    lastWhyNot_ = why.empty() ? std::string(portName) + " cannot be opened" : why;
    if (notice_) notice_(lastWhyNot_);
    ch->whyDown = lastWhyNot_;
    ch->nextTry = Now() + ch->redial.NextPause();
    return rc != 0 ? rc : err::kDeviceUnavailable;
  }
  ch->backend = std::move(backend);
  if (begun_[static_cast<std::size_t>(channel - 1)]) ch->backend->Begin();
  return err::kNone;
}

void SerialDriver::Close(int channel) {
  // A fresh Channel destroys the back end, empties the buffer and clears wanted, which is what
  // ends the background tries. News already queued stays.
  if (Channel* ch = At(channel)) *ch = Channel{};
}

bool SerialDriver::IsOpen(int channel) const {
  const Channel* ch = At(channel);
  return ch && ch->backend != nullptr;
}

SerialBackend* SerialDriver::backend(int channel) {
  Channel* ch = At(channel);
  return ch ? ch->backend.get() : nullptr;
}

long long SerialDriver::droppedBytes(int channel) const {
  const Channel* ch = At(channel);
  return ch ? ch->dropped : 0;
}

int SerialDriver::reopenTries(int channel) const {
  const Channel* ch = At(channel);
  return ch ? ch->tries : 0;
}

void SerialDriver::Lost(Channel& ch, int channel, std::size_t unsent) {
  const std::size_t end = ch.Unread();
  if (ch.cuts.empty() || ch.cuts.back() != end) ch.cuts.push_back(end);
  ch.whyDown = ch.backend->WhyHungUp();
  ch.backend.reset();
  ch.unsent += static_cast<long long>(unsent);
  ch.redial.Reset();
  ch.nextTry = Now() + ch.redial.NextPause();
  std::string text = PortLabel(ch) + " " + ch.whyDown;
  if (unsent > 0) text += ", " + Bytes(static_cast<long long>(unsent)) + " not sent";
  Tell(channel, text + "; opening it again");
}

void SerialDriver::Reopen(Channel& ch, int channel) {
  if (Now() < ch.nextTry) return;
  ++ch.tries;
  const PortOpener& open = reopener_ ? reopener_ : opener_;
  std::unique_ptr<SerialBackend> backend;
  std::string why;
  const int rc = open ? open(channel, ch.name, ch.baud, backend, why) : err::kDeviceUnavailable;
  if (rc != 0 || !backend) {
    ch.nextTry = Now() + ch.redial.NextPause();
    if (!why.empty()) ch.whyDown = why;
    return;
  }
  ch.backend = std::move(backend);
  if (begun_[static_cast<std::size_t>(channel - 1)]) ch.backend->Begin();
  ch.redial.Reset();
  std::string text = PortLabel(ch) + " is open again";
  if (ch.unsent > 0) text += "; " + Bytes(ch.unsent) + " the station wrote were not sent";
  ch.unsent = 0;
  Tell(channel, text, true);
}

void SerialDriver::Pump(Channel& ch, int channel) {
  if (!ch.backend) {
    if (ch.wanted) Reopen(ch, channel);
    if (!ch.backend) return;
  }
  // Far enough behind: what comes next waits in the kernel, not lost here.
  if (ch.Unread() >= static_cast<std::size_t>(kInputKeep)) return;
  // Straight into the buffer: a fast feed is not copied twice.
  const std::size_t before = ch.buffer.size();
  const std::size_t room = kInputLimit - std::min(kInputLimit, ch.Unread());
  const int rc = ch.backend->Pump(ch.buffer);
  for (std::string t = ch.backend->TakeNotice(); !t.empty(); t = ch.backend->TakeNotice()) {
    Tell(channel, PortLabel(ch) + " " + t);
  }
  const std::size_t got = ch.buffer.size() - before;
  if (got > room) {
    const auto lost = static_cast<long long>(got - room);
    ch.buffer.resize(before + room);
    ch.dropped += lost;
    ch.error = err::kCommOverflow;
    Tell(channel, PortLabel(ch) + ": " + Bytes(lost) + " of input lost, " + Bytes(ch.dropped) +
                      " in all (the station fell behind)");
  }
  // What came with the hang-up came before it: the cut falls after it.
  if (ch.backend->HungUp()) {
    Lost(ch, channel, ch.backend->UnsentBytes());
  } else if (rc != 0) {
    if (ch.error == 0) ch.error = rc;
    if (!ch.reportedFailure && notice_)
      notice_(ch.name + " failed (code " + std::to_string(rc) + ")");
    ch.reportedFailure = true;
  }
}

int SerialDriver::Waiting(int channel) {
  Channel* ch = At(channel);
  if (!ch) return 0;
  Pump(*ch, channel);
  return static_cast<int>(ch->Unread());
}

std::string SerialDriver::Read(int channel, int maxChars) {
  Channel* ch = At(channel);
  if (!ch || maxChars <= 0) return {};
  Pump(*ch, channel);
  std::size_t n = std::min(ch->Unread(), static_cast<size_t>(maxChars));
  if (!ch->cuts.empty()) n = std::min(n, ch->cuts.front());
  std::string out;
  if (ch->head == 0 && n == ch->buffer.size()) {
    out.swap(ch->buffer);  // all of it: handed over, not copied
  } else {
    out = ch->buffer.substr(ch->head, n);
    ch->Consume(n);
  }
  for (std::size_t& at : ch->cuts) at -= n;
  while (!ch->cuts.empty() && ch->cuts.front() == 0) {
    ch->cuts.pop_front();
    ch->cutReached = true;
  }
  return out;
}

bool SerialDriver::TakesFrames(int channel) const {
  const Channel* ch = At(channel);
  return ch && ch->backend && ch->backend->TakesFrames();
}

int SerialDriver::SendFrame(int channel, std::string_view monitorLine) {
  Channel* ch = At(channel);
  if (!ch || !ch->backend) return err::kDeviceUnavailable;
  return ch->backend->SendFrame(monitorLine);
}

bool SerialDriver::InputWaits(int channel) const {
  const Channel* ch = At(channel);
  return ch && ch->backend && ch->backend->InputWaits();
}

bool SerialDriver::TakeCut(int channel) {
  Channel* ch = At(channel);
  if (!ch) return false;
  // A cut with nothing before it still waiting is reached at once.
  while (!ch->cuts.empty() && ch->cuts.front() == 0) {
    ch->cuts.pop_front();
    ch->cutReached = true;
  }
  const bool cut = ch->cutReached;
  ch->cutReached = false;
  return cut;
}

void SerialDriver::Begin(int channel) {
  Channel* ch = At(channel);
  if (!ch) return;
  begun_[static_cast<std::size_t>(channel - 1)] = true;
  if (ch->backend) ch->backend->Begin();
}

void SerialDriver::Report(int channel, std::string text) {
  Tell(channel, std::move(text));
}

int SerialDriver::Write(int channel, std::string_view bytes) {
  Channel* ch = At(channel);
  if (!ch) return err::kBadFileNumber;
  if (!ch->backend) {
    if (!ch->wanted) return err::kBadFileNumber;
    // Away: counted, and said when it opens again; never queued to go late.
    ch->unsent += static_cast<long long>(bytes.size());
    return err::kNone;
  }
  const int rc = ch->backend->Write(bytes);
  if (ch->backend->HungUp()) {
    // Not an error to retry: a retry would send again what may have gone out.
    Lost(*ch, channel, ch->backend->UnsentBytes());
    return err::kNone;
  }
  return rc;
}

int SerialDriver::SetModemLines(int channel, bool dtr, bool rts) {
  Channel* ch = At(channel);
  if (!ch) return err::kBadFileNumber;
  // While the port is away the call succeeds but the setting is not kept for its return.
  if (!ch->backend) return ch->wanted ? err::kNone : err::kBadFileNumber;
  return ch->backend->SetModemLines(dtr, rts);
}

int SerialDriver::TakeError(int channel) {
  Channel* ch = At(channel);
  if (!ch) return 0;
  const int e = ch->error;
  ch->error = 0;
  return e;
}

bool SerialDriver::TakeNews(PortNews& news) {
  if (news_.empty()) return false;
  news = std::move(news_.front());
  news_.pop_front();
  return true;
}

void SerialDriver::InputDescriptors(std::vector<int>& fds) const {
  for (const Channel& ch : channels_) {
    // A channel that is away adds nothing, so a front end sleeping on these must also wake by time
    // for the reopen tries to run.
    if (ch.backend && ch.backend->InputFd() >= 0) fds.push_back(ch.backend->InputFd());
  }
}

}  // namespace kivo
