// Messages numbered as today's clients number them, through the whole
// station: lines heard on the TNC and keys typed at set times, and what the
// station sends back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "decode/outgoing_line.h"
#include "headless_home.h"
#include "platform/sim/sim_scenario.h"
#include "platform/sim/sim_tnc.h"

namespace kivo {
namespace {

using ::testing::Contains;
using ::testing::Not;

struct Timed {
  double at;
  std::string line;
};

struct ReplyAckStation : testing::Test {
  test::TestStation t;
  State& st = t.state;
  std::vector<Timed> sent;   // lines the station wrote to its TNC
  std::vector<Timed> heard;  // lines the TNC handed the station
  std::size_t sentSeen = 0;
  std::string partial;

  struct Step {
    double at;
    bool keys;  // typed keys, else a line heard on the TNC
    std::string text;
  };

  void Configure() {
    ASSERT_EQ(t.files.WriteLines("\\CFIGkeps.KIV",
                                 FormatConfig(test::BostonStation(true, "Message desk")),
                                 Files::Write::kReplace),
              0);
  }

  // New bytes the station wrote, as lines with the time they went.
  std::string TakeNewBytes() {
    const std::string& all = t.serial.Sent(1);
    std::string out = all.substr(std::min(sentSeen, all.size()));
    sentSeen = all.size();
    for (char c : out) {
      if (c == '\r') {
        sent.push_back({t.clock.Elapsed(), partial});
        partial.clear();
      } else {
        partial += c;
      }
    }
    return out;
  }

  void Hear(const std::string& line) {
    heard.push_back({t.clock.Elapsed(), line});
    t.serial.Feed(1, line + "\r");
  }

  void Run(const std::vector<Step>& steps, double seconds) {
    Configure();
    std::size_t next = 0;
    t.host.SetTickHook([&] {
      st.settings.xmtEnabled = -1;  // transmit on, as the operator would set it
      TakeNewBytes();
      while (next < steps.size() && t.clock.Elapsed() >= steps[next].at) {
        if (steps[next].keys) {
          t.keys.Type(steps[next].text);
        } else {
          Hear(steps[next].text);
        }
        ++next;
      }
    });
    t.keys.Type("{Wait 1}");
    ASSERT_EQ(t.RunFor(seconds), 0);
    t.host.SetTickHook({});
  }

  // Lines sent that start with text.
  int SentCount(const std::string& line) const {
    int n = 0;
    for (const Timed& s : sent) n += s.line == line ? 1 : 0;
    return n;
  }
  std::vector<std::string> SentLines() const {
    std::vector<std::string> out;
    for (const Timed& s : sent) out.push_back(s.line);
    return out;
  }
  double LastSent(const std::string& line) const {
    double last = -1;
    for (const Timed& s : sent) {
      if (s.line == line) last = s.at;
    }
    return last;
  }
  std::string Out(int i) const { return st.tables.outgoingMessages[static_cast<std::size_t>(i)]; }
};

TEST_F(ReplyAckStation, TheThreeNumberFormsAreAnsweredSoTheirSendersSeeIt) {
  Run(
      {
          {20, true, "SW2NEW{Enter}first to new{Enter}"},
          {30, false, "W1OLD>APRS,WIDE2-1::K1KIV    :old form{12345"},
          {35, false, "W3NIL>APRS,WIDE2-1::K1KIV    :no number here"},
          // A reply-ack number with a free ack of our line "{1".
          {40, false, "W2NEW>APRS,WIDE2-1::K1KIV    :hello there{AB}1"},
          // Its retry, with no free ack this time: the same line by its number.
          {50, false, "W2NEW>APRS,WIDE2-1::K1KIV    :hello there{AB}"},
      },
      200);
  const std::vector<std::string> lines = SentLines();
  EXPECT_THAT(lines, Contains(":W1OLD    :ack12345"));
  // Every copy is answered at once (the copy's answer also goes once more later).
  EXPECT_GE(SentCount(":W2NEW    :ackAB}"), 2);
  EXPECT_THAT(lines, Not(Contains(":W3NIL    :ack")));
  for (const std::string& l : lines) EXPECT_EQ(l.rfind(":W3NIL", 0), std::string::npos) << l;

  const Tables& tb = st.tables;
  ASSERT_EQ(tb.incomingCount, 3);  // the copy is not stored twice
  EXPECT_EQ(tb.incomingMessages[3], "W2NEW    :hello there{AB}1");
  EXPECT_EQ(tb.incomingDupCount[3], 1);

  // The free ack marked our line, kept its text, and it was never sent again.
  EXPECT_EQ(Out(1), "To W2NEW    *first to new{1");
  EXPECT_LT(LastSent(":W2NEW    :first to new{1"), 41);
  EXPECT_GE(SentCount(":W2NEW    :first to new{1"), 1);
  bool logged = false;
  for (int r = 1; r <= tb.trafficCount; ++r) {
    const std::string row(tb.trafficLog[static_cast<std::size_t>(r)].Trimmed());
    logged |= row.starts_with(">W2NEW    ") && row.ends_with("*ACK*:first to new");
  }
  EXPECT_TRUE(logged);
}

TEST_F(ReplyAckStation, LinesToAReplyAckStationCarryItsFormAndEitherAckFormMatches) {
  Run(
      {
          {20, false, "W2NEW>APRS,WIDE2-1::K1KIV    :are you there{AB}"},
          {30, false, "W1OLD>APRS,WIDE2-1::K1KIV    :old station{7"},
          {40, true, "SW2NEW{Enter}yes, here{Enter}"},
          {50, false, "W2NEW>APRS,WIDE2-1::K1KIV    :ack01}"},
          {70, true, "SW2NEW{Enter}and again{Enter}"},
          {80, false, "W2NEW>APRS,WIDE2-1::K1KIV    :ack02"},
          {100, true, "SW1OLD{Enter}hello old{Enter}"},
      },
      200);
  // We owe W2NEW the ack of its line AB: it rides on ours.
  EXPECT_EQ(SentCount(":W2NEW    :yes, here{01}AB"), 1);
  EXPECT_EQ(SentCount(":W2NEW    :and again{02}AB"), 1);
  EXPECT_EQ(Out(1), "To W2NEW    *yes, here{01}");
  EXPECT_EQ(Out(2), "To W2NEW    *and again{02}");
  // A station that numbers the old way gets the old form.
  EXPECT_GE(SentCount(":W1OLD    :hello old{1"), 1);
  EXPECT_EQ(Out(3), "To W1OLD    :hello old{1");
  EXPECT_THAT(SentLines(), Contains(":W1OLD    :ack7"));
}

// The demo's talking station, a reply-ack client, as the demo TNC on the
// station's port: three lines each way, each acknowledged, none sent again
// after its acknowledgement.
TEST_F(ReplyAckStation, AReplyAckConversationWithTheDemosTalkingStation) {
  std::ifstream in(t.HostPath("SYSTEM\\DEMO.SIM"));
  std::vector<std::string> script;
  for (std::string l; std::getline(in, l);) script.push_back(l);
  sim::Scenario sc;
  std::string why;
  ASSERT_TRUE(sim::ParseScenario(script, sc, why)) << why;
  auto tnc = MakeSimTnc(t.clock, sc);
  Configure();
  std::size_t typed = 0;
  const std::vector<std::pair<double, std::string>> kKeys = {
      {200, "SN3CHAT{Enter}Hello from Boston{Enter}"},
      {320, "SN3CHAT{Enter}Nice weather here{Enter}"},
      {540, "SN3CHAT{Enter}73 and thanks{Enter}"},
  };
  t.host.SetTickHook([&] {
    st.settings.xmtEnabled = -1;
    tnc->Write(TakeNewBytes());
    std::string arrived;
    tnc->Pump(arrived);
    if (!arrived.empty()) {
      std::istringstream lines(arrived);
      for (std::string l; std::getline(lines, l, '\r');) {
        if (!l.empty()) heard.push_back({t.clock.Elapsed(), l});
      }
      t.serial.Feed(1, arrived);
    }
    if (typed < kKeys.size() && t.clock.Elapsed() >= kKeys[typed].first) {
      t.keys.Type(kKeys[typed++].second);
    }
  });
  t.keys.Type("{Wait 1}");
  ASSERT_EQ(t.RunFor(900), 0);
  t.host.SetTickHook({});

  // Our three lines: reply-ack numbers, the first carrying the free ack of
  // the talker's welcome; each acknowledged "ackMM}" and not sent after it.
  const char* kOurs[] = {"Hello from Boston", "Nice weather here", "73 and thanks"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kOurs[i]);
    const std::string number = "0" + std::to_string(i + 1);
    const std::string line = Out(i + 1);
    EXPECT_EQ(OutgoingState(line), LineState::kAcked) << line;
    EXPECT_EQ(OutgoingText(line), kOurs[i]);
    EXPECT_EQ(OutgoingNumber(line), number);
    double ackAt = -1;
    int acks = 0;
    for (const Timed& h : heard) {
      if (h.line.find("::K1KIV    :ack" + number + "}") != std::string::npos) {
        if (ackAt < 0) ackAt = h.at;
        ++acks;
      }
    }
    ASSERT_GT(ackAt, 0);
    EXPECT_EQ(acks, 1);
    double lastSend = -1;
    for (const Timed& s : sent) {
      if (s.line.rfind(":N3CHAT   :" + std::string(kOurs[i]) + "{" + number + "}", 0) == 0) {
        lastSend = s.at;
      }
    }
    EXPECT_GT(lastSend, 0);
    EXPECT_LT(lastSend, ackAt);
  }
  // The first line answers the welcome with its free ack.
  bool freeAck = false;
  for (const Timed& s : sent) freeAck |= s.line == ":N3CHAT   :Hello from Boston{01}01";
  EXPECT_TRUE(freeAck);

  // The talker's lines: at least three, each acknowledged by us as
  // "ackMM}", and none of them heard again after our answer went out.
  int theirs = 0;
  for (int r = 1; r <= st.tables.incomingCount; ++r) {
    const std::string& row = st.tables.incomingMessages[static_cast<std::size_t>(r)];
    if (row.rfind("N3CHAT   :", 0) != 0) continue;
    ++theirs;
    const std::size_t brace = row.rfind('{');
    ASSERT_NE(brace, std::string::npos) << row;
    const std::string number = row.substr(brace + 1, 2);
    SCOPED_TRACE(row);
    double answered = -1;
    for (const Timed& s : sent) {
      if (s.line == ":N3CHAT   :ack" + number + "}" && answered < 0) answered = s.at;
    }
    ASSERT_GT(answered, 0);
    for (const Timed& h : heard) {
      // Heard again well after our answer (the TNC's echo delay aside) means it was resent.
      if (h.at > answered + 5 && h.line.find("{" + number + "}") != std::string::npos &&
          h.line.rfind("N3CHAT>", 0) == 0) {
        ADD_FAILURE() << "resent after its ack: " << h.line;
      }
    }
  }
  EXPECT_GE(theirs, 3);
}

}  // namespace
}  // namespace kivo
