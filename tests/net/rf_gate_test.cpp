#include "net/rf_gate.h"

#include <gtest/gtest.h>

#include "net/gate_settings.h"
#include "net/net_gate.h"
#include "net/net_link.h"

namespace kivo {
namespace {

TEST(RfGate, HopsCountTheDigipeatersCrossed) {
  const struct {
    const char* path;
    int hops;
  } kCases[] = {
      {"", 0},
      {"WIDE1-1,WIDE2-1", 0},
      {"W1DIG*,WIDE2-1", 1},
      {"K3DIG,WIDE1*,WIDE2-1", 1},
      {"K3DIG,WIDE1,W1DIG*,WIDE2", 2},
      {"K3DIG,WIDE1,W1DIG,WIDE2*", 2},
      {"WIDE2*", 1},
      {"A*,B*,C*", 3},
      {"TCPIP*,qAC,T2TEST", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(HopsOf(c.path), c.hops);
  }
}

TEST(RfGate, MessagesGoToTheRadioOnlyForStationsHeardThereLast) {
  const std::string msg = "K2BBB>APRS,TCPIP*,qAC,T2TEST::N1RFA    :Hello RF station{7";
  const struct {
    const char* name;
    std::string line;
    double rfAt, netAt;
    int hops;
    double sameSentAt;
    int lastMinute, lastFive;
    bool verified, canTransmit;
    const char* reason;  // "" when no decision
  } kCases[] = {
      {"heard a minute ago", msg, 940, -1, 1, -1, 0, 0, true, true, "to radio: message to N1RFA"},
      {"an ack", "K2BBB>APRS,TCPIP*::N1RFA    :ack7", 940, -1, 0, -1, 0, 0, true, true,
       "to radio: message to N1RFA"},
      {"never heard", msg, -1, -1, 0, -1, 0, 0, true, true,
       "not to radio: N1RFA not heard on the radio"},
      {"heard too long ago", msg, 1000 - 1801, -1, 0, -1, 0, 0, true, true,
       "not to radio: N1RFA not heard on the radio"},
      {"too far", msg, 940, -1, 3, -1, 0, 0, true, true, "not to radio: N1RFA heard 3 hops away"},
      {"on the internet since", msg, 940, 960, 0, -1, 0, 0, true, true,
       "not to radio: N1RFA last heard on the internet"},
      {"on the internet before", msg, 940, 900, 0, -1, 0, 0, true, true,
       "to radio: message to N1RFA"},
      {"dupe", msg, 940, -1, 0, 988, 0, 0, true, true, "not to radio: dupe 12 s ago"},
      {"six this minute", msg, 940, -1, 0, -1, 6, 6, true, true, "not to radio: rate limit"},
      {"ten in five minutes", msg, 940, -1, 0, -1, 2, 10, true, true, "not to radio: rate limit"},
      {"no transmitter", msg, 940, -1, 0, -1, 0, 0, true, false, "not to radio: transmitter off"},
      {"NOGATE", "K2BBB>APRS,NOGATE::N1RFA    :Hi", 940, -1, 0, -1, 0, 0, true, true,
       "not to radio: NOGATE"},
      {"RFONLY", "K2BBB>APRS,RFONLY::N1RFA    :Hi", 940, -1, 0, -1, 0, 0, true, true,
       "not to radio: RFONLY"},
      {"TCPXX", "K2BBB>APRS,TCPXX*::N1RFA    :Hi", 940, -1, 0, -1, 0, 0, true, true,
       "not to radio: TCPXX"},
      {"to us", "K2BBB>APRS,TCPIP*::K1NET    :Hi", 940, -1, 0, -1, 0, 0, true, true,
       "not to radio: own call"},
      {"from us", "K1NET>APRS,TCPIP*::N1RFA    :Hi", 940, -1, 0, -1, 0, 0, true, true,
       "not to radio: own call"},
      {"no message", "K2BBB>APRS,TCPIP*:>N1RFA    :Hi", 940, -1, 0, -1, 0, 0, true, true, ""},
      {"unverified", msg, 940, -1, 0, -1, 0, 0, false, true, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    HeardCall a;
    a.call = "N1RFA";
    a.rfAt = c.rfAt;
    a.netAt = c.netAt;
    a.rfHops = c.hops;
    RfGateInput in;
    in.ownCall = "K1NET";
    in.verified = c.verified;
    in.canTransmit = c.canTransmit;
    in.now = 1000;
    in.addressee = c.rfAt < 0 && c.netAt < 0 ? nullptr : &a;
    in.sameSentAt = c.sameSentAt;
    in.sentLastMinute = c.lastMinute;
    in.sentLastFiveMinutes = c.lastFive;
    const GateDecision d = DecideToRf(c.line, in);
    EXPECT_EQ(d.reason, c.reason);
    EXPECT_EQ(d.candidate, *c.reason != '\0');
    EXPECT_EQ(d.pass, std::string(c.reason).rfind("to radio", 0) == 0);
    if (d.pass && c.line == msg) {
      EXPECT_EQ(d.line, "}K2BBB>APRS,TCPIP,K1NET*::N1RFA    :Hello RF station{7");
    }
  }
}

TEST(RfGate, HeardListKeepsEachCallOnceAndMakesRoomForNewOnes) {
  HeardList heard;
  NoteHeard(heard, "n1rfa", HeardVia::kRadio, 1, 10);
  NoteHeard(heard, "N1RFA", HeardVia::kGatedElsewhere, 0, 20, "APRS:!4903.50N/07201.75W-");
  const HeardCall* h = FindHeard(heard, "N1RFA");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->rfAt, 10);  // another igate's radio is no internet station
  EXPECT_EQ(h->netAt, -1);
  EXPECT_EQ(h->netPosition, "APRS:!4903.50N/07201.75W-");
  NoteHeard(heard, "N1RFA", HeardVia::kInternet, 0, 30);
  EXPECT_EQ(FindHeard(heard, "N1RFA")->netAt, 30);
  for (int i = 0; i < kHeardCalls + 5; ++i) {
    NoteHeard(heard, "T" + std::to_string(i), HeardVia::kRadio, 0, 100 + i);
  }
  EXPECT_EQ(FindHeard(heard, "N1RFA"), nullptr);  // the one touched longest ago
  EXPECT_NE(FindHeard(heard, "T" + std::to_string(kHeardCalls + 4)), nullptr);
  NoteHeard(heard, "MUCH-TOO-LONG", HeardVia::kRadio, 0, 1);
  EXPECT_EQ(FindHeard(heard, "MUCH-TOO-LONG"), nullptr);
}

TEST(NetGate, RadioToInternetReasons) {
  const struct {
    const char* heard;
    double sameSentAt;
    const char* reason;
  } kCases[] = {
      {"N0CALL>APRS,WIDE1-1:!4903.50N/07201.75W-", -1, "gated"},
      {"N0CALL>APRS,NOGATE:>x", -1, "not gated: NOGATE"},
      {"N0CALL>APRS,TCPIP*:>x", -1, "not gated: TCPIP"},
      {"W1DIG>APRS:}W1ABC>APRS,RFONLY:>x", -1, "not gated: RFONLY inside"},
      {"N0CALL>APRS:?APRS?", -1, "not gated: query"},
      {"K1NET>APRS,W1DIG*:>echo", -1, "not gated: own packet"},
      {"N0CALL>APRS:>x", 990, "not gated: dupe"},
      {"N0CALL>APRS:>x", 960, "gated"},
      {"garbage", -1, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.heard);
    const GateDecision d = DecideToNet(c.heard, "K1NET", true, c.sameSentAt, 1000);
    EXPECT_EQ(d.reason, c.reason);
  }
  EXPECT_FALSE(DecideToNet("N0CALL>APRS:>x", "K1NET", false, -1, 1000).candidate);
}

TEST(GateSettings, OlderFilesReadAsOffAndOnlyOurKeysAreRewritten) {
  GateSettings g;
  std::string why;
  ParseGateSettings({"stations=500", "; remark"}, g, why);
  EXPECT_EQ(g.digipeat, DigiMode::kOff);
  EXPECT_FALSE(g.igateToRf);
  EXPECT_TRUE(g.aprsServer.empty());
  EXPECT_EQ(why, "");

  ParseGateSettings({"Digipeat = FillIn", "digipeat_max=3", "igate_rf=on", "igate_hops=1",
                     "digipeat_alias=hill", "aprs_server=127.0.0.1:14580"},
                    g, why);
  EXPECT_EQ(g.digipeat, DigiMode::kFillIn);
  EXPECT_EQ(g.digipeatMax, 3);
  EXPECT_TRUE(g.igateToRf);
  EXPECT_EQ(g.igateHops, 1);
  EXPECT_EQ(g.digipeatAlias, "HILL");
  EXPECT_EQ(g.aprsServer, "127.0.0.1:14580");
  EXPECT_EQ(why, "");

  const struct {
    const char* line;
  } kBad[] = {{"digipeat=sometimes"}, {"digipeat_max=9"},  {"igate_hops=x"},
              {"aprs_server=nohost"}, {"aprs_server=:80"}, {"digipeat_alias=A B"}};
  for (const auto& c : kBad) {
    SCOPED_TRACE(c.line);
    GateSettings before = g;
    why.clear();
    ParseGateSettings({c.line}, g, why);
    EXPECT_NE(why, "");
    EXPECT_EQ(DigiModeText(g.digipeat), DigiModeText(before.digipeat));
    EXPECT_EQ(g.digipeatMax, before.digipeatMax);
    EXPECT_EQ(g.aprsServer, before.aprsServer);
  }

  const std::vector<std::string> lines =
      WithGateSettings({"stations=500", "digipeat=off", "; remark"}, g);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "stations=500");
  EXPECT_EQ(lines[1], "digipeat=fillin");
  EXPECT_EQ(lines[2], "; remark");
  GateSettings back;
  ParseGateSettings(lines, back, why);
  EXPECT_EQ(GateSummary(back), GateSummary(g));
  EXPECT_EQ(back.aprsServer, g.aprsServer);
}

}  // namespace
}  // namespace kivo
