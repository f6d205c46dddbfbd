#include <gtest/gtest.h>

#include <cmath>

#include "decode/beacons.h"
#include "decode/message_pages.h"
#include "decode/outgoing.h"
#include "msg_fixture.h"
#include "setup/status_rows.h"

namespace kivo {
namespace {

using test::MsgStation;
using ::testing::ElementsAre;

// Types the keys and runs the entry as the "S" key (or with another last command).
void Enter(MsgStation& s, std::string_view keys, std::string_view lastCommand = "S") {
  // All keys are queued beforehand, because EnterMessage reads its whole dialogue within one call.
  ASSERT_TRUE(s.t.keys.Type(keys));
  s.st.screen.lastCommand = std::string(lastCommand);
  EnterMessage(s.st, s.p);
}

TEST(EnterMessage, ShortTextIsPaddedNumberedAndSentAtOnce) {
  MsgStation s;
  Enter(s, "b0b{Enter}Hi{Enter}");
  ASSERT_EQ(s.st.tables.outgoingCount, 1);
  // Four spaces follow a text of fewer than six characters: "Hi" and "hello" get them, while
  // "second" in a later test goes out as typed.
  EXPECT_EQ(s.Out(1), "To B0B      :Hi    {1");
  EXPECT_THAT(s.TakeSent(), ElementsAre(":B0B      :Hi    {1"));
  EXPECT_EQ(s.Traffic(), ">B0B      241200:Hi    {1");
  EXPECT_TRUE(s.st.messages.msgsActive);
  EXPECT_NEAR(s.st.messages.msgsDue, s.Now() + 14.8, 0.01);
}

TEST(EnterMessage, NumbersWrapAndRestartWithANewAddressee) {
  MsgStation s;
  s.AddOutgoing("To B0B      *ACK* {8");
  // The message number is a single digit: 8 is followed by 9 and then 0. The change to K1ABC
  // starts again at 1.
  s.st.settings.msgNumber = 8;
  Enter(s, "ninth{Enter}", "");  // the previous line's addressee stands
  Enter(s, "tenth{Enter}", "");
  Enter(s, "K1ABC{Enter}hello{Enter}");
  EXPECT_EQ(s.Out(2), "To B0B      :ninth    {9");
  EXPECT_EQ(s.Out(3), "To B0B      :tenth    {0");
  EXPECT_EQ(s.Out(4), "To K1ABC    :hello    {1");
}

TEST(EnterMessage, DefaultAddressees) {
  const struct {
    const char* previous;  // outgoing line 1, or "" for none
    const char* incoming;  // newest incoming line, or ""
    bool reply;
    const char* expected;
  } kCases[] = {
      {"To BLN1     :first{1", "", false, "To BLN2     :text    {1"},
      {"To BLNZ     :first{1", "", false, "To BLN0     :text    {1"},
      {"To BLN9     :first{1", "", false, "To BLNA     :text    {1"},
      {"AB K1ABC    :first{1", "", false, "To K1ABC    :text    {1"},  // prefix only with "S"
      {"", "W1AW     :hello{3", false, "To W1AW     :text    {1"},
      {"To K1ABC    :first{1", "W1AW     :hello{3", true, "To W1AW     :text    {1"},
  };
  // Bulletin names step through the digits and then the letters: 9 leads to A, and Z returns to 0.
  // An incoming line supplies the addressee when nothing was sent before, or when a reply is asked
  // for.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.expected);
    MsgStation s;
    if (*c.previous) s.AddOutgoing(c.previous);
    if (*c.incoming) {
      s.st.tables.incomingMessages[1] = c.incoming;
      s.st.tables.incomingCount = 1;
    }
    s.st.settings.msgNumber = 0;
    ASSERT_TRUE(s.t.keys.Type("text{Enter}"));
    s.st.screen.lastCommand = "";
    EnterMessage(s.st, s.p, c.reply);
    EXPECT_EQ(s.Out(s.st.tables.outgoingCount), c.expected);
    // No addressee is typed in these cases, so the text must be the one thing read and no key may
    // be left over.
    EXPECT_EQ(s.t.keys.pending(), 0u);
  }
}

TEST(EnterMessage, SlashPicksTheSavedPathAndSKeepsThePrefix) {
  MsgStation s;
  Enter(s, "b0b/ab{Enter}first{Enter}");
  // The path typed after the slash replaces "To" at the start of the row, in upper case.
  EXPECT_EQ(s.Out(1), "AB B0B      :first    {1");
  Enter(s, "{Enter}second{Enter}");  // nothing typed: the previous addressee and path stand
  EXPECT_EQ(s.Out(2), "AB B0B      :second{2");
}

TEST(EnterMessage, OneDigitCopiesALineForEditing) {
  MsgStation s;
  s.AddOutgoing("To B0B      :Hello there{4");
  Enter(s, "1{Enter} again{Enter}", "");
  // The copied text can be extended, but the old number 4 is not taken over; the new line gets its
  // own.
  EXPECT_EQ(s.Out(2), "To B0B      :Hello there again{1");
}

TEST(EnterMessage, LogNotesAreNotQueued) {
  MsgStation s;
  Enter(s, "log{Enter}Antenna fixed{Enter}");
  EXPECT_EQ(s.st.tables.outgoingCount, 0);
  EXPECT_EQ(s.Traffic(), "LOG NOTE: 241200:Antenna fixed");
  EXPECT_TRUE(s.TakeSent().empty());
}

TEST(EnterMessage, DiscardsEmptyTextsAndSlaveMessages) {
  MsgStation s;
  Enter(s, "B0B{Enter}{Enter}");
  EXPECT_EQ(s.st.tables.outgoingCount, 0);
  s.st.settings.stationMode = -1;
  // With stationMode set, a message to a station is not queued, while the bulletin below still is.
  Enter(s, "B0B{Enter}hello{Enter}");
  EXPECT_EQ(s.st.tables.outgoingCount, 0);
  Enter(s, "BLN1{Enter}Net tonight{Enter}");
  EXPECT_EQ(s.Out(1), "To BLN1     :Net tonight{1");
  EXPECT_EQ(s.st.tables.trafficCount, 2);  // the own line and the own bulletin
}

TEST(EnterMessage, FullListAndLock) {
  MsgStation s;
  for (int i = 1; i <= 21; ++i) s.st.tables.incomingMessages[i] = "OLD";
  s.st.tables.incomingCount = 21;
  s.AddOutgoing("To B0B      :open  {1");
  Enter(s, "K1ABC{Enter}hello{Enter}");
  EXPECT_EQ(s.st.tables.outgoingCount, 1);
  // "K1ABC" and "hello" are five keys each, and the two Enter keys make 12.
  EXPECT_EQ(s.t.keys.pending(), 12u);  // nothing was read
  // Otherwise the next entry would read these leftover keys first.
  s.t.keys.Flush();

  // An acknowledged line makes room.
  s.st.tables.outgoingMessages[1] = "To B0B      *ACK*   {1";
  Enter(s, "K1ABC{Enter}hello{Enter}");
  // The acknowledged row is dropped before the new line is added, so the count stays at 1 and the
  // new line takes row 1.
  EXPECT_EQ(s.st.tables.outgoingCount, 1);
  EXPECT_EQ(s.Out(1), "To K1ABC    :hello    {1");

  MsgStation locked;
  locked.st.settings.locked = -1;
  Enter(locked, "K1ABC{Enter}hello{Enter}");
  EXPECT_EQ(locked.st.tables.outgoingCount, 0);
}

TEST(SendMessages, RetrySpacingGrowsToTheCeiling) {
  MsgStation s;
  Enter(s, "B0B{Enter}Are you there{Enter}");
  std::vector<double> sends = {s.Now()};
  s.TakeSent();
  // Each gap is the one before times 1.6 plus 2, up to 1200: 14.8 gives 25.7, then 43.1, while
  // 775.5 would give 1242.8 and is cut. The clock moves in steps of 0.1 s, so a send can be seen
  // up to one step late, which the tolerance of 0.15 covers.
  while (sends.size() < 14) {
    s.t.clock.Advance(0.1);
    SendMessages(s.st, s.p, "");
    for (const std::string& line : s.TakeSent()) {
      EXPECT_EQ(line, ":B0B      :Are you there{1");
      sends.push_back(s.Now());
    }
  }
  const double kGaps[] = {14.8,  25.7,  43.1,  70.9,   115.5,  186.8,
                          300.9, 483.4, 775.5, 1200.0, 1200.0, 1200.0};
  for (std::size_t i = 0; i < std::size(kGaps); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(sends[i + 1] - sends[i], kGaps[i], 0.15);
  }
}

TEST(SendMessages, AfterTheLastRetryTheLineIsGivenUpAndTheNextTakesOver) {
  MsgStation s;
  s.st.screen.currentPage = "READ";
  Enter(s, "B0B{Enter}Are you there{Enter}");
  Enter(s, "{Enter}Next one{Enter}");
  std::vector<std::string> sent = s.TakeSent();
  for (double waited = 0; waited < 20000 && s.st.tables.outgoingMessages[1][12] == ':';
       waited += 1) {
    s.t.clock.Advance(1);
    SendMessages(s.st, s.p, "");
    for (const std::string& line : s.TakeSent()) sent.push_back(line);
  }
  // Sixteen transmissions of the first line, then the second at once.
  ASSERT_EQ(sent.size(), 17u);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(sent[static_cast<std::size_t>(i)], ":B0B      :Are you there{1");
  EXPECT_EQ(sent[16], ":B0B      :Next one{2");
  EXPECT_EQ(s.Out(1), "To B0B      !Are you there{1");
  EXPECT_EQ(s.Traffic(), ">B0B      241200*GAVE UP*:Are you there");
  // The operator is told on the prompt row, in colour 12.
  bool told = false;
  const int y = (s.st.screen.textRows - 2) * static_cast<int>(s.st.screen.rowHeight) + 7;
  for (int x = 0; x < 640; ++x) told |= s.t.screen.Point(x, y) == 12;
  EXPECT_TRUE(told);
  // A given-up line is never sent again; an acknowledgement no longer finds it.
  s.Receive("B0B>APRS::N0OWN    :ack1");
  EXPECT_EQ(s.Out(1), "To B0B      !Are you there{1");
  for (int i = 0; i < 5000; ++i) {
    s.t.clock.Advance(1);
    SendMessages(s.st, s.p, "");
  }
  for (const std::string& line : s.TakeSent()) EXPECT_EQ(line, ":B0B      :Next one{2");
}

TEST(SendMessages, OneLinePerAddresseeOnTheAirInListOrder) {
  MsgStation s;
  const float past = static_cast<float>(s.Now() - 1);
  s.AddOutgoing("To B0B      :first {1", past);
  s.AddOutgoing("To B0B      :second{2", past);
  s.AddOutgoing("To K1ABC    :other {3", past);
  s.AddOutgoing("To B0B      *ACK* t{4", past);
  s.AddOutgoing("To MSG      :skip  {5", past);
  // All five lines are due, yet two go out. The second line to B0B waits while the first is
  // unacknowledged, the fourth is already acknowledged, and the line to MSG is passed over.
  SendMessages(s.st, s.p, "");
  EXPECT_THAT(s.TakeSent(), ElementsAre(":B0B      :first {1", ":K1ABC    :other {3"));
}

TEST(SendMessages, SelectorsAndTheForcedPass) {
  MsgStation s;
  const float past = static_cast<float>(s.Now() - 1);
  s.AddOutgoing("To B0B      :hello {1", past, 100);
  s.AddOutgoing("To BLN1     :Net at 8{2", past, 1000);
  s.AddOutgoing("To BLNA     :Hamfest{3", past, 1000);
  SendMessages(s.st, s.p, "M");
  EXPECT_THAT(s.TakeSent(), ElementsAre(":B0B      :hello {1"));
  SendMessages(s.st, s.p, "B");
  EXPECT_THAT(s.TakeSent(), ElementsAre(":BLN1     :Net at 8{2", ":BLNA     :Hamfest{3"));
  const Tables& t = s.st.tables;
  // 1000 x 1.6 + 2 is 1602. BLN1 keeps that value, while the lettered BLNA is held at 1200.
  EXPECT_FLOAT_EQ(t.outgoingInterval[2], 1602);  // numbered bulletins are not capped
  EXPECT_FLOAT_EQ(t.outgoingInterval[3], 1200);
  // Own bulletins show on the bulletin page.
  EXPECT_EQ(t.bulletinCount, 2);
  EXPECT_EQ(t.bulletinLines[1].Trimmed(), "N0OWN> BLN1 :Net at 8");

  // Copied before the forced pass, since t refers to the live tables and would show any change.
  const float due = t.outgoingDueTime[1];
  s.st.screen.lastCommand = "X";
  SendMessages(s.st, s.p, "");
  EXPECT_EQ(s.TakeSent().size(), 3u);
  EXPECT_FLOAT_EQ(t.outgoingDueTime[1], due);
  EXPECT_FLOAT_EQ(t.outgoingInterval[1], 162);
}

TEST(SendMessages, RunByTheBeaconScheduler) {
  MsgStation s;
  s.AddOutgoing("To B0B      :hello {1", static_cast<float>(s.Now() - 1));
  s.st.transmit.positDue = s.st.transmit.statusDue = 1e9;
  BeaconScheduler(s.st, s.p);
  EXPECT_EQ(s.TakeSent(), std::vector<std::string>{":B0B      :hello {1"});
  // The status corner counts down to the line's next turn.
  EXPECT_TRUE(s.st.messages.msgsActive);
  EXPECT_NE(CornerTimers(s.st, s.Now()).text.find(" M"), std::string::npos);
}

TEST(EraseOutgoing, AckedFirstThenTheAskedLine) {
  MsgStation s;
  s.st.screen.currentPage = "READ";
  s.AddOutgoing("To B0B      :open  {1");
  s.AddOutgoing("To K1ABC    *ACK*   {2");
  s.AddOutgoing("To W1AW     :third {3");
  // No key is queued here: while an acknowledged line exists, it is removed without asking, and
  // the third line moves up to row 2.
  EraseOutgoing(s.st, s.p);
  ASSERT_EQ(s.st.tables.outgoingCount, 2);
  EXPECT_EQ(s.Out(2), "To W1AW     :third {3");
  const struct {
    const char* key;
    int left;
  } kAnswers[] = {{"9", 2}, {"{Enter}", 2}, {"x", 2}, {"1", 1}};
  // The answers run one after another on the same list. A row that does not exist, a bare Enter
  // and a letter remove nothing; "1" removes the first row.
  for (const auto& a : kAnswers) {
    SCOPED_TRACE(a.key);
    ASSERT_TRUE(s.t.keys.Type(a.key));
    EraseOutgoing(s.st, s.p);
    EXPECT_EQ(s.st.tables.outgoingCount, a.left);
  }
  EXPECT_EQ(s.Out(1), "To W1AW     :third {3");
}

TEST(KillIncoming, RemovesTheOldestLine) {
  MsgStation s;
  s.Receive("B0B>APRS::N0OWN    :first{1");
  s.Receive("B0B>APRS::N0OWN    :second{2");
  // The repeat adds no row. It is counted in incomingDupCount for the row already there.
  s.Receive("B0B>APRS::N0OWN    :second{2");
  s.st.settings.locked = -1;
  KillIncoming(s.st, s.p);
  EXPECT_EQ(s.st.tables.incomingCount, 2);
  s.st.settings.locked = 0;
  KillIncoming(s.st, s.p);
  ASSERT_EQ(s.st.tables.incomingCount, 1);
  EXPECT_EQ(s.In(1), "B0B      :second{2");
  // The duplicate count has to move up together with its line when the oldest row is removed.
  EXPECT_FLOAT_EQ(s.st.tables.incomingDupCount[1], 1);
  KillIncoming(s.st, s.p);
  // The second of these calls meets an empty list and must leave the count at 0.
  KillIncoming(s.st, s.p);
  EXPECT_EQ(s.st.tables.incomingCount, 0);
}

TEST(MailPage, ShowsTheRingOldestFirst) {
  MsgStation s;
  s.Receive("W1AW>APRS::K1ABC    :first");
  s.Receive("W1AW>APRS::K1ABC    :second");
  ShowMailPage(s.st, s.p);
  EXPECT_EQ(s.st.screen.currentPage, "MAIL");
  // Mail between other stations keeps entering the ring while its page is on screen.
  s.Receive("W1AW>APRS::K1ABC    :third");
  EXPECT_EQ(s.st.tables.mailRingPos, 3);
}

}  // namespace
}  // namespace kivo
