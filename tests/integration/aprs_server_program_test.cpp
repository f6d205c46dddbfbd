// The program with --aprs-server: other APRS programs log in to it as to an
// APRS-IS server and see what its radio hears.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "headless_home.h"
#include "net/aprs_server.h"
#include "support/aprs_client.h"
#include "support/loopback.h"

namespace kivo {
namespace {

const std::vector<std::string> kRadio = {
    "W1AW>APRS,WIDE2-1:!4145.00N/07243.00W#PHG5360 Newington digipeater",
    "N1XYZ-9>APRS,W1AW*,WIDE2:=4230.10N/07110.20W>090/045 mobile on the pike",
    "N1ABC>APRS:!4210.00N/07130.00W-Framingham",
    "W1XYZ>APRS,WIDE1-1:!4212.00N/07132.00W-Natick",
    "N9END>APRS:!4211.00N/07131.00W-Last",
};

TEST(AprsServerProgram, XastirAndAReceiveOnlyClientSeeTheSameRadioPackets) {
  test::HeadlessHome home;
  home.WriteLines("LOGS/CAPTURE.TXT", kRadio);
  // The replay begins once the TNC is set up, two lines a second.
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 2\nCOM2: NET\n");
  ConfigImage image = test::BostonStation(true, "Server station");
  image.settings.tncBaud = "38400";  // a short TNC set-up
  home.WriteConfig(image);
  const int port = test::FreeLoopbackPort();
  int status = -1;
  std::thread station([&] {
    status = home.Run({"--realtime", "--run-seconds", "16", "--keys", "{Wait 1}", "--aprs-server",
                       std::to_string(port), "--dump-state", home.File("dump.txt")});
  });
  // As Xastir logs in (its own call and pass code), and one that only listens.
  const std::string code = std::to_string(AprsPassCode("N0XAS"));
  std::unique_ptr<test::AprsClient> xastir, listener;
  for (int i = 0; i < 100 && !(xastir && xastir->ok()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    xastir = std::make_unique<test::AprsClient>(
        port, "user N0XAS pass " + code + " vers Xastir 2.1.8 filter r/42.3/-71.0/200");
  }
  ASSERT_TRUE(xastir && xastir->ok());
  listener = std::make_unique<test::AprsClient>(port, "user N0LIS pass -1 vers YAAC 1.0");
  const std::string last = "N9END>APRS,qAR,K1KIV:!4211.00N/07131.00W-Last";
  for (int i = 0; i < 300 && !(xastir->Got(last) && listener->Got(last)); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  station.join();
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(xastir->Got("# logresp N0XAS verified, server K1KIV"));
  EXPECT_TRUE(listener->Got("# logresp N0LIS unverified, server K1KIV"));
  ASSERT_TRUE(xastir->Got(last)) << [&] {
    std::string all;
    for (const std::string& l : xastir->lines) all += l + "\n";
    return all;
  }();
  EXPECT_EQ(xastir->Packets(), listener->Packets());
  EXPECT_FALSE(xastir->Packets().empty());
  for (const std::string& l : xastir->Packets())
    EXPECT_NE(l.find(",qAR,K1KIV:"), std::string::npos);
  const test::StateDump dump(home.Read("dump.txt"));
  EXPECT_EQ(dump.values.at("AprsServer.logins"), "2");
}

TEST(AprsServerProgram, AnAddressThatCannotBeHadStopsTheStartWithAReason) {
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(false, "Server station"));
  EXPECT_NE(home.Run({"--run-seconds", "1", "--aprs-server", "192.0.2.1:14580"}), 0);
}

}  // namespace
}  // namespace kivo
