#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "kiss_station.h"
#include "platform/port_map.h"

namespace kivo {
namespace {

// Run by direwolf_peer.sh inside a network namespace with direwolf on
// loopback as the KISS TCP TNC: KIVO_DIREWOLF_PORT is its KISS port and
// KIVO_DIREWOLF_DIR the folder the script and this test talk through.
TEST(DirewolfPeer, StationHearsAndSendsThroughDirewolf) {
  const char* port = std::getenv("KIVO_DIREWOLF_PORT");
  const char* dir = std::getenv("KIVO_DIREWOLF_DIR");
  if (!port || !dir) GTEST_SKIP() << "needs direwolf: run tests/kiss/direwolf_peer.sh";

  PortOpener ports;
  test::KissStation s([&ports](int channel, std::string_view name, int baud,
                               std::unique_ptr<SerialBackend>& out,
                               std::string& why) { return ports(channel, name, baud, out, why); });
  ports = MakePortOpener(s.t.files, s.t.clock);
  ASSERT_EQ(s.t.files.WriteLines(kPortMapName,
                                 {std::string("COM1: KISS TCP 127.0.0.1 ") + port, "COM2: NET"},
                                 Files::Write::kReplace),
            0);
  // A KISS TNC does not digipeat: the station does, through direwolf's transmitter.
  ASSERT_EQ(s.t.files.WriteLines("SYSTEM\\KIVO.INI", {"digipeat=on"}, Files::Write::kReplace), 0);
  // Real time has to pass for direwolf: a little of it on every clock tick.
  s.t.host.SetTickHook([] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
  s.Start();
  ASSERT_TRUE(s.p.serial.IsOpen(1)) << (s.notices.empty() ? "" : s.notices.back());
  s.t.state.settings.xmtEnabled = -1;  // the operator switches transmission on

  ASSERT_TRUE(s.RunUntil([&] { return !s.ConverseLines().empty(); }, 60));
  { std::ofstream ready(std::string(dir) + "/ready"); }
  // direwolf decodes the script's audio and hands the frames over.
  const bool heard = s.RunUntil([&] { return s.Row("W1AW") > 0 && s.Row("K2XYZ-9") > 0; }, 500);
  s.t.host.SetTickHook(nullptr);

  std::ofstream sent(std::string(dir) + "/sent.txt");
  for (const std::string& line : s.ConverseLines())
    sent << "K1KIS>KIVK01,RELAY,WIDE:" << line << "\n";
  ASSERT_TRUE(heard);
  EXPECT_EQ(s.t.state.gate.counts.Of(GateReason::kDigipeated), 2);
  const Tables& tb = s.t.state.tables;
  const std::string w1aw = tb.stationRecord[static_cast<size_t>(s.Row("W1AW"))].str();
  EXPECT_NE(w1aw.find("4903.50N/07201.75W-Test from the air"), std::string::npos) << w1aw;
  const std::string mobile = tb.stationRecord[static_cast<size_t>(s.Row("K2XYZ-9"))].str();
  EXPECT_NE(mobile.find("4100.00N/07400.00W>"), std::string::npos) << mobile;
  EXPECT_NE(tb.stationPath[static_cast<size_t>(s.Row("W1AW"))].view().find("W1AW>APRS,WIDE1-1:"),
            std::string::npos);
}

}  // namespace
}  // namespace kivo
