// The real program's messages page: a message posted to the console goes
// out through the station's own outgoing list to the TNC with its number,
// and shows acknowledged once the addressee's ack is heard; what the form
// may not send, or a client may not ask, is refused with the reason.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "integration/headless_home.h"
#include "kiss_tnc_fake.h"
#include "raw_http.h"
#include "station_process.h"

namespace kivo {
namespace {

using nlohmann::json;
using test::BodyOf;
using test::RawExchange;
using test::StatusOf;

// A form post as the page's script sends it, with the headers given.
std::string PostForm(const std::string& body, const std::string& headers) {
  return "POST /messages HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The own line number `line` of /messages.json once it is in the state, or the last one read.
json WaitForLine(int port, const std::string& token, int line, const std::string& state) {
  json l;
  for (int i = 0; i < 300; ++i) {
    const json m =
        json::parse(BodyOf(RawExchange(port, test::GetRequest("/messages.json?token=" + token))),
                    nullptr, false);
    if (!m.is_discarded() && m["outgoing"].size() >= std::size_t(line)) {
      l = m["outgoing"][std::size_t(line - 1)];
      if (l["state"] == state) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return l;
}

TEST(MessagesStation, APostedMessageReachesTheTncAndShowsItsAck) {
  test::KissTncFake tnc;
  ASSERT_GT(tnc.port(), 0);
  test::HeadlessHome home;
  tnc.Serve(home);
  // An open address: the console needs its token.
  test::StationProcess station(tnc.ServeArgs(home, "0.0.0.0:0"), home.File("stderr.txt"));
  const std::string address = station.ConsoleAddress();
  ASSERT_FALSE(address.empty()) << station.Errors();
  const int port = test::PortOf(address);
  const std::string token = address.substr(address.find("?token=") + 7);
  const std::string console = "X-Kivo-Token: " + token + "\r\nX-Kivo-Console: 1\r\n";

  const std::string page = RawExchange(port, test::GetRequest("/messages?token=" + token));
  EXPECT_EQ(StatusOf(page), 200);
  EXPECT_NE(BodyOf(page).find("<form id=\"send\""), std::string::npos);
  EXPECT_NE(BodyOf(RawExchange(port, test::GetRequest("/?token=" + token))).find("messages"),
            std::string::npos)
      << "the start page links it";

  // The station takes orders once its start-up (the TNC's set-up) is over;
  // until then it says it is busy.
  std::string sent;
  for (int i = 0; i < 15; ++i) {
    sent = RawExchange(port, PostForm("to=n3chat&text=Hello+from+the+web%21", console));
    if (StatusOf(sent) != 503) break;
  }
  ASSERT_EQ(StatusOf(sent), 200) << sent;
  EXPECT_EQ(json::parse(BodyOf(sent)), json::parse(R"({"line":1,"number":"1"})"));
  const std::string frame =
      tnc.WaitForSent(":N3CHAT   :Hello from the web!{1", std::chrono::seconds(20));
  EXPECT_EQ(frame.substr(0, frame.find('>')), "K1KIV")
      << testing::PrintToString(tnc.Sent()) << " connected " << tnc.connections() << " times\n"
      << station.Errors();
  EXPECT_EQ(WaitForLine(port, token, 1, "waiting")["text"], "Hello from the web!");

  // The addressee answers; the line is acknowledged and never sent again.
  ASSERT_TRUE(tnc.Hear("N3CHAT>APRS,WIDE1-1::K1KIV    :ack1"));
  const json acked = WaitForLine(port, token, 1, "acked");
  EXPECT_EQ(acked["state"], "acked");
  EXPECT_EQ(acked["number"], "1");
  EXPECT_EQ(acked["to"], "N3CHAT");

  // What may not be sent, and who may not send, is refused and reaches no TNC.
  const struct {
    const char* what;
    std::string request;
    int status;
    const char* reason;  // "" when the refusal has no body
  } kRefusals[] = {
      {"no token", PostForm("to=N3CHAT&text=sneaky", "X-Kivo-Console: 1\r\n"), 401, ""},
      {"a wrong token",
       PostForm("to=N3CHAT&text=sneaky", "X-Kivo-Token: 0000\r\nX-Kivo-Console: 1\r\n"), 401, ""},
      {"a form from another site",
       PostForm("to=N3CHAT&text=sneaky",
                "X-Kivo-Token: " + token + "\r\nOrigin: http://example.com\r\n"),
       403, ""},
      {"a bad call", PostForm("to=N3%20CHAT&text=sneaky", console), 400,
       "the addressee may hold only letters, digits and \"-\""},
      {"a long call", PostForm("to=N3CHAT-1234&text=sneaky", console), 400,
       "the addressee has more than 9 characters"},
      {"too long", PostForm("to=N3CHAT&text=" + std::string(68, 's'), console), 400,
       "the text has more than 67 characters"},
      {"a number of its own", PostForm("to=N3CHAT&text=sneaky%7B9", console), 400,
       "the text may not hold \"|\", \"~\" or \"{\""},
      {"no text", PostForm("to=N3CHAT", console), 400, "no text"},
      {"a line break in the call", PostForm("to=N3%0ACHAT&text=sneaky", console), 400,
       "the addressee may hold only letters, digits and \"-\""},
      {"a line break in the text", PostForm("to=N3CHAT&text=sneaky%0Aline", console), 400,
       "the text may hold only printable ASCII characters"},
  };
  for (const auto& r : kRefusals) {
    SCOPED_TRACE(r.what);
    const std::string answer = RawExchange(port, r.request);
    EXPECT_EQ(StatusOf(answer), r.status) << answer;
    if (*r.reason) {
      const json j = json::parse(BodyOf(answer), nullptr, false);
      EXPECT_EQ(j["refused"], r.reason) << answer;
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (const std::string& line : tnc.Sent())
    EXPECT_EQ(line.find("sneaky"), std::string::npos) << line;
  const json m = json::parse(
      BodyOf(RawExchange(port, test::GetRequest("/messages.json?token=" + token))), nullptr, false);
  EXPECT_EQ(m["outgoing"].size(), 1u);
  EXPECT_EQ(station.StopWith(SIGTERM), 0);
}

}  // namespace
}  // namespace kivo
