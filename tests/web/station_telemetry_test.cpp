// One station's telemetry and weather for the browser: the graph pages as
// PNG images and the values as JSON, through the server and the queue, and
// from the real program hearing a digipeater.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "gfx/png.h"
#include "integration/headless_home.h"
#include "platform/web/web_server.h"
#include "raw_http.h"
#include "station/web_telemetry.h"
#include "station_process.h"
#include "support/test_station.h"
#include "telemetry/history.h"

namespace kivo {
namespace {

using nlohmann::json;
using test::BodyOf;
using test::RawExchange;
using test::StatusOf;

std::string Get(const std::string& target) {
  return test::GetRequest(target);
}

// A PNG's width and height from its header; 0 x 0 when it is none.
std::pair<int, int> PngSize(const std::string& png) {
  if (png.size() < 24 || png.substr(1, 3) != "PNG") return {0, 0};
  auto be = [&png](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

class StationTelemetryAnswer : public ::testing::Test {
 protected:
  StationTelemetryAnswer() {
    station.clock.Set("2026-01-01T12:00:00");
    TelemetryState& t = station.state.telemetry;
    const int64_t noon = 20454 * 86400LL + 12 * 3600;
    for (const char* d :
         {"PARM.Battery,Temp", "UNIT.V,C", "EQNS.0,0.1,0,0,1,-40", "BITS.11111111,Hilltop power"}) {
      FileDefinition(t, "W1DIG", d, noon - 7200);
    }
    FileTelemetry(t, "W1DIG", *ParseTelemetryReport("T#001,120,50,0,0,0,10000000"),
                  noon - 7 * 3600);
    FileTelemetry(t, "W1DIG", *ParseTelemetryReport("T#007,132,61,0,0,0,10000000"), noon - 600);
    FileWeather(t, "W1DIG", *ReadWeatherRecord("_220/004g005t077"), noon - 300);
  }
  ConsoleQueue::Reply Ask(const std::string& q) {
    return StationAnswer(station.state, station.clock, q);
  }
  test::TestStation station;
};

TEST_F(StationTelemetryAnswer, TheJsonHoldsNamesScaledValuesAndLocalTimes) {
  station.state.settings.timeZone = -5;
  const ConsoleQueue::Reply r = Ask("w1dig/telemetry.json?hours=6");
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.type, "application/json");
  const json j = json::parse(r.body);
  EXPECT_EQ(j["call"], "W1DIG");
  EXPECT_EQ(j["title"], "Hilltop power");
  EXPECT_EQ(j["hours"], 6);
  EXPECT_EQ(j["zone"], "-05:00");
  EXPECT_EQ(j["channels"][0]["name"], "Battery");
  EXPECT_EQ(j["channels"][0]["unit"], "V");
  EXPECT_EQ(j["latest"]["sequence"], 7);
  EXPECT_NEAR(j["latest"]["values"][0].get<double>(), 13.2, 1e-6);
  EXPECT_EQ(j["latest"]["raw"][0], 132);
  EXPECT_EQ(j["latest"]["time"], "2026-01-01T11:50:00-05:00");
  EXPECT_EQ(j["latest"]["bits"], "10000000");
  EXPECT_EQ(j["telemetry"].size(), 1u) << "the report of seven hours ago is outside six";
  ASSERT_EQ(j["weather"].size(), 1u);
  EXPECT_EQ(j["weather"][0]["temperatureF"], 77);
  EXPECT_EQ(json::parse(Ask("W1DIG/telemetry.json?hours=48").body)["telemetry"].size(), 2u);
}

TEST_F(StationTelemetryAnswer, PicturesAndRefusals) {
  for (const char* q : {"W1DIG/telemetry.png", "W1DIG/weather.png?hours=1"}) {
    SCOPED_TRACE(q);
    const ConsoleQueue::Reply r = Ask(q);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.type, "image/png");
    EXPECT_EQ(PngSize(r.body), std::make_pair(640, 350));
  }
  const struct {
    const char* question;
    int status;
  } kCases[] = {{"N0NONE/telemetry.json", 404},
                {"W1DIG/other.json", 404},
                {"W1DIG/telemetry.json?hours=", 400},
                {"W1DIG/telemetry.json?hours=-1", 400},
                {"W1DIG/telemetry.json?days=1", 400},
                {"telemetry.json", 400},
                {"/telemetry.json", 400},
                {"ABCDEFGHIJK/telemetry.json", 400}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.question);
    EXPECT_EQ(Ask(c.question).status, c.status);
  }
}

// The server asks the loop the call, the file and the span alone.
TEST(StationTelemetryServer, PassesOnlyWellFormedQuestions) {
  ConsoleQueue queue;
  WebServerConfig c;
  c.port = 0;
  WebServer server(queue, c);
  std::string why;
  ASSERT_TRUE(server.Start(why)) << why;
  std::atomic<bool> stop{false};
  std::vector<std::string> asked;
  std::mutex askedMutex;
  std::thread loop([&] {
    while (!stop.load()) {
      while (auto q = queue.TakeQuestion()) {
        {
          std::lock_guard lock(askedMutex);
          asked.push_back(q->second);
        }
        queue.AnswerQuestion(q->first,
                             ConsoleQueue::Reply{200, "text/plain", "answer " + q->second});
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const std::string reply =
      RawExchange(server.port(), Get("/stations/W1DIG-9/telemetry.png?hours=6"));
  EXPECT_EQ(StatusOf(reply), 200);
  EXPECT_EQ(BodyOf(reply), "answer W1DIG-9/telemetry.png?hours=6");
  EXPECT_EQ(StatusOf(RawExchange(server.port(), Get("/stations/W1WX/weather.png"))), 200);
  for (const char* bad :
       {"/stations/W1DIG/telemetry.json?hours=x", "/stations/W1DIG/telemetry.json?hours=1000",
        "/stations/W1DIG/other.png", "/stations/W1D%2FG/telemetry.png",
        "/stations/ABCDEFGHIJ/telemetry.json", "/stations/W1DIG/../telemetry.json"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(StatusOf(RawExchange(server.port(), Get(bad))), 200);
  }
  stop.store(true);
  loop.join();
  std::lock_guard lock(askedMutex);
  EXPECT_EQ(asked, (std::vector<std::string>{"W1DIG-9/telemetry.png?hours=6", "W1WX/weather.png"}));
}

// The real program hearing a digipeater: its battery in the browser.
TEST(StationTelemetryServed, ADigipeatersBatteryInTheBrowser) {
  test::HeadlessHome home;
  home.Write("SYSTEM/KIVOKEPS.ORB", "");
  // Ten seconds of statuses first: the TNC's start-up throws away what it hears.
  std::vector<std::string> capture;
  for (int i = 0; i < 500; ++i) capture.push_back("FILL>APRS:>filler " + std::to_string(i));
  for (const char* line :
       {"W1DIG>APRS,WIDE2-1::W1DIG    :PARM.Battery,Temp", "W1DIG>APRS,WIDE2-1::W1DIG    :UNIT.V,C",
        "W1DIG>APRS,WIDE2-1::W1DIG    :EQNS.0,0.1,0,0,1,-40",
        "W1DIG>APRS,WIDE2-1:T#007,132,061,000,000,000,10000000"})
    capture.push_back(line);
  home.WriteLines("LOGS/CAPTURE.TXT", capture);
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 50\nCOM2: NET\n");
  home.WriteConfig(test::BostonStation(true, "Served"));
  test::StationProcess station({"--headless", "--realtime", "--home", home.path(), "--serve",
                                "127.0.0.1:0", "--keys", "{Wait 1}"},
                               home.File("stderr.txt"));
  ASSERT_TRUE(station.started());
  const std::string address = station.ConsoleAddress();
  ASSERT_FALSE(address.empty()) << station.Errors();
  const int port = test::PortOf(address);
  json j;
  for (int i = 0; i < 600; ++i) {
    const std::string reply = RawExchange(port, Get("/stations/W1DIG/telemetry.json"));
    if (StatusOf(reply) == 200) {
      j = json::parse(BodyOf(reply), nullptr, false);
      if (!j.is_discarded() && j["latest"].is_object()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(j.is_object()) << station.Errors();
  EXPECT_EQ(j["channels"][0]["name"], "Battery");
  EXPECT_NEAR(j["latest"]["values"][0].get<double>(), 13.2, 1e-6);
  const std::string png = BodyOf(RawExchange(port, Get("/stations/W1DIG/telemetry.png?hours=24")));
  EXPECT_EQ(PngSize(png), std::make_pair(640, 350));
  EXPECT_EQ(StatusOf(RawExchange(port, Get("/stations/N0NONE/telemetry.json"))), 404);
  EXPECT_EQ(station.StopWith(SIGTERM), 0) << station.Errors();
}

}  // namespace
}  // namespace kivo
