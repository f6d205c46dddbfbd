/*
 * Checks how --serve is split into host and port, and that the port stays -1 without it.
 */
#include <gtest/gtest.h>

#include "platform/options.h"

namespace kivo {
namespace {

TEST(ServeOption, TakesHostAndPort) {
  // Port 0 is accepted, 70000 is beyond the 65535 a port can hold, and brackets stay part of the
  // host. In refused rows host and port are mere fillers, as the loop leaves before comparing
  // them.
  const struct {
    const char* value;
    bool ok;
    const char* host;
    int port;
  } kCases[] = {
      {"127.0.0.1:8073", true, "127.0.0.1", 8073},
      {"0.0.0.0:80", true, "0.0.0.0", 80},
      {"[::1]:8073", true, "[::1]", 8073},
      {"localhost:0", true, "localhost", 0},
      {"8073", false, "", -1},
      {":8073", false, "", -1},
      {"127.0.0.1:", false, "", -1},
      {"127.0.0.1:70000", false, "", -1},
      {"127.0.0.1:80x", false, "", -1},
      {"127.0.0.1:-1", false, "", -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    Options o;
    std::string why;
    EXPECT_EQ(ParseOptions({"--serve", c.value}, o, why) == 0, c.ok) << why;
    if (!c.ok) continue;
    EXPECT_EQ(o.serveHost, c.host);
    EXPECT_EQ(o.servePort, c.port);
  }
  Options none;
  std::string why;
  ASSERT_EQ(ParseOptions({"--headless"}, none, why), 0);
  EXPECT_EQ(none.servePort, -1);  // no console unless asked for
  EXPECT_NE(HelpText().find("--serve HOST:PORT"), std::string::npos);
}

}  // namespace
}  // namespace kivo
