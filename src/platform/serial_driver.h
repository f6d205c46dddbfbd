#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/redial_schedule.h"
#include "platform/serial.h"
#include "platform/serial_backend.h"

namespace kivo {

// Opens what a port name stands for. 0 and the back end, or a failure code
// and a one-line reason.
using PortOpener = std::function<int(int channel, std::string_view portName, int baud,
                                     std::unique_ptr<SerialBackend>& out, std::string& whyNot)>;

// The serial driver: channels 1 and 2, each a back end plus its receive
// buffer. A back end is not read while Serial::kInputKeep bytes wait unread,
// so what arrives meanwhile stays with the kernel; input only a back end of
// its own can outrun is dropped past kInputLimit, counted and reported.
//
// A port that would not open, or hung up, is opened again in the background
// with growing pauses (1, 2, 4 ... 30 s) until the station closes it. What the
// station writes while it is away, and what was still waiting to go when it
// hung up, is not sent (a TNC that comes back is set up again, and late
// packets would be stale): the bytes are counted and the notices say so.
class SerialDriver : public Serial {
 public:
  static constexpr std::size_t kInputLimit = 2 * static_cast<std::size_t>(kInputKeep);

  explicit SerialDriver(PortOpener opener, const Clock* clock = nullptr);

  int Open(int channel, std::string_view portName, int baud) override;
  void Close(int channel) override;
  bool IsOpen(int channel) const override;
  int Waiting(int channel) override;
  std::string Read(int channel, int maxChars = kBufferSize) override;
  int Write(int channel, std::string_view bytes) override;
  int SetModemLines(int channel, bool dtr, bool rts) override;
  int TakeError(int channel) override;
  bool InputWaits(int channel) const override;
  bool TakeCut(int channel) override;
  void Begin(int channel) override;
  void Report(int channel, std::string text) override;
  bool TakeNews(PortNews& news) override;
  void InputDescriptors(std::vector<int>& fds) const override;
  bool TakesFrames(int channel) const override;
  int SendFrame(int channel, std::string_view monitorLine) override;

  void SetOpener(PortOpener opener) { opener_ = std::move(opener); }
  // The opener of the background tries: one whose calls give up sooner, so
  // that a host which never answers does not hold the station up. Without
  // one, the first opener is used.
  void SetReopener(PortOpener opener) { reopener_ = std::move(opener); }
  // The clock that paces the background tries (its Elapsed seconds); without
  // one, the computer's steady clock.
  void SetClock(const Clock& clock) { clock_ = &clock; }
  // The seed of the pauses' jitter between background opens (the system's
  // entropy unless set): a fixed one gives the same pauses on every run.
  void SetRedialSeed(std::uint32_t seed) { seed_ = seed; }
  // The reason the last Open failed, for the operator.
  const std::string& lastWhyNot() const { return lastWhyNot_; }
  std::string WhyNotOpen() const override { return lastWhyNot_; }
  // Where one-line notices also go (a failed open, a device that went away); default stderr.
  void SetNotice(std::function<void(const std::string&)> notice) { notice_ = std::move(notice); }
  // The back end of an open channel, for tests; null when closed.
  SerialBackend* backend(int channel);
  // Input bytes dropped on a channel since it was opened by the station.
  long long droppedBytes(int channel) const;
  // Opens tried in the background on a channel since the station opened it.
  int reopenTries(int channel) const;

 private:
  struct Channel {
    std::unique_ptr<SerialBackend> backend;
    std::string name;  // as the station opened it ("COM1:")
    int baud = 0;
    bool wanted = false;  // opened by the station and not closed: kept open
    std::string buffer;   // read up to head
    std::size_t head = 0;
    std::size_t Unread() const { return buffer.size() - head; }
    void Consume(std::size_t n);
    // Where in the buffer a connection ended; Read stops at the first.
    std::deque<std::size_t> cuts;
    bool cutReached = false;
    int error = 0;
    bool reportedFailure = false;
    RedialSchedule redial{1};  // seeded from the driver's seed at each open
    int tries = 0;
    double nextTry = 0;
    std::string whyDown;
    long long dropped = 0;
    long long unsent = 0;  // bytes not sent while it was away
  };
  // A receive buffer larger than this is given back once it is read empty.
  static constexpr std::size_t kShrinkAbove = 1 << 20;

  Channel* At(int channel);
  const Channel* At(int channel) const;
  void Pump(Channel& ch, int channel);
  void Reopen(Channel& ch, int channel);
  void Lost(Channel& ch, int channel, std::size_t unsent);
  void Tell(int channel, std::string text, bool reopened = false);
  double Now() const;
  std::string PortLabel(const Channel& ch) const;

  PortOpener opener_;
  PortOpener reopener_;
  const Clock* clock_ = nullptr;
  std::uint32_t seed_ = NewRedialSeed();
  std::array<Channel, 2> channels_;
  // The station reads the channel: whatever opens on it from now on begins at once.
  std::array<bool, 2> begun_{};
  std::string lastWhyNot_;
  std::function<void(const std::string&)> notice_;
  std::deque<PortNews> news_;
};

}  // namespace kivo
