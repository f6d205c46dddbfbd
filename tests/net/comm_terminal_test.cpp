/*
 * Runs the blocking CommTerminal loop, and in one case SendPkt, on a station whose serial channels
 * are kept in memory. Channel 1 is the TNC and channel 2 the internet link. Keys are queued before
 * the call, because it returns only when a leaving key, a macro or the time limit ends the
 * session; afterwards the bytes recorded for the channel are compared. A surplus key typed behind
 * the leaving key, or the time that passed on the station's clock, shows where the loop stopped.
 */
#include <gtest/gtest.h>

#include "gfx/png.h"
#include "gfx/screen.h"
#include "net/net_link.h"
#include "net_fixture.h"
#include "transmit/send_pkt.h"

namespace kivo {
namespace {

using namespace test;  // NetStation and the key codes

// The literal is split after \x03 because a hex escape swallows every hex digit that follows, and
// the E of "Echo" is one. Adjacent literals are joined only after escapes are read.
constexpr char kTncLeave[] =
    "\x03"
    "Echo OFF\rFLOW off\rMCON off\rD\rCONV\r";

std::string Row64(std::string text) {
  text.resize(64, ' ');
  return text;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size test must come first: with a shorter s the unsigned subtraction would wrap and
  // compare would throw.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(CommTerminal, AltCSendsTheConnectStringAndLeavesAtOnce) {
  NetStation t;
  t.state.settings.savedPaths[3] = "TELNET 127.0.0.1 14580";
  ASSERT_TRUE(t.keys.Type("{Alt-C}X"));
  const double start = t.clock.Seconds();
  CommTerminal(t.state, t.platform, ' ', 2, "Entering INTERNET Telnet mode...");
  EXPECT_EQ(t.serial.Sent(2), Row64("TELNET 127.0.0.1 14580") + "\r");
  EXPECT_TRUE(t.state.net.loginPending);
  EXPECT_LT(t.clock.Seconds() - start, 1);
  // The key after Alt-C was never read by the terminal.
  const std::optional<Key> next = t.keys.Poll();
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->ascii, 'X');
  // Opening the internet terminal starts the fast-add window.
  EXPECT_TRUE(t.state.tables.fastAddSet);
  // The start time equals the clock reading taken before the call, so the window is stamped before
  // the terminal lets any time pass.
  EXPECT_DOUBLE_EQ(t.state.tables.fastAddStart, start);
  EXPECT_EQ(t.state.error.traceText, "TNCcomms 2 ");
}

TEST(CommTerminal, KeysGoOutRawAndEscOrAltXLeave) {
  const struct {
    const char* keys;
    std::string sent;
  } kCases[] = {
      {"ab{Enter}{Esc}Z", "ab\r"},
      {"q{Bksp}{Alt-X}Z", "q\b"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    NetStation t;
    ASSERT_TRUE(t.keys.Type(c.keys));
    CommTerminal(t.state, t.platform, ' ', 2, "");
    EXPECT_EQ(t.serial.Sent(2), c.sent);
    ASSERT_TRUE(t.keys.Poll().has_value());  // "Z" is left for the station
  }
}

TEST(CommTerminal, TncTerminalAlwaysLeavesWithTheFiveCommandsAfterItsTimeLimit) {
  const struct {
    int hfBand;
    int bandFactor;
    // The limit does not grow in proportion to bandFactor: the second case doubles the factor, yet
    // 240 seconds become 360, not 480.
    double limitSec;
  } kCases[] = {{0, 1, 240}, {-1, 2, 360}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.limitSec);
    NetStation t;
    t.state.settings.hfBand = c.hfBand;
    t.state.transmit.bandFactor = c.bandFactor;
    const double start = t.clock.Seconds();
    // No key is queued here, so only the time limit can end the call.
    CommTerminal(t.state, t.platform, 'T', 1, "*** CONNECTED to W1AW");
    const double took = t.clock.Seconds() - start;
    EXPECT_GE(took, c.limitSec);
    EXPECT_LT(took, c.limitSec + 5);
    const std::string& sent = t.serial.Sent(1);
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // test.
    EXPECT_EQ(sent.rfind("\x03", 0), 0u);
    EXPECT_NE(sent.find("FLOW on\rBK off\rEcho ON\rK\r"), std::string::npos) << sent;
    EXPECT_TRUE(EndsWith(sent, kTncLeave)) << ::testing::PrintToString(sent);
  }
}

TEST(CommTerminal, TncTerminalWithoutACallerDoesNotEnterConverse) {
  NetStation t;
  ASSERT_TRUE(t.keys.Type("MHEARD{Enter}{Esc}"));
  CommTerminal(t.state, t.platform, ' ', 1, "Entering CMD: mode...");
  const std::string& sent = t.serial.Sent(1);
  // MHEARD must follow "Echo ON" directly. The K sent in the connected case above would come
  // between them and make the search fail.
  EXPECT_NE(sent.find("Echo ON\rMHEARD\r\x03"), std::string::npos) << sent;
  EXPECT_TRUE(EndsWith(sent, kTncLeave));
}

TEST(CommTerminal, F8AndGpsSharingSwitchTheLine) {
  NetStation t;
  ASSERT_TRUE(t.keys.Type("{F8}{Esc}"));
  CommTerminal(t.state, t.platform, 'G', 1, "");
  // 'G' gave the line to the GPS, F8 took it back, leaving gives it to the TNC.
  EXPECT_FALSE(t.state.transmit.hspToGps);
  EXPECT_TRUE(t.serial.dtr(1));
  // An extended key is a zero byte followed by its scan code. The brace form keeps that zero as a
  // character, where a plain C string would end at it.
  EXPECT_NE(t.serial.Sent(1).find(std::string{'\0', static_cast<char>(kF8)}), std::string::npos);
}

TEST(CommTerminal, NothingHappensWithoutTncOrInternetLink) {
  NetStation t;
  t.state.settings.tncPresent = 0;
  t.state.settings.telnetPresent = 0;
  ASSERT_TRUE(t.keys.Type("abc"));
  CommTerminal(t.state, t.platform, ' ', 1, "");
  EXPECT_EQ(t.serial.Sent(1), "");
  EXPECT_TRUE(t.keys.Poll().has_value());
}

// The terminal shows received text and the login line it sends, but never the pass code.
TEST(CommTerminal, LoginLineIsShownWithThePassCodeMasked) {
  NetStation t("K1ABCD");
  t.state.net.passCode = "24680";
  // This text is waiting before the terminal opens. The expected picture below has no trace of it,
  // so it must be dropped rather than shown.
  t.serial.Feed(2, "stale\r");
  // The second wait gives the tick hook time to see the login, feed the answer and have it drawn
  // before Esc ends the session.
  ASSERT_TRUE(t.keys.Type("{Wait 1}{Alt-V}{Wait 1}{Esc}"));
  bool answered = false;
  t.host.SetTickHook([&] {
    // The server answers once the login went out; an echo of it stays masked too.
    if (!answered && t.serial.Sent(2).find("pass 24680") != std::string::npos) {
      t.serial.Feed(2, "# logresp K1ABCD verified\r\necho: pass 24680\r\n");
      answered = true;
    }
  });
  CommTerminal(t.state, t.platform, ' ', 2, "");
  // The hook refers to locals of this test, so it is taken out as soon as the call it serves has
  // returned.
  t.host.SetTickHook(nullptr);

  gfx::Screen masked, plain;
  for (gfx::Screen* s : {&masked, &plain}) {
    s->SetMode(9);
    s->SetTextBackground(1);
    s->Locate(1, 1);
  }
  masked.Print(MaskedLoginLine(t.state) + "\r\n# logresp K1ABCD verified\r\necho: pass *****", 15);
  plain.Print(LoginLine(t.state) + "\r\n# logresp K1ABCD verified\r\necho: pass 24680", 15);
  // The left half of the first three text rows (the status corner is on the right).
  auto same = [&](const gfx::Screen& want, int rows) {
    const uint8_t* got = t.screen.page(t.screen.activePage());
    for (int y = 0; y < rows * 14; ++y) {
      const int at = y * gfx::kWidth;
      if (!std::equal(got + at, got + at + 320, want.page(0) + at)) return false;
    }
    return true;
  };
  EXPECT_TRUE(same(masked, 3));
  // The unmasked picture must differ within the first row. This shows that the pixel comparison
  // can tell the digits from the stars, so the match above means something.
  EXPECT_FALSE(same(plain, 1));
  if (::testing::Test::HasFailure()) {
    gfx::WritePng(t.screen, t.screen.activePage(), "net_terminal-actual.png");
    gfx::WritePng(masked, 0, "net_terminal-expected.png");
  }
}

TEST(SendPkt, ServerModeKeepsOwnPacketsOffTheTncButNotOffTheLink) {
  NetStation t("K1ABC");
  t.state.settings.xmtEnabled = -1;
  t.state.settings.serverMode = -1;
  std::string payload = ">Testing  ";
  SendPkt(t.state, t.platform, 1, payload);
  EXPECT_EQ(t.serial.Sent(1), "");
  // The link line gets a header of its own, while the TNC further down gets the bare payload. Both
  // lose the two trailing blanks.
  EXPECT_EQ(t.serial.Sent(2), "K1ABC>APRS,TCPIP*:>Testing\r");
  t.state.settings.serverMode = 0;
  SendPkt(t.state, t.platform, 1, payload);
  EXPECT_EQ(t.serial.Sent(1), ">Testing\r");
}

}  // namespace
}  // namespace kivo
