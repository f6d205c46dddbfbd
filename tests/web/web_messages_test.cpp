#include "station/web_messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

namespace kivo {
namespace {

using nlohmann::json;

// The lists as the messages page keeps them, and the state of each own line.
TEST(WebMessages, OwnLinesCarryTheirStateAndReceivedLinesTheirNumber) {
  auto st = std::make_unique<State>();
  Tables& t = st->tables;
  t.stationRecord[0].Set("K1KIV     @241200z4900.00N/07200.00W-own");
  t.outgoingMessages[1] = "To N3CHAT   *Hello there{3";
  t.outgoingMessages[2] = "AB N3CHAT   :Still there?    {AB}";
  t.outgoingMessages[3] = "To W1AW     !Nobody home{5";
  t.outgoingMessages[4] = "To W1AW     *ACK* ome{6";  // acknowledged by an older build
  t.outgoingSends[2] = 4;
  t.outgoingCount = 4;
  t.incomingMessages[1] = "N3CHAT   :Hi \"you\"{12";
  t.incomingMessages[2] = "W1AW     :Meet at 8{MM}AA";
  t.incomingDupCount[2] = 3;
  t.incomingCount = 2;
  t.trafficLog[1].Set(">N3CHAT   241200:Hello there{3");
  t.trafficCount = 1;

  const json m = json::parse(MessagesJson(*st));
  EXPECT_EQ(m["own"], "K1KIV");
  ASSERT_EQ(m["outgoing"].size(), 4u);
  EXPECT_EQ(m["outgoing"][0], json::parse(R"({"line":1,"path":"To","to":"N3CHAT",
      "text":"Hello there","number":"3","state":"acked","sends":0})"));
  EXPECT_EQ(m["outgoing"][1], json::parse(R"({"line":2,"path":"AB","to":"N3CHAT",
      "text":"Still there?","number":"AB","state":"waiting","sends":4})"));
  EXPECT_EQ(m["outgoing"][2]["state"], "gave up");
  EXPECT_EQ(m["outgoing"][3]["state"], "acked");
  EXPECT_EQ(m["incoming"][0], json::parse(R"({"from":"N3CHAT","text":"Hi \"you\"",
      "number":"12","copies":0})"));
  EXPECT_EQ(m["incoming"][1]["number"], "MM");
  EXPECT_EQ(m["incoming"][1]["copies"], 3);
  EXPECT_EQ(m["all"], json::parse(R"([">N3CHAT   241200:Hello there{3"])"));

  // Counts beyond the lists and any bytes in them still make valid JSON.
  t.outgoingCount = 999;
  t.incomingCount = -3;
  t.outgoingMessages[5] = "\x01\x82{";
  t.trafficCount = 100000;
  EXPECT_FALSE(json::parse(MessagesJson(*st), nullptr, false).is_discarded());
}

}  // namespace
}  // namespace kivo
