// A KISS TNC both ways: the first part of the input is what the TNC's line
// brings (KISS frames heard), the rest what the station writes to it (text
// mode commands and converse lines, sent on as KISS frames).
#include "fuzz/fuzz_station.h"
#include "platform/kiss/ax25.h"
#include "platform/kiss/kiss_frame.h"
#include "platform/kiss/kiss_tnc_port.h"

namespace kivo {
namespace {

class Line : public SerialBackend {
 public:
  explicit Line(std::string heard) : heard_(std::move(heard)) {}
  int Pump(std::string& in) override {
    in += heard_;
    heard_.clear();
    return 0;
  }
  int Write(std::string_view bytes) override {
    sent += bytes;
    return 0;
  }
  int SetModemLines(bool, bool) override { return 0; }
  bool HungUp() const override { return false; }
  std::string WhyHungUp() const override { return "hung up"; }
  std::size_t UnsentBytes() const override { return 0; }
  std::string TakeNotice() override { return {}; }
  int InputFd() const override { return -1; }
  bool InputWaits() const override { return false; }
  void Begin() override {}
  std::string sent;

 private:
  std::string heard_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in = fuzz::Text(data, size);
  const size_t cut = size == 0 ? 0 : std::min<size_t>(size, data[0]);
  auto line = std::make_unique<Line>(std::string(in.substr(cut)));
  Line& wire = *line;
  kiss::KissTncPort port(std::move(line));
  std::string heard;
  port.Pump(heard);
  port.Write(in.substr(0, cut));
  port.Write("\rconv\r");
  port.Write(heard.substr(0, 256) + "\r");
  port.Pump(heard);

  // What went out reads back as the frames it was made of.
  kiss::KissDecoder decoder;
  std::vector<kiss::KissFrame> frames;
  decoder.Feed(wire.sent, frames);
  for (const kiss::KissFrame& k : frames) {
    kiss::Ax25Frame f;
    if (!kiss::DecodeFrame(k.data, f)) continue;
    kiss::Ax25Frame again;
    if (!kiss::DecodeFrame(kiss::EncodeFrame(f), again) ||
        kiss::MonitorLine(again) != kiss::MonitorLine(f)) {
      __builtin_trap();
    }
  }
  // And every frame the input holds goes through the decoder alone.
  frames.clear();
  decoder.Reset();
  decoder.Feed(in, frames);
  for (const kiss::KissFrame& k : frames) {
    kiss::Ax25Frame f;
    if (kiss::DecodeFrame(k.data, f)) (void)kiss::MonitorLine(f);
  }
  return 0;
}

}  // namespace kivo
