#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "aprs_is_server.h"
#include "core/error_trap.h"
#include "core/fixed_row.h"
#include "decode/outgoing_line.h"
#include "net/aprs_server.h"
#include "net/net_link.h"
#include "platform/kiss/kiss_tnc_port.h"
#include "platform/port_map.h"
#include "platform/posix/client_listener.h"
#include "setup/config_file.h"
#include "setup/status_rows.h"
#include "station/main_loop.h"
#include "support/aprs_client.h"
#include "support/golden.h"
#include "support/kiss_lines.h"
#include "support/main_loop_run.h"
#include "support/test_station.h"

namespace kivo {
namespace {

// The TNC side of the line, in memory.
struct TncLine {
  std::string pending, sent;
};
class TncBackend : public SerialBackend {
 public:
  explicit TncBackend(std::shared_ptr<TncLine> line) : line_(std::move(line)) {}
  int Pump(std::string& in) override {
    in += line_->pending;
    line_->pending.clear();
    return 0;
  }
  int Write(std::string_view bytes) override {
    line_->sent += bytes;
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

 private:
  std::shared_ptr<TncLine> line_;
};

// A whole station, configured from its file: a memory TNC on COM1 and the
// internet link on COM2 through the port map's NET access device. The test
// server is polled at every tick of the simulated clock. passCode "" stores
// none.
class LinkStation {
 public:
  LinkStation(test::AprsIsServer& server, int connectPort,
              const std::string& passCode = std::to_string(test::AprsIsServer::PassCode("K1NET")),
              const std::vector<std::string>& startSettings = {}, bool kissTnc = false)
      : server_(server),
        driver_([this, kissTnc](int channel, std::string_view name, int baud,
                                std::unique_ptr<SerialBackend>& out, std::string& why) {
          if (channel == 1 && kissTnc) {
            // The memory line carries KISS frames both ways.
            out = std::make_unique<kiss::KissTncPort>(std::make_unique<TncBackend>(tnc));
            return 0;
          }
          if (channel == 1) {
            out = std::make_unique<TncBackend>(tnc);
            return 0;
          }
          return ports_(channel, name, baud, out, why);
        }),
        ports_(MakePortOpener(t.files, t.clock)),
        p_{t.screen, t.display, t.keys,    t.mouse, driver_, t.speaker,
           t.clock,  t.files,   t.printer, t.shell, t.host} {
    driver_.SetNotice(nullptr);
    State& st = t.state;
    Settings& s = st.settings;
    s.myCall = "K1NET    ";
    st.tables.stationRecord[0].Put(rec::kCall, "K1NET");
    s.tncPresent = -1;
    s.telnetPresent = -1;
    s.tncPortName = "COM1:";
    s.telnetPortName = "COM2:";
    s.tncBaud = "9600";
    s.netFeed = -1;
    for (int row = 1; row <= 9; ++row) s.savedPaths[static_cast<std::size_t>(row)] = "*";
    s.savedPaths[3] = "TELNET 127.0.0.1 " + std::to_string(connectPort);
    std::vector<std::string> lines = WriteConfig(st);
    for (const std::string& l : PresetLines(st)) lines.push_back(l);
    t.files.WriteLines("\\CFIGkeps.KIV", lines, Files::Write::kReplace);
    st.net.passCode = passCode;
    st.net.serverFilter = "r/39.0/-77.0/100";
    SaveNetCredentials(st, p_);
    if (!startSettings.empty()) {
      t.files.WriteLines("SYSTEM\\KIVO.INI", startSettings, Files::Write::kReplace);
    }
    t.state = State{};
    // Prompts serve this station's own ports while they wait, once it started.
    t.state.loop.promptWait = &wait_;
    t.host.SetTickHook([this] { server_.Poll(); });
  }
  ~LinkStation() { t.host.SetTickHook(nullptr); }

  // Start-up: the terminal opens on the internet channel; Alt-C dials.
  void Start() {
    ASSERT_TRUE(t.keys.Type("{Wait 1}{Alt-C}"));
    try {
      StartUp(t.state, p_, {});
    } catch (const RestartLoop&) {
    }
    wait_.Ready();
  }
  // Runs main-loop passes until done() or maxSeconds of simulated time.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    return test::RunPassesUntil(t.state, p_, t.clock, done, maxSeconds);
  }
  double Now() const { return t.clock.Seconds(); }
  int Row(const std::string& call) const { return test::StationRow(t.state, call); }
  NetLink Link() const { return t.state.transmit.netLink; }
  void SetClients(ClientPort* clients) { p_.clients = clients; }
  void Hear(const std::string& line) { tnc->pending += line + "\r"; }
  void ExpectTablesIntact() const {
    const Tables& tb = t.state.tables;
    EXPECT_GE(tb.stationCount, 0);
    EXPECT_LE(tb.stationCount, tb.StationCapacity());
    EXPECT_GE(tb.statusCount, 0);
    EXPECT_LE(tb.statusCount, kStatusCapacity);
    EXPECT_EQ(tb.stationRecord[0].Get(rec::kCall), "K1NET    ");
    EXPECT_FALSE(t.state.loop.quitRequested);
    // Server comments and keep-alives are no stations.
    for (int row = 1; row <= std::min(tb.stationCount, tb.StationCapacity() - 1); ++row) {
      EXPECT_NE(tb.stationRecord[row].At(1), '#') << tb.stationRecord[row].Get(rec::kCall);
    }
  }

  test::TestStation t;
  std::shared_ptr<TncLine> tnc = std::make_shared<TncLine>();

 private:
  test::AprsIsServer& server_;
  SerialDriver driver_;
  PortOpener ports_;
  Platform p_;
  PortsWhilePrompting wait_{t.state, p_};
};

const std::string kCode = std::to_string(test::AprsIsServer::PassCode("K1NET"));
const std::string kLogin = "user K1NET pass " + kCode + " vers KIVOnet K01 filter r/39.0/-77.0/100";

// Every connection's first line is the login, the server never had to refuse one.
void ExpectLoginFirst(const test::AprsIsServer& server, const std::string& login) {
  EXPECT_EQ(server.refusals, 0);
  EXPECT_EQ(server.firstLines.size(), static_cast<std::size_t>(server.connections));
  for (const std::string& first : server.firstLines) EXPECT_EQ(first, login);
}

TEST(AprsIs, LogsInVerifiedDecodesAndOwnPacketsReachTheNetworkWithQac) {
  test::AprsIsServer server;
  ASSERT_TRUE(server.ok());
  server.keepAlivePolls = 50;
  server.onLogin = [](test::AprsIsServer& s) {
    s.Send("W1AW>APRS,TCPIP*,qAC,T2TEST:!4903.50N/07201.75W-Hello from the server\r\n");
  };
  LinkStation st(server, server.port());
  st.Start();

  ASSERT_TRUE(st.RunUntil([&] { return st.Link() == NetLink::kVerified; }, 60));
  ASSERT_EQ(server.logins.size(), 1u);
  EXPECT_TRUE(server.verified);
  EXPECT_EQ(FirstStatusRow(st.t.state).substr(0, 6), "|VERIF");
  // The status rows as the operator sees them.
  const int rowHeight = static_cast<int>(st.t.state.screen.rowHeight);
  const int top = (st.t.state.screen.textRows - 3) * rowHeight;
  EXPECT_TRUE(
      test::MatchesGolden(st.t.screen, "net/status_verified", 0, top, gfx::kWidth, 2 * rowHeight));
  ASSERT_TRUE(st.RunUntil([&] { return st.Row("W1AW") > 0; }, 60));

  // Own packets (the beacon scheduler sends them) reach the other clients.
  ASSERT_TRUE(st.RunUntil(
      [&] {
        for (const std::string& l : server.toNetwork) {
          if (l.rfind("K1NET>APRS,TCPIP*,qAC,KIVOTEST:", 0) == 0) return true;
        }
        return false;
      },
      900));
  ExpectLoginFirst(server, kLogin);
  st.ExpectTablesIntact();
}

// A message from the network is acknowledged through the server, and the
// ack reaches the sender's side with the server's mark.
TEST(AprsIs, MessageAndItsAckGoThroughTheServer) {
  test::AprsIsServer server;
  ASSERT_TRUE(server.ok());
  server.onLogin = [](test::AprsIsServer& s) {
    s.Send("W2ABC>APRS,TCPIP*,qAC,T2TEST::K1NET    :Are you on the air?{42\r\n");
  };
  LinkStation st(server, server.port());
  st.Start();
  ASSERT_TRUE(st.RunUntil(
      [&] { return server.Forwarded("K1NET>APRS,TCPIP*,qAC,KIVOTEST::W2ABC    :ack42"); }, 120));
  ExpectLoginFirst(server, kLogin);
}

// The server drops the link, and refuses calls for a while as it restarts:
// the station calls again by itself within seconds, every connection begins
// with the login, and what fell due meanwhile goes after it, none lost.
TEST(AprsIs, RejoinsARestartedServerSoonLoginFirstNothingLost) {
  test::AprsIsServer server;
  ASSERT_TRUE(server.ok());
  const int port = server.port();
  LinkStation st(server, port);
  st.Start();
  ASSERT_TRUE(st.RunUntil([&] { return st.Link() == NetLink::kVerified; }, 60));

  for (int restart = 1; restart <= 3; ++restart) {
    SCOPED_TRACE(restart);
    server.CloseClient();
    server.StopListening();
    ASSERT_TRUE(st.RunUntil([&] { return st.Link() == NetLink::kDown; }, 10));
    // A message heard on the radio while the link is down: its ack is due now.
    const std::string id = std::to_string(60 + restart);
    st.Hear("W3RF>APRS,WIDE1-1::K1NET    :radio call{" + id);
    ASSERT_TRUE(st.RunUntil([] { return false; }, 2.0 * restart + 4) == false);
    const double back = st.Now();
    ASSERT_TRUE(server.Listen(port));
    ASSERT_TRUE(st.RunUntil(
        [&] { return server.logins.size() == static_cast<std::size_t>(restart + 1); }, 60));
    EXPECT_LT(st.Now() - back, 15);
    ASSERT_TRUE(st.RunUntil(
        [&] { return server.Forwarded("K1NET>APRS,TCPIP*,qAC,KIVOTEST::W3RF     :ack" + id); },
        30));
  }
  ExpectLoginFirst(server, kLogin);
  st.ExpectTablesIntact();
}

// The internet link on a raw TCP port (no access device to say CONNECTED):
// every time the port opens again after the server hung up, the login is the
// first line the new connection carries.
TEST(AprsIs, ARawTcpPortLogsInOnEveryReopen) {
  test::AprsIsServer server;
  ASSERT_TRUE(server.ok());
  LinkStation st(server, server.port());
  ASSERT_EQ(
      st.t.files.WriteLines("SYSTEM\\PORTS.SYS",
                            {"COM1: SIM", "COM2: TCP 127.0.0.1 " + std::to_string(server.port())},
                            Files::Write::kReplace),
      0);
  st.Start();
  ASSERT_TRUE(st.RunUntil([&] { return server.connections == 1; }, 30));
  // The operator's own login on the first connection (the connect string went there first).
  ASSERT_TRUE(st.t.keys.Type("{Alt-V}"));
  ASSERT_TRUE(st.RunUntil([&] { return st.Link() == NetLink::kVerified; }, 60));
  for (int drop = 1; drop <= 2; ++drop) {
    SCOPED_TRACE(drop);
    server.CloseClient();
    // The port's own reopen runs on the real clock: a little of it passes at each look.
    ASSERT_TRUE(st.RunUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          return server.connections == drop + 1 &&
                 server.logins.size() == static_cast<std::size_t>(drop + 1);
        },
        600));
    ASSERT_EQ(server.firstLines.size(), static_cast<std::size_t>(drop + 1));
    EXPECT_EQ(server.firstLines.back(), kLogin);
    ASSERT_TRUE(st.RunUntil([&] { return st.Link() == NetLink::kVerified; }, 30));
  }
  st.ExpectTablesIntact();
}

TEST(AprsIs, NoPassCodeLogsInReceiveOnlyAndSaysUnverified) {
  test::AprsIsServer server;
  ASSERT_TRUE(server.ok());
  LinkStation st(server, server.port(), "");
  st.Start();
  ASSERT_TRUE(st.RunUntil([&] { return st.Link() == NetLink::kUnverified; }, 60));
  ExpectLoginFirst(server, "user K1NET pass -1 vers KIVOnet K01 filter r/39.0/-77.0/100");
  EXPECT_EQ(FirstStatusRow(st.t.state).substr(0, 6), "|UNVER");
  // Not verified: nothing heard is gated, and the server drops own packets.
  st.Hear("N0CALL>APRS,WIDE1-1:>heard while unverified");
  ASSERT_TRUE(st.RunUntil([&] { return server.dropped > 0; }, 900));
  EXPECT_FALSE(server.ReceivedStarting("N0CALL>"));
  EXPECT_TRUE(server.toNetwork.empty());
}

// What the igate passes to the internet, heard on the radio in this order.
TEST(AprsIs, IgateForwardsExactlyWhatTheRulesAllow) {
  const struct {
    const char* heard;
    const char* gated;  // "" when the packet stays off the internet
  } kCases[] = {
      {"N0CALL>APRS,WIDE1-1,WIDE2-1:!4903.50N/07201.75W-Direct",
       "N0CALL>APRS,WIDE1-1,WIDE2-1,qAR,K1NET:!4903.50N/07201.75W-Direct"},
      {"N0CALL-9>T2SP0W,W1DIG*,WIDE2-1:`c51l -/]\"4(}=",
       "N0CALL-9>T2SP0W,W1DIG*,WIDE2-1,qAR,K1NET:`c51l -/]\"4(}="},
      {"W1WX>APRS:_12251800c220s004g005t077", "W1WX>APRS,qAR,K1NET:_12251800c220s004g005t077"},
      {"W1DIG>APRS,WIDE2-1:}W1ABC>APRS,WIDE1-1:>Third party from the radio",
       "W1DIG>APRS,WIDE2-1,qAR,K1NET:}W1ABC>APRS,WIDE1-1:>Third party from the radio"},
      // The same packet again, now digipeated: a duplicate.
      {"N0CALL>APRS,W1DIG*,WIDE2-1:!4903.50N/07201.75W-Direct", ""},
      {"W1ABC>APRS,TCPIP*:>From the internet", ""},
      {"W1ABC>APRS,TCPXX*:>From the internet too", ""},
      {"W1ABC>APRS,NOGATE:>Keep off", ""},
      {"W1ABC>APRS,RFONLY,WIDE1-1:>Radio only", ""},
      {"W1DIG>APRS,WIDE2-1:}W1ABC>APRS,TCPIP,W1DIG*:>Third party from the internet", ""},
      {"W1ABC>APRS,WIDE1-1:?APRS?", ""},
      {"K1NET>APRS,W1DIG*:>My own echo", ""},
  };
  test::AprsIsServer server;
  ASSERT_TRUE(server.ok());
  LinkStation st(server, server.port());
  st.Start();
  ASSERT_TRUE(st.RunUntil([&] { return st.Link() == NetLink::kVerified; }, 60));
  for (const auto& c : kCases) st.Hear(c.heard);
  st.Hear("N9END>APRS:>Last");
  ASSERT_TRUE(st.RunUntil([&] { return server.Received("N9END>APRS,qAR,K1NET:>Last"); }, 60));
  std::vector<std::string> gated;
  for (const std::string& l : server.received) {
    if (l.find(",qAR,") != std::string::npos) gated.push_back(l);
  }
  std::vector<std::string> expected;
  for (const auto& c : kCases) {
    if (*c.gated != '\0') expected.push_back(c.gated);
  }
  expected.push_back("N9END>APRS,qAR,K1NET:>Last");
  EXPECT_EQ(gated, expected);
  // Half a minute on, the same packet is news again.
  const double since = st.Now();
  ASSERT_TRUE(st.RunUntil([&] { return st.Now() - since > 31; }, 40));
  st.Hear(kCases[0].heard);
  ASSERT_TRUE(st.RunUntil(
      [&] {
        int n = 0;
        for (const std::string& l : server.received) n += l == kCases[0].gated;
        return n == 2;
      },
      30));
  ExpectLoginFirst(server, kLogin);
}

TEST(AprsIs, RefusedThenSilentServerLeavesTheStationRunning) {
  int port = 0;
  {
    test::AprsIsServer probe;  // a port nobody listens on once this is gone
    port = probe.port();
  }
  test::AprsIsServer* live = nullptr;
  test::AprsIsServer none(0);
  LinkStation st(none, port);
  st.Start();
  // Refused: nothing to talk to for a while; the station keeps running.
  ASSERT_FALSE(st.RunUntil([] { return false; }, 30));
  EXPECT_EQ(st.Link(), NetLink::kDown);
  st.ExpectTablesIntact();

  // A silent server appears on that port: a redial reaches it, and with
  // nothing ever heard the watchdog hangs up and calls again, logging in
  // first once more; the connect string never reaches the server.
  test::AprsIsServer silent(port);
  ASSERT_TRUE(silent.ok());
  silent.answerLogin = false;
  live = &silent;
  st.t.host.SetTickHook([&] { live->Poll(); });
  ASSERT_TRUE(st.RunUntil([&] { return !silent.firstLines.empty(); }, 400));
  EXPECT_EQ(silent.firstLines.front(), kLogin);
  ASSERT_TRUE(st.RunUntil([&] { return silent.connections == 2; }, 400));
  ASSERT_TRUE(st.RunUntil([&] { return silent.firstLines.size() == 2; }, 30));
  EXPECT_EQ(silent.firstLines.back(), kLogin);
  EXPECT_FALSE(silent.ReceivedStarting("TELNET"));
  st.ExpectTablesIntact();
}

// Whatever the server throws at it, the station goes on and still decodes
// the next good line.
TEST(AprsIs, FloodAndGarbageLeaveTheTablesIntact) {
  const struct {
    const char* name;
    std::function<std::string()> burst;
  } kCases[] = {
      {"10000 lines",
       [] {
         std::string b;
         for (int i = 0; i < 10000; ++i) {
           b += "F" + std::to_string(i) + ">APRS,TCPIP*:!4903.50N/07201.75W-Flood line " +
                std::to_string(i) + "\r\n";
         }
         return b;
       }},
      {"binary garbage",
       [] {
         std::string b;
         uint32_t x = 12345;
         for (int i = 0; i < 200000; ++i) {
           x = x * 1103515245u + 12345u;
           b += static_cast<char>(x >> 24);
         }
         return b;
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    test::AprsIsServer server;
    ASSERT_TRUE(server.ok());
    server.onLogin = [&](test::AprsIsServer& s) { s.Send(c.burst()); };
    LinkStation st(server, server.port());
    st.Start();
    ASSERT_TRUE(st.RunUntil([&] { return !server.logins.empty(); }, 60));
    ASSERT_TRUE(st.RunUntil([&] { return !server.Sending(); }, 300));
    ExpectLoginFirst(server, kLogin);
    // Then a good line, repeated until it is taken (the burst may cut the first).
    int ticks = 0;
    st.t.host.SetTickHook([&] {
      if (++ticks % 40 == 0 && server.HasClient()) {
        server.Send("\r\nMARK1>APRS,TCPIP*:!4000.00N/07500.00W-After the burst\r\n");
      }
      server.Poll();
    });
    ASSERT_TRUE(st.RunUntil([&] { return st.Row("MARK1") > 0; }, 300));
    st.ExpectTablesIntact();
  }
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

bool TrafficHas(const State& st, const std::string& part) {
  for (int r = 1; r <= std::min(st.tables.trafficCount, kTrafficRows - 1); ++r) {
    if (st.tables.trafficLog[static_cast<std::size_t>(r)].Trimmed().find(part) !=
        std::string::npos) {
      return true;
    }
  }
  return false;
}

// A message from the internet to a station heard on the radio a minute ago
// goes to the TNC as a third-party packet, the sender's position after it;
// once the addressee is heard on the internet, its messages stay there.
TEST(IgateToRadio, MessageReachesTheTncUntilTheAddresseeIsHeardOnTheInternet) {
  test::AprsIsServer server;
  ASSERT_TRUE(server.ok());
  LinkStation st(server, server.port(), kCode, {"stations=340", "igate_rf=on"});
  st.Start();
  st.t.state.settings.xmtEnabled = -1;
  ASSERT_TRUE(st.RunUntil([&] { return st.Link() == NetLink::kVerified; }, 60));
  st.Hear("N1RFA>APRS,WIDE1-1:!4100.00N/07300.00W-On the radio");
  st.Hear("N1RFB>APRS,W1DIG*,WIDE2-1:!4110.00N/07310.00W-Also on the radio");
  ASSERT_TRUE(st.RunUntil([&] { return st.Row("N1RFB") > 0; }, 30));
  const double heard = st.Now();
  ASSERT_TRUE(st.RunUntil([&] { return st.Now() - heard > 60; }, 70));

  server.Send("K2BBB>APRS,TCPIP*,qAC,T2TEST:!4000.00N/07400.00W-Sender home\r\n");
  server.Send("K2BBB>APRS,TCPIP*,qAC,T2TEST::N1RFA    :Hello RF station{7\r\n");
  // The same message again at once (the link's time runs apart from the
  // simulated clock, so "at once" is one burst).
  server.Send("K2BBB>APRS,TCPIP*,qAC,T2TEST::N1RFA    :Hello RF station{7\r\n");
  const std::string gated = "}K2BBB>APRS,TCPIP,K1NET*::N1RFA    :Hello RF station{7\r";
  const std::string position = "}K2BBB>APRS,TCPIP,K1NET*:!4000.00N/07400.00W-Sender home\r";
  ASSERT_TRUE(st.RunUntil([&] { return Count(st.tnc->sent, position) == 1; }, 30));
  EXPECT_EQ(Count(st.tnc->sent, gated), 1u);
  EXPECT_LT(st.tnc->sent.find(gated), st.tnc->sent.find(position));
  EXPECT_TRUE(TrafficHas(st.t.state, "to radio: message to N1RFA"));

  ASSERT_TRUE(
      st.RunUntil([&] { return st.t.state.gate.counts.Of(GateReason::kNotToRfDupe) == 1; }, 300));
  // N1RFA shows up on the internet.
  server.Send("N1RFA>APRS,TCPIP*,qAC,T2TEST:>Now on the internet\r\n");
  server.Send("K2BBB>APRS,TCPIP*,qAC,T2TEST::N1RFA    :Second try{8\r\n");
  server.Send("K2BBB>APRS,TCPIP*,qAC,T2TEST::N1RFB    :For the other one{9\r\n");
  ASSERT_TRUE(st.RunUntil(
      [&] {
        return Count(st.tnc->sent, "}K2BBB>APRS,TCPIP,K1NET*::N1RFB    :For the other one{9\r") ==
               1;
      },
      300));
  EXPECT_EQ(Count(st.tnc->sent, gated), 1u);
  EXPECT_EQ(Count(st.tnc->sent, "Second try"), 0u);
  // Half an hour has not passed: no second position.
  EXPECT_EQ(Count(st.tnc->sent, "Sender home"), 1u);
  const GateCounts& c = st.t.state.gate.counts;
  EXPECT_EQ(c.Of(GateReason::kToRf), 2);
  EXPECT_EQ(c.Of(GateReason::kToRfPosition), 1);
  EXPECT_EQ(c.Of(GateReason::kNotToRfDupe), 1);
  EXPECT_EQ(c.Of(GateReason::kNotToRfOnNet), 1);
  EXPECT_TRUE(TrafficHas(st.t.state, "not to radio: N1RFA last heard on the internet"));
  // Messages to and from the own call never go to the radio.
  EXPECT_EQ(Count(st.tnc->sent, "K1NET    :"), 0u);
  st.ExpectTablesIntact();
}

TEST(IgateToRadio, AtMostSixAMinute) {
  test::AprsIsServer server;
  ASSERT_TRUE(server.ok());
  LinkStation st(server, server.port(), kCode, {"igate_rf=on"});
  st.Start();
  st.t.state.settings.xmtEnabled = -1;
  ASSERT_TRUE(st.RunUntil([&] { return st.Link() == NetLink::kVerified; }, 60));
  st.Hear("N1RFA>APRS:!4100.00N/07300.00W-On the radio");
  ASSERT_TRUE(st.RunUntil([&] { return st.Row("N1RFA") > 0; }, 30));
  for (int i = 1; i <= 12; ++i) {
    server.Send("K2BBB>APRS,TCPIP*,qAC,T2TEST::N1RFA    :Burst " + std::to_string(i) + "{" +
                std::to_string(i) + "\r\n");
  }
  const GateCounts& c = st.t.state.gate.counts;
  ASSERT_TRUE(st.RunUntil(
      [&] { return c.Of(GateReason::kToRf) + c.Of(GateReason::kNotToRfRate) == 12; }, 30));
  EXPECT_EQ(c.Of(GateReason::kToRf), 6);
  EXPECT_EQ(Count(st.tnc->sent, "}K2BBB>APRS,TCPIP,K1NET*::N1RFA    :Burst "), 6u);
  // A minute on there is room for more, but ten in five minutes is the most.
  const double burst = st.Now();
  ASSERT_TRUE(st.RunUntil([&] { return st.Now() - burst > 61; }, 70));
  for (int i = 13; i <= 20; ++i) {
    server.Send("K2BBB>APRS,TCPIP*,qAC,T2TEST::N1RFA    :Burst " + std::to_string(i) + "{" +
                std::to_string(i) + "\r\n");
  }
  ASSERT_TRUE(st.RunUntil(
      [&] { return c.Of(GateReason::kToRf) + c.Of(GateReason::kNotToRfRate) == 20; }, 30));
  EXPECT_EQ(c.Of(GateReason::kToRf), 10);
}

// A KISS TNC's fill-in digipeater that only steps in while its igate has
// lost the server.
TEST(IgateDigipeater, DigipeatsOnlyWhileTheInternetLinkIsDown) {
  test::AprsIsServer server;
  ASSERT_TRUE(server.ok());
  LinkStation st(server, server.port(), kCode, {"digipeat=isdown"}, true);
  st.Start();
  st.t.state.settings.xmtEnabled = -1;
  ASSERT_TRUE(st.RunUntil([&] { return st.Link() == NetLink::kVerified; }, 60));
  st.tnc->sent.clear();
  st.tnc->pending += test::KissOf("N0CALL>APRS,WIDE1-1:>While the link is up");
  const GateCounts& c = st.t.state.gate.counts;
  ASSERT_TRUE(st.RunUntil([&] { return c.Of(GateReason::kNotDigiNetUp) == 1; }, 30));

  server.CloseClient();
  server.StopListening();
  ASSERT_TRUE(st.RunUntil([&] { return st.Link() == NetLink::kDown; }, 10));
  st.tnc->pending += test::KissOf("N0CALL>APRS,WIDE1-1:>While the link is down");
  const std::string repeated = "N0CALL>APRS,K1NET,WIDE1*:>While the link is down";
  auto sent = [&] {
    std::size_t n = 0;
    for (const std::string& l : test::KissLines(st.tnc->sent)) n += l == repeated;
    return n;
  };
  ASSERT_TRUE(st.RunUntil([&] { return sent() == 1; }, 30));
  for (const std::string& l : test::KissLines(st.tnc->sent)) {
    EXPECT_EQ(l.find("While the link is up"), std::string::npos) << l;
  }
  EXPECT_EQ(c.Of(GateReason::kDigipeated), 1);
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

int PortOf(const ClientPort& c) {
  const std::string a = c.Address();
  return std::stoi(a.substr(a.rfind(':') + 1));
}

// A station logged in verified to the fake server, with its APRS-IS port
// open on a free loopback port.
struct ServingStation {
  test::AprsIsServer server;
  LinkStation st{server, server.port()};
  std::unique_ptr<ClientPort> port;

  void Start() {
    ASSERT_TRUE(server.ok());
    std::string why;
    ASSERT_EQ(OpenClientListener("127.0.0.1:0", port, why), 0) << why;
    st.SetClients(port.get());
    st.Start();
    ASSERT_TRUE(st.RunUntil([&] { return st.Link() == NetLink::kVerified; }, 60));
  }
  int Port() const { return PortOf(*port); }
};

// Two programs on the station's APRS-IS port see the same radio packets; one
// that never reads is cut off and holds up neither the other nor the station.
TEST(AprsServer, ClientsGetWhatTheRadioHearsAndASlowOneIsCutOff) {
  ServingStation serving;
  ASSERT_NO_FATAL_FAILURE(serving.Start());
  test::AprsIsServer& server = serving.server;
  LinkStation& st = serving.st;
  ClientPort* port = serving.port.get();

  // As Xastir logs in; then a slow one with a tiny socket buffer, receive only.
  const std::string code = std::to_string(test::AprsIsServer::PassCode("N0XAS"));
  test::AprsClient xastir(PortOf(*port), "user N0XAS-1 pass " + code + " vers Xastir 2.1.8");
  test::AprsClient slow(PortOf(*port), "user N0SLO pass -1 vers YAAC 1.0", 2048);
  ASSERT_TRUE(xastir.ok());
  ASSERT_TRUE(slow.ok());
  ASSERT_TRUE(st.RunUntil(
      [&] {
        slow.Poll();
        return xastir.Got("# logresp N0XAS-1 verified, server K1NET") &&
               slow.Got("# logresp N0SLO unverified, server K1NET");
      },
      30));

  // Chunks of radio packets: the quick client gets every one whole, in order.
  const std::string pad(90, 'x');
  std::vector<std::string> expected;
  for (int chunk = 0; chunk < 12; ++chunk) {
    for (int i = 0; i < 100; ++i) {
      const std::string n = std::to_string(chunk * 100 + i);
      st.Hear("N" + n + "A>APRS,WIDE1-1:>status " + n + " " + pad);
      expected.push_back("N" + n + "A>APRS,WIDE1-1,qAR,K1NET:>status " + n + " " + pad);
    }
    ASSERT_TRUE(st.RunUntil([&] { return xastir.Got(expected.back()); }, 60)) << chunk;
  }
  EXPECT_EQ(xastir.Packets(), expected);
  EXPECT_EQ(st.t.state.gate.server.cutOff, 1);
  ASSERT_TRUE(st.RunUntil(
      [&] {
        slow.Poll();
        return slow.closed();
      },
      10));
  // The station kept up: every line was decoded, none skipped.
  EXPECT_EQ(st.t.state.loop.drops.Of(DropReason::kCatchUp), 0);

  // A verified client's packet goes to the internet; an unverified one's does not.
  test::AprsClient receiveOnly(PortOf(*port), "user N0UNV pass 12345 vers APRSdroid 1.6");
  ASSERT_TRUE(
      st.RunUntil([&] { return receiveOnly.Got("# logresp N0UNV unverified, server K1NET"); }, 30));
  receiveOnly.Send("N0UNV>APRS,TCPIP*:>Not passed on\r\n");
  ASSERT_TRUE(st.RunUntil([&] { return st.t.state.gate.server.unverified == 1; }, 30));
  xastir.Send("N0XAS-1>APX218,TCPIP*:>From Xastir\r\n");
  ASSERT_TRUE(
      st.RunUntil([&] { return server.Received("N0XAS-1>APX218,TCPIP*:>From Xastir"); }, 30));
  EXPECT_FALSE(server.ReceivedStarting("N0UNV>"));
  EXPECT_TRUE(receiveOnly.Got("N0XAS-1>APX218,TCPIP*,qAC,K1NET:>From Xastir"));
  // Keep-alives come at least every 30 s.
  const std::size_t before = receiveOnly.lines.size();
  ASSERT_TRUE(st.RunUntil(
      [&] {
        receiveOnly.Poll();
        for (std::size_t i = before; i < receiveOnly.lines.size(); ++i) {
          if (receiveOnly.lines[i].rfind("# KIVOnet K01 ", 0) == 0) return true;
        }
        return false;
      },
      30))
      << [&] {
           std::string all;
           for (const auto& l : receiveOnly.lines) all += l + "\n";
           return all;
         }();
  st.ExpectTablesIntact();
}

TEST(AprsServer, PassCodesAndLogins) {
  EXPECT_EQ(AprsPassCode("N0CALL"), test::AprsIsServer::PassCode("N0CALL"));
  EXPECT_EQ(AprsPassCode("n0call-9"), AprsPassCode("N0CALL"));
  EXPECT_EQ(AprsPassCode("K1NET"), test::AprsIsServer::PassCode("K1NET"));
  const std::string code = std::to_string(AprsPassCode("N0XAS"));
  const struct {
    const char* name;
    std::string line;
    bool ok, verified;
    const char* software;
  } kCases[] = {
      {"verified", "user N0XAS pass " + code + " vers Xastir 2.1.8", true, true, "Xastir 2.1.8"},
      {"with a filter", "user n0xas-2 pass " + code + " vers YAAC 1.0 filter r/39/-77/50", true,
       true, "YAAC 1.0"},
      {"receive only", "user N0XAS pass -1 vers Xastir 2.1.8", true, false, "Xastir 2.1.8"},
      {"wrong code", "user N0XAS pass 1 vers Xastir 2.1.8", true, false, "Xastir 2.1.8"},
      {"no pass", "user N0XAS vers Xastir 2.1.8", true, false, "Xastir 2.1.8"},
      {"not a login", "N0XAS>APRS:>hello", false, false, ""},
      {"bad call", "user N0X/AS pass 1 vers x y", false, false, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const ClientLogin l = ParseClientLogin(c.line);
    EXPECT_EQ(l.ok, c.ok);
    EXPECT_EQ(LoginVerified(l), c.verified);
    if (c.ok) {
      EXPECT_EQ(l.software, c.software);
    }
  }
  EXPECT_EQ(ServedLine("N0CALL>APRS,WIDE1-1*:>x\r", true, "K1NET"),
            "N0CALL>APRS,WIDE1-1*,qAR,K1NET:>x");
  EXPECT_EQ(ServedLine("N0CALL>APRS,TCPIP*,qAC,T2:>x", false, "K1NET"),
            "N0CALL>APRS,TCPIP*,qAC,T2:>x");
  EXPECT_EQ(ServedLine("N0CALL>APRS,RFONLY:>x", true, "K1NET"), "");
  EXPECT_EQ(ServedLine("garbage", true, "K1NET"), "");
}

// Two stations on the network side of the server, one numbering its lines
// the old way (everything after the "{" is its number), one a reply-ack
// client: each gets its own form from us, and both see their acks.
TEST(AprsIs, MessagesThroughTheServerWithReplyAcksOnOneSideOnly) {
  test::AprsIsServer server;
  ASSERT_TRUE(server.ok());
  server.onLogin = [](test::AprsIsServer& s) {
    s.Send("W1OLD>APRS,TCPIP*,qAC,T2TEST::K1NET    :Are you there?{42\r\n");
    s.Send("W2NEW>APRS,TCPIP*,qAC,T2TEST::K1NET    :Anyone home?{AB}\r\n");
  };
  std::vector<std::string> toOld, toNew;  // what each of them was sent by us
  server.onLine = [&](test::AprsIsServer& s, const std::string& line) {
    const std::size_t colon = line.find(':');
    if (line.rfind("K1NET>", 0) != 0 || colon == std::string::npos) return;
    const std::string payload = line.substr(colon + 1);
    if (payload.size() < 12 || payload[0] != ':' || payload[10] != ':') return;
    const std::string to = payload.substr(1, 9), text = payload.substr(11);
    const std::size_t brace = text.rfind('{');
    if (to == "W1OLD    ") {
      toOld.push_back(text);
      if (text.rfind("ack", 0) != 0 && brace != std::string::npos) {
        s.Send("W1OLD>APRS,TCPIP*,qAC,T2TEST::K1NET    :ack" + text.substr(brace + 1) + "\r\n");
      }
    } else if (to == "W2NEW    ") {
      toNew.push_back(text);
      if (text.rfind("ack", 0) != 0 && brace != std::string::npos) {
        const std::string number = text.substr(brace + 1, text.find('}', brace) - brace - 1);
        s.Send("W2NEW>APRS,TCPIP*,qAC,T2TEST::K1NET    :ack" + number + "}\r\n");
      }
    }
  };
  LinkStation st(server, server.port());
  st.Start();
  const std::string us = "K1NET>APRS,TCPIP*,qAC,KIVOTEST::";
  ASSERT_TRUE(st.RunUntil(
      [&] {
        return server.Forwarded(us + "W1OLD    :ack42") &&
               server.Forwarded(us + "W2NEW    :ackAB}");
      },
      120));
  ASSERT_TRUE(st.t.keys.Type("SW1OLD{Enter}Yes, here{Enter}{Wait 2}SW2NEW{Enter}Here too{Enter}"));
  const Tables& tb = st.t.state.tables;
  ASSERT_TRUE(st.RunUntil(
      [&] {
        return tb.outgoingCount == 2 &&
               OutgoingState(tb.outgoingMessages[1]) == LineState::kAcked &&
               OutgoingState(tb.outgoingMessages[2]) == LineState::kAcked;
      },
      120));
  EXPECT_TRUE(server.Forwarded(us + "W1OLD    :Yes, here{1"));
  EXPECT_TRUE(server.Forwarded(us + "W2NEW    :Here too{01}AB"));
  // The old side never sees a reply-ack number; the reply-ack side gets one on every line.
  for (const std::string& text : toOld) EXPECT_EQ(text.find('}'), std::string::npos) << text;
  for (const std::string& text : toNew) EXPECT_NE(text.find('}'), std::string::npos) << text;
  EXPECT_EQ(tb.outgoingMessages[1], "To W1OLD    *Yes, here{1");
  EXPECT_EQ(tb.outgoingMessages[2], "To W2NEW    *Here too{01}");
  ExpectLoginFirst(server, kLogin);
  st.ExpectTablesIntact();
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

// A server away for minutes is called at most half a minute apart, so the
// station is logged in again soon after it is back, the login first.
TEST(AprsIs, AServerBackAfterALongOutageIsRejoinedWithinHalfAMinute) {
  test::AprsIsServer server;
  ASSERT_TRUE(server.ok());
  const int port = server.port();
  LinkStation st(server, port);
  st.Start();
  ASSERT_TRUE(st.RunUntil([&] { return st.Link() == NetLink::kVerified; }, 60));
  server.CloseClient();
  server.StopListening();
  ASSERT_TRUE(st.RunUntil([&] { return st.Link() == NetLink::kDown; }, 10));
  EXPECT_FALSE(st.RunUntil([] { return false; }, 160));
  const double back = st.Now();
  ASSERT_TRUE(server.Listen(port));
  ASSERT_TRUE(st.RunUntil([&] { return server.logins.size() == 2; }, 120));
  RecordProperty("rejoin_seconds", std::to_string(st.Now() - back));
  EXPECT_LE(st.Now() - back, 30);
  ASSERT_TRUE(st.RunUntil([&] { return st.Link() == NetLink::kVerified; }, 10));
  ExpectLoginFirst(server, kLogin);
}

// With a filter that passes nothing, the server's keep-alives are all the
// link hears: that is life, and the watchdog leaves the link up.
TEST(AprsIs, AQuietVerifiedLinkWithKeepAlivesStaysUp) {
  test::AprsIsServer server;
  ASSERT_TRUE(server.ok());
  server.keepAlivePolls = 364;  // every 20 s, as the network's servers send them
  LinkStation st(server, server.port());
  st.Start();
  ASSERT_TRUE(st.RunUntil([&] { return st.Link() == NetLink::kVerified; }, 60));
  const double since = st.Now();
  EXPECT_FALSE(st.RunUntil([&] { return st.Link() != NetLink::kVerified; }, 30 * 60))
      << "the link went " << static_cast<int>(st.Link());
  EXPECT_GE(st.Now() - since, 30 * 60 - 1);
  EXPECT_EQ(server.connections, 1);
  EXPECT_EQ(server.logins.size(), 1u);
  EXPECT_LT(st.t.state.transmit.deadCount, 3);
}

// A server gone in the middle of a packet: the piece is not decoded but
// counted, and what comes after the station called again is heard whole.
TEST(AprsIs, APacketCutByAClosedConnectionIsCountedNotDecoded) {
  test::AprsIsServer server;
  ASSERT_TRUE(server.ok());
  bool cut = false;
  server.onLogin = [&cut](test::AprsIsServer& s) {
    if (!cut) {
      s.Send("W1CUT>APRS,TCPIP*,qAC,T2TEST:!4903.50N/07201.75W-cut sh");
    } else {
      s.Send("W1OK>APRS,TCPIP*,qAC,T2TEST:!4904.50N/07202.75W-whole\r\n");
    }
  };
  LinkStation st(server, server.port());
  st.Start();
  ASSERT_TRUE(st.RunUntil([&] { return server.logins.size() == 1 && !server.Sending(); }, 60));
  ASSERT_TRUE(st.RunUntil([] { return false; }, 2) == false);  // the piece is read
  cut = true;
  server.CloseClient();
  ASSERT_TRUE(st.RunUntil([&] { return st.Row("W1OK") > 0; }, 60));
  EXPECT_LT(st.Row("W1CUT"), 0);
  EXPECT_EQ(st.t.state.loop.drops.Of(DropReason::kLineCut), 1);
  ExpectLoginFirst(server, kLogin);
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

// A client's filter, from its login line, a "#filter" line and a message to
// SERVER, decides what it is served; a client without one gets everything.
TEST(AprsServer, EachClientGetsWhatItsFilterAsksFor) {
  ServingStation serving;
  ASSERT_NO_FATAL_FAILURE(serving.Start());
  test::AprsIsServer& server = serving.server;
  LinkStation& st = serving.st;

  const std::string code = std::to_string(AprsPassCode("N0FIL"));
  // 100 km around Boston, not N1ABC; one word it cannot read.
  test::AprsClient filtered(serving.Port(), "user N0FIL pass " + code +
                                                " vers Xastir 2.1.8 filter r/42.36/-71.06/100 "
                                                "-b/N1ABC x/what");
  test::AprsClient everything(serving.Port(), "user N0ALL pass -1 vers YAAC 1.0");
  ASSERT_TRUE(st.RunUntil(
      [&] {
        return filtered.Got("# filter x/what not understood, ignored") &&
               everything.Got("# logresp N0ALL unverified, server K1NET");
      },
      30));

  const std::vector<std::string> heard = {
      "N1XYZ-9>APRS,W1AW*,WIDE2:=4230.10N/07110.20W>090/045 mobile",  // in range
      "W1AW>APRS,WIDE2-1:!4145.00N/07243.00W#Newington",              // 155 km away
      "N1ABC>APRS:!4210.00N/07130.00W-Framingham",                    // in range, held back
      "N1XYZ-9>APRS,WIDE2-1:>status, placed by the table",            // no position of its own
      "K5TX>APRS::N0FIL    :For the filtered one{1",                  // to the client itself
      "N9END>APRS:!4211.00N/07131.00W-Last",
  };
  for (const std::string& l : heard) st.Hear(l);
  const auto served = [](std::string line) { return line.insert(line.find(':'), ",qAR,K1NET"); };
  ASSERT_TRUE(st.RunUntil(
      [&] { return filtered.Got(served(heard.back())) && everything.Got(served(heard.back())); },
      30));
  std::vector<std::string> all;
  for (const std::string& l : heard) all.push_back(served(l));
  EXPECT_EQ(everything.Packets(), all);
  EXPECT_EQ(filtered.Packets(), (std::vector<std::string>{all[0], all[3], all[4], all[5]}));
  EXPECT_EQ(st.t.state.gate.server.filtered, 2);

  // A new filter in force at once, and said so.
  filtered.Send("#filter b/W1AW\r\n");
  ASSERT_TRUE(st.RunUntil([&] { return filtered.Got("# filter b/W1AW active"); }, 30));
  st.Hear("N1XYZ-9>APRS:>not for the buddy list");
  st.Hear("W1AW>APRS:>the buddy");
  ASSERT_TRUE(st.RunUntil([&] { return everything.Got("W1AW>APRS,qAR,K1NET:>the buddy"); }, 30));
  ASSERT_TRUE(st.RunUntil([&] { return filtered.Got("W1AW>APRS,qAR,K1NET:>the buddy"); }, 30));
  EXPECT_FALSE(filtered.Got("N1XYZ-9>APRS,qAR,K1NET:>not for the buddy list"));

  // A message to SERVER sets it too, and goes nowhere else.
  filtered.Send("N0FIL>APRS,TCPIP*::SERVER   :filter default\r\n");
  ASSERT_TRUE(st.RunUntil([&] { return filtered.Got("# filter off: every packet heard"); }, 30));
  st.Hear("N1XYZ-9>APRS:>everything again");
  ASSERT_TRUE(
      st.RunUntil([&] { return filtered.Got("N1XYZ-9>APRS,qAR,K1NET:>everything again"); }, 30));
  EXPECT_FALSE(server.ReceivedStarting("N0FIL>"));
  for (const std::string& l : everything.lines) EXPECT_EQ(l.find("SERVER"), std::string::npos) << l;
  EXPECT_EQ(st.t.state.gate.server.passedOn, 0);
  st.ExpectTablesIntact();
}

}  // namespace
}  // namespace kivo
