#include "platform/kiss/kiss_port.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/kiss/kiss_tnc_port.h"

namespace kivo {
namespace {

// The reason is searched for as a part of the message, so more text may surround it. 9601 is a
// number, unlike "fast", but no speed a serial line offers.
TEST(KissPort, BadEntriesAreRefusedWithAReason) {
  const struct {
    std::vector<std::string> words;
    const char* reason;
  } kCases[] = {
      {{}, "KISS TCP HOST PORT"},
      {{"UDP", "127.0.0.1", "8001"}, "KISS TCP HOST PORT"},
      {{"TCP", "127.0.0.1"}, "KISS TCP HOST PORT"},
      {{"SERIAL", "/dev/ttyS0", "fast"}, "bad speed fast"},
      {{"SERIAL", "/nonexistent/tty", "9600"}, "cannot open /nonexistent/tty"},
      {{"SERIAL", "/dev/null", "9601"}, "unsupported speed"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reason);
    std::unique_ptr<SerialBackend> out;
    std::string why;
    EXPECT_EQ(OpenKissPort(c.words, out, why), err::kDeviceUnavailable);
    EXPECT_EQ(out, nullptr);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

}  // namespace
}  // namespace kivo

namespace kivo::kiss {
namespace {

class GarbageLine : public SerialBackend {
 public:
  std::string pending;
  int Pump(std::string& in) override {
    in += pending;
    pending.clear();
    return 0;
  }
  int Write(std::string_view) override { return 0; }
  int SetModemLines(bool, bool) override { return 0; }
  bool HungUp() const override { return false; }
  std::string WhyHungUp() const override { return "hung up"; }
  std::size_t UnsentBytes() const override { return 0; }
  std::string TakeNotice() override { return {}; }
  int InputFd() const override { return -1; }
  bool InputWaits() const override { return false; }
  void Begin() override {}
};

// Noise on the line, FENDs and escapes included, never crashes the adapter,
// and whatever it passes on is one well-formed monitor line each.
TEST(KissPort, NoiseOnTheLineGivesNoBrokenLines) {
  auto owned = std::make_unique<GarbageLine>();
  // The reference is taken before ownership moves to the port, and it stays valid as long as the
  // port keeps the line.
  GarbageLine& line = *owned;
  KissTncPort port(std::move(owned));
  std::string in;
  port.Pump(in);  // the start-up prompt
  in.clear();
  unsigned seed = 12345;
  const char kPick[] = {'\xC0', '\xDB', '\xDC', '\xDD', '\x00', '\x03', '\xF0', '\x61', '\x82'};
  for (int round = 0; round < 2000; ++round) {
    std::string noise;
    for (int i = 0; i < 40; ++i) {
      // The fixed seed gives the same noise on every run, and unsigned overflow wraps by
      // definition. The upper bits are used because the low bits of such a generator repeat
      // quickly.
      seed = seed * 1103515245u + 12345u;
      const unsigned r = seed >> 16;
      noise += (r & 1) ? kPick[r % sizeof kPick] : static_cast<char>(r >> 3);
    }
    line.pending = noise;
    ASSERT_EQ(port.Pump(in), 0);
  }
  size_t start = 0;
  // Output of all rounds has piled up in one string. Afterwards start is just past the last
  // carriage return, so it equals the size only if no partial line remains.
  for (size_t cr; (cr = in.find('\r', start)) != std::string::npos; start = cr + 1) {
    const std::string l = in.substr(start, cr - start);
    EXPECT_NE(l.find('>'), std::string::npos) << l;
    EXPECT_NE(l.find(':'), std::string::npos) << l;
    EXPECT_EQ(l.find('\n'), std::string::npos) << l;
  }
  EXPECT_EQ(start, in.size());  // nothing half a line long
  // Shows that the noise did reach the decoder and was refused there.
  EXPECT_GT(port.droppedFrames(), 0);
}

}  // namespace
}  // namespace kivo::kiss
