#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "aprs_is_server.h"
#include "core/error_trap.h"
#include "core/fixed_row.h"
#include "net/net_link.h"
#include "platform/port_map.h"
#include "setup/config_file.h"
#include "station/main_loop.h"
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

 private:
  std::shared_ptr<TncLine> line_;
};

// A whole station, configured from its file: a memory TNC on COM1 and the
// internet link on COM2 through the port map's NET access device. The test
// server is polled at every tick of the simulated clock.
class LinkStation {
 public:
  LinkStation(test::AprsIsServer& server, int connectPort)
      : server_(server),
        driver_([this](int channel, std::string_view name, int baud,
                       std::unique_ptr<SerialBackend>& out, std::string& why) {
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
    st.net.passCode = "12345";
    st.net.serverFilter = "r/39.0/-77.0/100";
    SaveNetCredentials(st, p_);
    t.state = State{};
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
  }
  // Runs main-loop passes until done() or maxSeconds of simulated time.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    return test::RunPassesUntil(t.state, p_, t.clock, done, maxSeconds);
  }
  int Row(const std::string& call) const { return test::StationRow(t.state, call); }
  void ExpectTablesIntact() const {
    const Tables& tb = t.state.tables;
    EXPECT_GE(tb.stationCount, 0);
    EXPECT_LE(tb.stationCount, kStationCapacity);
    EXPECT_GE(tb.statusCount, 0);
    EXPECT_LE(tb.statusCount, kStatusCapacity);
    EXPECT_EQ(tb.stationRecord[0].Get(rec::kCall), "K1NET    ");
    EXPECT_FALSE(t.state.loop.quitRequested);
  }

  test::TestStation t;
  std::shared_ptr<TncLine> tnc = std::make_shared<TncLine>();

 private:
  test::AprsIsServer& server_;
  SerialDriver driver_;
  PortOpener ports_;
  Platform p_;
};

constexpr char kLogin[] = "user K1NET     pass 12345 vers KIVOnetK01 filter r/39.0/-77.0/100";

TEST(AprsIs, LogsInDecodesSendsFeedsAndComesBackAfterADrop) {
  test::AprsIsServer server;
  ASSERT_TRUE(server.ok());
  server.onLogin = [](test::AprsIsServer& s) {
    s.Send("W1AW>APRS,TCPIP*,qAC,T2TEST:!4903.50N/07201.75W-Hello from the server\r\n");
  };
  LinkStation st(server, server.port());
  st.Start();

  // Alt-C at the start-up terminal dialled; the connection report brings the login.
  ASSERT_TRUE(st.RunUntil([&] { return !server.logins.empty(); }, 60));
  EXPECT_EQ(server.logins.front(), kLogin);
  ASSERT_TRUE(st.RunUntil([&] { return st.Row("W1AW") > 0; }, 60));

  // Own packets go out in the internet form (the beacon scheduler sends them).
  ASSERT_TRUE(st.RunUntil([&] { return server.ReceivedStarting("K1NET>APRS,TCPIP*:"); }, 900));

  // Feeding: a line heard on the TNC is copied to the server as it is.
  const std::string heard = "N0CALL>APRS,WIDE2-1:!4903.50N/07201.75W-Heard on RF";
  st.tnc->pending += heard + "\r";
  ASSERT_TRUE(st.RunUntil([&] { return server.Received(heard); }, 60));

  // The server drops the link; the watchdog reconnects and logs in again.
  server.CloseClient();
  ASSERT_TRUE(st.RunUntil([&] { return server.logins.size() == 2; }, 400));
  EXPECT_EQ(server.connections, 2);
  EXPECT_EQ(server.logins.back(), kLogin);
  st.ExpectTablesIntact();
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
  st.ExpectTablesIntact();

  // A silent server appears on that port: the watchdog's redial reaches it,
  // and with nothing ever heard it redials into the open link again.
  test::AprsIsServer silent(port);
  ASSERT_TRUE(silent.ok());
  silent.answerLogin = false;
  live = &silent;
  st.t.host.SetTickHook([&] { live->Poll(); });
  ASSERT_TRUE(st.RunUntil([&] { return !silent.logins.empty(); }, 400));
  EXPECT_EQ(silent.logins.front(), kLogin);
  ASSERT_TRUE(st.RunUntil([&] { return silent.ReceivedStarting("TELNET 127.0.0.1 "); }, 400));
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
