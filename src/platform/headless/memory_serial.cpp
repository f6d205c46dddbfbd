#include "platform/headless/memory_serial.h"

#include "platform/errors.h"

namespace kivo {
namespace {

class MemoryBackend : public SerialBackend {
 public:
  explicit MemoryBackend(std::shared_ptr<MemorySerial::LineState> line) : line_(std::move(line)) {}
  int Pump(std::string& in) override {
    if (line_->hungUp) return err::kDeviceIo;
    in += line_->pending;
    line_->pending.clear();
    return 0;
  }
  int Write(std::string_view bytes) override {
    if (line_->hungUp) {
      unsent_ += bytes.size();
      return err::kDeviceIo;
    }
    line_->sent += bytes;
    return 0;
  }
  bool HungUp() const override { return line_->hungUp; }
  std::string WhyHungUp() const override { return "memory line: hung up"; }
  std::size_t UnsentBytes() const override { return unsent_; }
  int SetModemLines(bool dtr, bool rts) override {
    line_->dtr = dtr;
    line_->rts = rts;
    return 0;
  }
  std::string TakeNotice() override { return {}; }
  int InputFd() const override { return -1; }         // no descriptor: nothing to wait on
  bool InputWaits() const override { return false; }  // fed as a device would be
  void Begin() override {}                            // what a test feeds comes when it comes

 private:
  std::shared_ptr<MemorySerial::LineState> line_;
  std::size_t unsent_ = 0;
};

}  // namespace

MemorySerial::MemorySerial() : SerialDriver(nullptr) {
  for (auto& l : lines_) l = std::make_shared<LineState>();
  SetOpener([this](int channel, std::string_view portName, int baudRate,
                   std::unique_ptr<SerialBackend>& out, std::string& whyNot) {
    LineState& line = Line(channel);
    if (line.openFailure != 0) {
      whyNot = std::string(portName) + " is not available";
      return line.openFailure;
    }
    line.hungUp = false;  // plugged in again
    line.portName = std::string(portName);
    line.baud = baudRate;
    out = std::make_unique<MemoryBackend>(lines_[static_cast<size_t>(channel)]);
    return 0;
  });
  SetNotice(nullptr);
  SetRedialSeed(1);  // the same pauses in every test run
}

MemorySerial::LineState& MemorySerial::Line(int channel) {
  return *lines_[channel == 1 || channel == 2 ? static_cast<size_t>(channel) : 0];
}
const MemorySerial::LineState& MemorySerial::Line(int channel) const {
  return *lines_[channel == 1 || channel == 2 ? static_cast<size_t>(channel) : 0];
}

void MemorySerial::Feed(int channel, std::string_view bytes) {
  Line(channel).pending += bytes;
}
const std::string& MemorySerial::Sent(int channel) const {
  return Line(channel).sent;
}
void MemorySerial::ClearSent(int channel) {
  Line(channel).sent.clear();
}
bool MemorySerial::dtr(int channel) const {
  return Line(channel).dtr;
}
bool MemorySerial::rts(int channel) const {
  return Line(channel).rts;
}
const std::string& MemorySerial::portName(int channel) const {
  return Line(channel).portName;
}
int MemorySerial::baud(int channel) const {
  return Line(channel).baud;
}

}  // namespace kivo
