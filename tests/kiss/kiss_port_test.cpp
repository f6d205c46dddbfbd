#include "platform/kiss/kiss_port.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace kivo {
namespace {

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
