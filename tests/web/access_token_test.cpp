/*
 * Checks how the console's token is kept and compared. LoadOrMakeToken works on a real
 * WEBTOKEN.SYS in a temporary directory and hands back the token or, on failure, a reason.
 * SameToken and IsLoopbackHost need no files and are tried on plain strings.
 */
#include "platform/web/access_token.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/test_station.h"

namespace kivo {
namespace {

TEST(AccessToken, MadeOnceOwnerOnlyThenReadBack) {
  test::TempDir home;
  std::string first, second, why;
  ASSERT_TRUE(LoadOrMakeToken(home.path(), first, why)) << why;
  EXPECT_EQ(first.size(), 32U);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  struct stat s {};
  ASSERT_EQ(stat((home.path() + "/WEBTOKEN.SYS").c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0600U);
  ASSERT_TRUE(LoadOrMakeToken(home.path(), second, why)) << why;
  EXPECT_EQ(first, second);

  // A second directory must get another token; a fixed value would pass everything above.
  test::TempDir other;
  std::string third;
  ASSERT_TRUE(LoadOrMakeToken(other.path(), third, why));
  EXPECT_NE(first, third);
}

TEST(AccessToken, AFileOthersCouldReadIsMadeOwnerOnly) {
  test::TempDir home;
  const std::string path = home.path() + "/WEBTOKEN.SYS";
  std::ofstream(path) << "00112233445566778899aabbccddeeff\n";
  // Set outright, because the mode the stream gives a new file depends on the umask.
  chmod(path.c_str(), 0644);
  std::string token, why;
  ASSERT_TRUE(LoadOrMakeToken(home.path(), token, why)) << why;
  EXPECT_EQ(token, "00112233445566778899aabbccddeeff");
  struct stat s {};
  ASSERT_EQ(stat(path.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0600U);
}

TEST(AccessToken, ADamagedFileIsReportedNotReplaced) {
  test::TempDir home;
  std::ofstream(home.path() + "/WEBTOKEN.SYS") << "short\n";
  std::string token, why;
  EXPECT_FALSE(LoadOrMakeToken(home.path(), token, why));
  // The reason names the file but must not quote it, since its content may be part of a token.
  EXPECT_NE(why.find("WEBTOKEN.SYS"), std::string::npos);
  EXPECT_EQ(why.find("short"), std::string::npos);
}

TEST(AccessToken, SameTokenOnlyForTheWholeToken) {
  const std::string t = "00112233445566778899aabbccddeeff";
  EXPECT_TRUE(SameToken(t, t));
  EXPECT_FALSE(SameToken("", t));
  // One digit short and one too many: comparing only the common length would accept both. The last
  // two cases differ in just the first or the last digit.
  EXPECT_FALSE(SameToken(t.substr(0, 31), t));
  EXPECT_FALSE(SameToken(t + "0", t));
  EXPECT_FALSE(SameToken("10112233445566778899aabbccddeeff", t));
  EXPECT_FALSE(SameToken("00112233445566778899aabbccddeefe", t));
}

TEST(AccessToken, LoopbackHosts) {
  const struct {
    const char* host;
    bool loopback;
  } kCases[] = {
      {"127.0.0.1", true},    {"127.1.2.3", true}, {"localhost", true},
      {"::1", true},          {"[::1]", true},     {"0.0.0.0", false},
      {"192.168.1.5", false}, {"", false},         {"127.0.0.1.example.com", false},
      {"::", false},          {"127.0.0", false},
  };
  // 127.0.0.1.example.com is a name that only begins like a loopback address, so matching the
  // prefix is not enough.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(IsLoopbackHost(c.host), c.loopback);
  }
}

}  // namespace
}  // namespace kivo
