// The real program with its web console: on the real clock, ended by a
// signal, behind a token, and hearing every line while browsers come and go.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "integration/headless_home.h"
#include "raw_http.h"
#include "replay_rounds.h"
#include "station_process.h"

namespace kivo {
namespace {

using nlohmann::json;
using test::BodyOf;
using test::RawExchange;
using test::StatusOf;

using test::PortOf;

std::string Get(const std::string& target, const std::string& extra = "") {
  return test::GetRequest(target, extra);
}

std::string PostKey(const std::string& name, const std::string& extra = "") {
  return "POST /key HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Kivo-Console: 1\r\n" + extra +
         "Content-Length: " + std::to_string(name.size()) + "\r\nConnection: close\r\n\r\n" + name;
}

// Asks for the status until the page is the one wanted (the station takes a
// key within a pass); the last status read.
json WaitForPage(int port, const std::string& page, const std::string& extra = "") {
  json status;
  for (int i = 0; i < 200; ++i) {
    const std::string body = BodyOf(RawExchange(port, Get("/status.json", extra)));
    status = json::parse(body, nullptr, false);
    if (!status.is_discarded() && status["page"] == page) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return status;
}

TEST(ServedStation, RunsOnTheRealClockAndEndsWithTheBackupOnSigterm) {
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(false, "Served"));
  test::StationProcess station({"--headless", "--realtime", "--home", home.path(), "--serve",
                                "127.0.0.1:0", "--keys", "{Wait 1}"},
                               home.File("stderr.txt"));
  ASSERT_TRUE(station.started());
  const std::string address = station.ConsoleAddress();
  ASSERT_FALSE(address.empty()) << station.Errors();
  EXPECT_EQ(address.find("token"), std::string::npos);  // this computer only: none needed
  const int port = PortOf(address);

  EXPECT_EQ(WaitForPage(port, "MAP")["page"], "MAP");
  const std::string png = BodyOf(RawExchange(port, Get("/screen.png")));
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(StatusOf(RawExchange(port, PostKey("P"))), 204);
  EXPECT_EQ(WaitForPage(port, "POSITS")["page"], "POSITS");
  const json stations = json::parse(BodyOf(RawExchange(port, Get("/stations.json"))));
  ASSERT_FALSE(stations.empty());
  EXPECT_EQ(stations[0]["call"], "K1KIV");

  // The counters for the usual monitoring tools, in their text format.
  const std::string metrics = BodyOf(RawExchange(port, Get("/metrics")));
  for (const char* want :
       {"kivo_lines_read_total ", "kivo_stations 1\n",
        "kivo_lines_dropped_total{reason=\"catchUp\"} 0\n", "kivo_console_frames_total "}) {
    EXPECT_NE(metrics.find(want), std::string::npos) << want << " in\n" << metrics;
  }
  std::istringstream samples(metrics);
  const std::regex sample(R"(kivo_[a-z_]+(\{[a-z]+="[^"]*"(,[a-z]+="[^"]*")*\})? [0-9]+)");
  for (std::string line; std::getline(samples, line);) {
    if (line.rfind("# HELP ", 0) == 0 || line.rfind("# TYPE ", 0) == 0) continue;
    EXPECT_TRUE(std::regex_match(line, sample)) << line;
  }

  EXPECT_EQ(station.StopWith(SIGTERM), 0) << station.Errors();
  struct stat s {};
  EXPECT_EQ(stat(home.File("BAKS/BACKUP.BK").c_str(), &s), 0) << station.Errors();
  // The log is whole lines, each the program's own.
  // Neither the page nor the service unit is copied into the home.
  EXPECT_NE(stat(home.File("web").c_str(), &s), 0);
  EXPECT_NE(stat(home.File("kivo.service").c_str(), &s), 0);
  std::istringstream log(station.Errors());
  for (std::string line; std::getline(log, line);) EXPECT_EQ(line.rfind("kivo: ", 0), 0U) << line;
}

TEST(ServedStation, AnOpenAddressServesOnlyWithTheToken) {
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(false, "Served"));
  test::StationProcess station(
      {"--home", home.path(), "--serve", "0.0.0.0:0", "--keys", "{Wait 1}"},
      home.File("stderr.txt"));
  const std::string address = station.ConsoleAddress();
  ASSERT_FALSE(address.empty()) << station.Errors();
  const std::size_t at = address.find("/?token=");
  ASSERT_NE(at, std::string::npos);
  const std::string token = address.substr(at + 8);
  EXPECT_EQ(home.Read("WEBTOKEN.SYS"), token + "\n");
  struct stat s {};
  ASSERT_EQ(stat(home.File("WEBTOKEN.SYS").c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0600U);
  const int port = PortOf(address);

  for (const std::string& r : {Get("/"), Get("/screen.png"), Get("/status.json"),
                               Get("/stations.geojson"), Get("/../WEBTOKEN.SYS"), PostKey("P")}) {
    SCOPED_TRACE(r.substr(0, r.find('\r')));
    const std::string answer = RawExchange(port, r);
    EXPECT_EQ(StatusOf(answer), 401);
    EXPECT_EQ(BodyOf(answer), "");
  }
  const std::string withToken = "X-Kivo-Token: " + token + "\r\n";
  EXPECT_EQ(StatusOf(RawExchange(port, Get("/?token=" + token))), 200);
  EXPECT_EQ(WaitForPage(port, "MAP", withToken)["page"], "MAP");
  EXPECT_EQ(StatusOf(RawExchange(port, PostKey("P", withToken))), 204);
  EXPECT_EQ(WaitForPage(port, "POSITS", withToken)["page"], "POSITS");

  EXPECT_EQ(station.StopWith(SIGTERM), 0);
  // Printed once at the start, and nowhere else.
  const std::string log = station.Errors();
  EXPECT_EQ(log.find(token), log.rfind(token));
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

TEST(ServedStation, BrowsersComingAndGoingCostTheReplayNoLine) {
  test::HeadlessHome home;
  const test::ReplayRounds replay(home, 250, 3);
  home.WriteConfig(test::BostonStation(true, "Replay"));
  const double seconds = replay.RunSeconds();
  test::StationProcess station(
      {"--home", home.path(), "--serve", "127.0.0.1:0", "--keys", "{Wait 1}", "--run-seconds",
       std::to_string(seconds), "--dump-state", home.File("dump.txt")},
      home.File("stderr.txt"));
  const std::string address = station.ConsoleAddress();
  ASSERT_FALSE(address.empty()) << station.Errors();
  const int port = PortOf(address);

  // Waves of 100 browsers while the station hears: some watch the screen,
  // some ask half a question, some say nothing; all leave without a word.
  int waves = 0;
  while (!station.Exited()) {
    std::vector<int> clients;
    for (int i = 0; i < 100; ++i) {
      const int fd = test::ConnectLocal(port);
      if (fd < 0) continue;
      const std::string r = i % 3 == 0   ? "GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
                            : i % 3 == 1 ? "GET /stations.json HTTP/1.1\r\nHo"
                                         : "";
      if (!r.empty()) send(fd, r.data(), r.size(), MSG_NOSIGNAL);
      clients.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (int fd : clients) close(fd);
    ++waves;
  }
  EXPECT_EQ(station.WaitForEnd(std::chrono::seconds(30)), 0) << station.Errors();
  EXPECT_GE(waves, 5);  // hundreds of browsers came and went meanwhile

  replay.ExpectEveryReportHeard(test::StateDump(home.Read("dump.txt")));
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

// The console asks the station's archive for one station's lines.
TEST(ServedStation, HistoryJsonGivesAStationsArchivedLines) {
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(true, "Served"));
  // Twelve seconds of statuses first: the TNC's start-up throws away what it hears.
  std::vector<std::string> capture;
  for (int i = 0; i < 60; ++i) capture.push_back("FILL>APRS:>filler " + std::to_string(i));
  capture.insert(capture.end(), {"N1XYZ-9>APRS,WIDE2:=4230.10N/07110.20W>090/045 mobile",
                                 "W1AW>APRS::N1XYZ-9  :hello \"there\"{3",
                                 "N1XYZ-9>APRS,WIDE2:=4231.35N/07105.05W>090/045 mobile"});
  home.WriteLines("LOGS/CAPTURE.TXT", capture);
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 5\nCOM2: NET\n");
  test::StationProcess station({"--headless", "--realtime", "--home", home.path(), "--serve",
                                "127.0.0.1:0", "--keys", "{Wait 1}"},
                               home.File("stderr.txt"));
  ASSERT_TRUE(station.started());
  const int port = PortOf(station.ConsoleAddress());
  ASSERT_NE(port, 0) << station.Errors();
  json history;
  for (int i = 0; i < 400; ++i) {
    history = json::parse(BodyOf(RawExchange(port, Get("/stations/N1XYZ-9/history.json"))), nullptr,
                          false);
    if (!history.is_discarded() && history["lines"].size() >= 2) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(history.is_discarded());
  ASSERT_EQ(history["lines"].size(), 2u) << history.dump() << station.Errors();
  EXPECT_EQ(history["call"], "N1XYZ-9");
  EXPECT_EQ(history["truncated"], false);
  const json& first = history["lines"][0];
  EXPECT_EQ(first["raw"], "N1XYZ-9>APRS,WIDE2:=4230.10N/07110.20W>090/045 mobile");
  EXPECT_EQ(first["kind"], "=");
  EXPECT_EQ(first["port"], 1);
  EXPECT_NEAR(first["lat"].get<double>(), 42.501667, 1e-6);
  EXPECT_NEAR(first["lon"].get<double>(), -71.17, 1e-6);
  EXPECT_EQ(first["course"], 90);
  EXPECT_EQ(first["speed"], 45);
  EXPECT_EQ(first["symbol"], "/>");
  EXPECT_LE(first["time"].get<std::string>(), history["lines"][1]["time"].get<std::string>());

  const json w1aw =
      json::parse(BodyOf(RawExchange(port, Get("/stations/W1AW/history.json?since=0"))));
  ASSERT_EQ(w1aw["lines"].size(), 1u);
  EXPECT_EQ(w1aw["lines"][0]["raw"], "W1AW>APRS::N1XYZ-9  :hello \"there\"{3");
  EXPECT_EQ(w1aw["lines"][0]["addressee"], "N1XYZ-9");
  // A time in the future leaves nothing; one that does not read is refused.
  EXPECT_TRUE(json::parse(BodyOf(
      RawExchange(port, Get("/stations/N1XYZ-9/history.json?since=2099-01-01"))))["lines"]
                  .empty());
  EXPECT_EQ(StatusOf(RawExchange(port, Get("/stations/N1XYZ-9/history.json?since=noon"))), 400);
  EXPECT_EQ(StatusOf(RawExchange(port, Get("/stations/N1%20XYZ/history.json"))), 404);
  // The archive's counts are among the station's metrics.
  const std::string metrics = BodyOf(RawExchange(port, Get("/metrics")));
  EXPECT_NE(metrics.find("kivo_archive_lines_total{outcome=\"missed\"} 0\n"), std::string::npos)
      << metrics;
  const std::string writtenSample = "kivo_archive_lines_total{outcome=\"written\"} ";
  const std::size_t written = metrics.find(writtenSample);
  ASSERT_NE(written, std::string::npos) << metrics;
  EXPECT_GE(std::atoll(metrics.c_str() + written + writtenSample.size()), 3) << metrics;
  EXPECT_EQ(station.StopWith(SIGTERM), 0) << station.Errors();
}

}  // namespace
}  // namespace kivo
