#include <gtest/gtest.h>

#include "core/morse.h"

#include "decode/bulletin.h"
#include "decode/message.h"
#include "msg_fixture.h"

namespace kivo {
namespace {

using test::MsgStation;
using ::testing::ElementsAre;

// The answer copies the form of the packet: "::" before the addressee gives an ack with a leading
// colon, a single ":" gives one without.
TEST(MessageDecoder, MessageToUsIsStoredAndAnsweredAtOnceInBothForms) {
  const struct {
    const char* line;
    const char* answer;
  } kCases[] = {
      {"B0B>APRS,WIDE2-1::N0OWN    :Meet at 8{12", ":B0B      :ack12"},
      {"B0B>APRS,WIDE2-1:N0OWN    :Meet at 8{12", "B0B      :ack12"},
      {"B0B>APRS::n0own    :Meet at 8{12", ":B0B      :ack12"},  // addressee upper-cased
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    MsgStation s;
    EXPECT_EQ(s.Receive(c.line), "Msg:");
    ASSERT_EQ(s.st.tables.incomingCount, 1);
    // The sender, padded to nine columns, takes the place of the addressee, and the number {12
    // stays in the row.
    EXPECT_EQ(s.In(1), "B0B      :Meet at 8{12");
    EXPECT_THAT(s.TakeSent(), ElementsAre(c.answer));
    // The remembered copy has the leading colon even in the second case, where the ack went out
    // without it.
    EXPECT_EQ(s.st.transmit.oneShotPacket, ":B0B      :ack12");
    EXPECT_EQ(s.st.transmit.oneShotCount, 0);  // kept for XMT LastACK, not sent again
    // Unlike the stored row, the traffic line drops the {12.
    EXPECT_EQ(s.Traffic(), "B0B       241200 :Meet at 8");
    EXPECT_EQ(s.st.screen.currentPage, "READ");
    EXPECT_THAT(s.morse(), ElementsAre("K"));
  }
}

TEST(MessageDecoder, EveryNumberFormIsAnsweredAsItsSenderExpects) {
  const struct {
    const char* line;
    const char* stored;
    const char* answer;  // "" for none
  } kCases[] = {
      {"B0B>APRS::N0OWN    :old form{12345", "B0B      :old form{12345", ":B0B      :ack12345"},
      {"B0B>APRS::N0OWN    :hello there{AB}CD", "B0B      :hello there{AB}CD", ":B0B      :ackAB}"},
      {"B0B>APRS::N0OWN    :hello there{AB}", "B0B      :hello there{AB}", ":B0B      :ackAB}"},
      {"B0B>APRS:N0OWN    :older header{AB}", "B0B      :older header{AB}", "B0B      :ackAB}"},
      {"B0B>APRS::N0OWN    :no number at all", "B0B      :no number at all", ""},
      {"B0B>APRS::N0OWN    :see {this one}", "B0B      :see {this one}", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    MsgStation s;
    s.Receive(c.line);
    ASSERT_EQ(s.st.tables.incomingCount, 1);
    EXPECT_EQ(s.In(1), c.stored);
    const std::vector<std::string> sent = s.TakeSent();
    if (*c.answer == 0) {
      EXPECT_TRUE(sent.empty());
      EXPECT_TRUE(s.st.transmit.oneShotPacket.empty());
    } else {
      EXPECT_THAT(sent, ElementsAre(c.answer));
    }
    EXPECT_THAT(s.morse(), ElementsAre("K"));
  }
}

TEST(MessageDecoder, AFreeAckActsAsASeparateAckWould) {
  MsgStation s;
  s.AddOutgoing("To B0B      :first {01}", s.Now() + 100);
  s.AddOutgoing("To B0B      :second{02}", s.Now() + 500, 300);
  s.Receive("B0B>APRS::N0OWN    :got it, thanks{AB}01");
  EXPECT_EQ(s.Out(1), "To B0B      *first {01}");
  // Our answer first, then the next line to B0B at once, carrying its free ack.
  EXPECT_THAT(s.TakeSent(), ElementsAre(":B0B      :ackAB}", ":B0B      :second{02}AB"));
  EXPECT_THAT(s.morse(), ElementsAre("K", "R"));
  // A retry of that line, the same number with a newer free ack: a copy by
  // its number alone, answered again, and its free ack marks line 02.
  EXPECT_EQ(s.Receive("B0B>APRS::N0OWN    :got it, thanks{AB}02"),
            "DUPE[1] B0B      :got it, thanks{AB}02");
  EXPECT_EQ(s.st.tables.incomingCount, 1);
  EXPECT_EQ(s.Out(2), "To B0B      *second{02}");
  EXPECT_EQ(s.TakeSent(), std::vector<std::string>{":B0B      :ackAB}"});
}

TEST(MessageDecoder, ALongReplyAckLineKeepsItsNumberAndTheRejectionItsForm) {
  MsgStation s;
  const std::string text(70, 'x');
  s.Receive("B0B>APRS::N0OWN    :" + text + "{AB}CD");
  EXPECT_EQ(s.In(1), "B0B      :" + std::string(60, 'x') + "{AB}CD");
  EXPECT_EQ(s.Traffic().substr(0, 18), "B0B       241200 :");
  s.TakeSent();
  for (int i = 2; i <= 38; ++i) s.st.tables.incomingMessages[i] = "OLD" + std::to_string(i);
  s.st.tables.incomingCount = 38;
  s.AddOutgoing("To K1ABC    :one  {1");
  s.AddOutgoing("To K1ABC    :two  {2");
  s.Receive("W1AW>APRS::N0OWN    :full up{XY}");
  EXPECT_THAT(s.TakeSent(), ElementsAre(":W1AW     :rejXY}"));
}

TEST(MessageDecoder, FourCopiesGiveDupeThreeAndTheRoutingWarning) {
  MsgStation s;
  const char* line = "B0B>APRS::N0OWN    :Meet at 8{12";
  EXPECT_EQ(s.Receive(line), "Msg:");
  EXPECT_EQ(s.Receive(line), "DUPE[1] B0B      :Meet at 8{12");
  // The first copy leaves this count at 0; the repeat raises it.
  EXPECT_EQ(s.st.transmit.oneShotCount, 1);
  EXPECT_EQ(s.Receive(line), "DUPE[2] B0B      :Meet at 8{12");
  EXPECT_THAT(s.morse(), ElementsAre("K", "K", "K"));
  EXPECT_EQ(s.Receive(line), "DUPE[3] B0B      :Meet at 8{12");
  // The routing warning and the answer's "K" play back to back.
  EXPECT_THAT(s.morse(), ElementsAre("K", "K", "K", "?K"));
  EXPECT_EQ(s.st.tables.incomingCount, 1);
  EXPECT_EQ(s.TakeSent().size(), 4u);  // every copy is answered
  // Repeats are answered but add neither a row nor a traffic line.
  EXPECT_EQ(s.st.tables.trafficCount, 1);
}

TEST(MessageDecoder, FullListRejectsAndStoresNothing) {
  MsgStation s;
  // Rows 1 to 38 fill the list, so the next message finds no room.
  for (int i = 1; i <= 38; ++i) s.st.tables.incomingMessages[i] = "OLD" + std::to_string(i);
  s.st.tables.incomingCount = 38;
  s.AddOutgoing("To K1ABC    :one  {1");
  s.AddOutgoing("To K1ABC    :two  {2");
  s.Receive("B0B>APRS::N0OWN    :Meet at 8{12");
  EXPECT_EQ(s.st.tables.incomingCount, 38);
  // The reject carries the sender's own number, 12, and is the only packet sent: the two open
  // lines to K1ABC stay quiet.
  EXPECT_THAT(s.TakeSent(), ElementsAre(":B0B      :rej12"));
  EXPECT_EQ(s.st.transmit.oneShotPacket, ":B0B      :rej12");
  EXPECT_EQ(s.st.tables.trafficCount, 0);
}

TEST(MessageDecoder, QueryAndRejectionsAreNotStored) {
  MsgStation s;
  s.Receive("B0B>APRS::N0OWN    :?APRSP");
  s.Receive("B0B>APRS::N0OWN    :rej3");
  EXPECT_EQ(s.st.tables.incomingCount, 0);
  EXPECT_TRUE(s.TakeSent().empty());
  // The two packets together sound a single NAK.
  EXPECT_THAT(s.morse(), ElementsAre("NAK"));
}

TEST(MessageDecoder, SlaveModeStoresButNeverAnswers) {
  MsgStation s;
  s.st.settings.stationMode = -1;
  // With a REPLY line present, the empty result below covers the automatic reply as well as the
  // ack.
  s.AddOutgoing("To REPLY    :Gone fishing{1");
  s.Receive("B0B>APRS::N0OWN    :Meet at 8{12");
  EXPECT_EQ(s.st.tables.incomingCount, 1);
  EXPECT_TRUE(s.TakeSent().empty());
}

TEST(MessageDecoder, ReplyLineAnswersEveryNewMessage) {
  MsgStation s;
  // The time is already past, so the later SendMessages pass skips this row because of what it is,
  // not because it isn't due yet.
  s.AddOutgoing("To REPLY    :Gone fishing{1", s.Now() - 1);
  s.Receive("B0B>APRS::N0OWN    :Meet at 8{12");
  // The single colon makes both the ack and the reply to K1ABC go out without a leading colon.
  s.Receive("K1ABC>APRS:N0OWN    :You there?{4");
  EXPECT_THAT(s.TakeSent(), ElementsAre(":B0B      :ack12", ":B0B      :Gone fishing{1",
                                        "K1ABC    :ack4", "K1ABC    :Gone fishing{1"));
  // The pass never sends the REPLY line itself.
  SendMessages(s.st, s.p, "");
  EXPECT_TRUE(s.TakeSent().empty());
}

TEST(AckMatcher, Ack12MarksExactlyOneLineAndStartsTheNext) {
  MsgStation s;
  s.AddOutgoing("To B0B      :first {12", s.Now() + 100);
  s.AddOutgoing("To K1ABC    :other {12", s.Now() + 100);
  s.AddOutgoing("To B0B      :second{3", s.Now() + 500, 300);
  s.AddOutgoing("To B0B      :third {4", s.Now() + 500, 300);
  s.Receive("B0B>APRS::N0OWN    :ack12");
  EXPECT_EQ(s.Out(1), "To B0B      *first {12");  // marked, the text kept whole
  EXPECT_EQ(s.Out(2), "To K1ABC    :other {12");
  EXPECT_EQ(s.Traffic(), ">B0B      241200*ACK*:first");
  EXPECT_THAT(s.morse(), ElementsAre("R"));
  // Only the next line to B0B is started, and at once.
  EXPECT_THAT(s.TakeSent(), ElementsAre(":B0B      :second{3"));
  EXPECT_FLOAT_EQ(s.st.tables.outgoingInterval[3], 8 * 1.6f + 2);
  EXPECT_FLOAT_EQ(s.st.tables.outgoingInterval[4], 300);
  // The same ack again finds no open line ending in 12.
  s.Receive("B0B>APRS::N0OWN    :ack12");
  EXPECT_EQ(s.Out(3), "To B0B      :second{3");
  EXPECT_EQ(s.morse().size(), 1u);
  EXPECT_TRUE(s.TakeSent().empty());
}

TEST(AckMatcher, EmptyAckMarksTheFirstOpenLineToThatStation) {
  MsgStation s;
  s.AddOutgoing("To K1ABC    :other {5");
  s.AddOutgoing("To B0B      :first {6");
  s.AddOutgoing("To B0B      :second{7");
  s.Receive("B0B>APRS::N0OWN    :ack");
  EXPECT_EQ(s.Out(1), "To K1ABC    :other {5");
  EXPECT_EQ(s.Out(2), "To B0B      *first {6");
  EXPECT_EQ(s.Out(3), "To B0B      :second{7");
  s.Receive("W9XYZ>APRS::N0OWN    :ack");  // no line to that station: nothing changes
  EXPECT_EQ(s.Out(1), "To K1ABC    :other {5");
}

TEST(Bulletins, GroupBulletinsNeedTheirGroup) {
  // A plain BLN1 needs no group. For BLNAWX the part after BLN and one letter, "WX", must begin
  // with a listed group: "W" matches, "WXN" is too long. Entries are compared without regard to
  // case or surrounding blanks, and an empty entry, as in ",", matches nothing; as a prefix it
  // would otherwise match every group.
  const struct {
    const char* groups;
    const char* addressee;
    bool taken;
  } kCases[] = {
      {"", "BLN1", true},          {"", "BLNAWX", false},         {"WX", "BLNAWX", true},
      {"ARES,WX", "BLNAWX", true}, {"ARES, wx ", "BLNAWX", true}, {"ARES", "BLNAWX", false},
      {"WXN", "BLNAWX", false},    {",", "BLNAWX", false},        {"W", "BLNAWX", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.groups) + " / " + c.addressee);
    MsgStation s;
    s.st.settings.groupCalls = c.groups;
    std::string addr(c.addressee);
    // Padding to nine columns puts the colon right after the addressee field.
    addr.resize(9, ' ');
    s.Receive("W1AW>APRS::" + addr + ":Net at 8pm{33");
    EXPECT_EQ(s.st.tables.bulletinCount, c.taken ? 1 : 0);
    // A bulletin that is not taken is other stations' traffic.
    EXPECT_EQ(s.st.tables.mailRingPos, c.taken ? 0 : 1);
  }
}

TEST(Bulletins, KeysFollowTheSenderLength) {
  // A key is 12 characters wide. "W1AW> BLN1" is padded with two blanks, "N0CALL> BLN1" just fits,
  // and a seven-character call has to give up the blank after ">".
  EXPECT_EQ(BulletinKey("W1AW", "BLN1"), "W1AW> BLN1  ");
  EXPECT_EQ(BulletinKey("N0CALL", "BLN1"), "N0CALL> BLN1");
  EXPECT_EQ(BulletinKey("KB1AB-1", "BLN1"), "KB1AB-1>BLN1");
  // Nine characters and ">" leave two columns, so BLNA shrinks to "BA".
  EXPECT_EQ(BulletinKey("KB1ABC-12", "BLNA"), "KB1ABC-12>BA");
  // A group bulletin drops "BLN" and keeps its letter and group.
  EXPECT_EQ(BulletinKey("W1AW", "BLNAWX"), "W1AW>AWX    ");
}

TEST(Bulletins, SortedInsertionReplacementAndCopies) {
  MsgStation s;
  // The bulletins arrive out of order on purpose; the rows below must come out sorted by key, with
  // K1ABC ahead of W1AW and BLN1 ahead of BLN3.
  s.Receive("W1AW>APRS::BLN3     :third");
  s.Receive("W1AW>APRS::BLN1     :first{7");
  s.Receive("K1ABC>APRS::BLN2     :other");
  const Tables& t = s.st.tables;
  ASSERT_EQ(t.bulletinCount, 3);
  EXPECT_EQ(t.bulletinLines[1].Trimmed(), "K1ABC> BLN2 :other");
  // The number {7 is not kept in the bulletin row.
  EXPECT_EQ(t.bulletinLines[2].Trimmed(), "W1AW> BLN1  :first");
  EXPECT_EQ(t.bulletinLines[3].Trimmed(), "W1AW> BLN3  :third");
  EXPECT_EQ(s.Traffic(), "K1ABC> BLN2      :other");
  EXPECT_TRUE(s.st.messages.newBulletinFlag);
  EXPECT_THAT(s.morse(), ElementsAre("B", "B", "B"));

  // Same sender and same bulletin give the same key, so the new text takes over row 2 instead of
  // adding a row.
  s.Receive("W1AW>APRS::BLN1     :first changed");
  EXPECT_EQ(t.bulletinCount, 3);
  EXPECT_EQ(t.bulletinLines[2].Trimmed(), "W1AW> BLN1  :first changed");
  EXPECT_EQ(s.morse().size(), 3u);  // a replacement is not announced
  // Counted after the changed text, so that only the identical copy that follows is measured.
  const int traffic = t.trafficCount;
  s.Receive("W1AW>APRS::BLN1     :first changed");
  EXPECT_EQ(t.trafficCount, traffic);
  EXPECT_EQ(t.mailRingPos, 0);  // taken bulletins stay out of the MAIL ring
}

TEST(Bulletins, FullListDropsTheRowThatSortsLast) {
  MsgStation s;
  // Senders run from K10AB to K32AB; two digits throughout make text order the same as number
  // order.
  for (int i = 0; i < 23; ++i) {
    s.Receive("K" + std::to_string(10 + i) + "AB>APRS::BLN1     :text");
  }
  const Tables& t = s.st.tables;
  ASSERT_EQ(t.bulletinCount, 23);
  s.Receive("K09AB>APRS::BLN1     :first");
  EXPECT_EQ(t.bulletinCount, 23);
  EXPECT_EQ(t.bulletinLines[1].Get(1, 5), "K09AB");
  // K09AB goes in at row 1 and pushes the others down, so K32AB falls off and K31AB becomes row
  // 23.
  EXPECT_EQ(t.bulletinLines[23].Get(1, 5), "K31AB");
  s.Receive("K99AB>APRS::BLN1     :last");  // sorts beyond a full list
  EXPECT_EQ(t.bulletinLines[23].Get(1, 5), "K31AB");
}

TEST(Mail, OtherStationsTrafficGoesToTheRing) {
  MsgStation s;
  s.Receive("W1AW>APRS::KB1XYZ-12:See you at the hamfest{3");
  s.Receive("KB1XYZ-12>APRS::W1AW     :ack3");                 // acks are not kept
  s.Receive("W1AW>APRS::KB1XYZ-12:See you at the hamfest{3");  // nor repeats
  const Tables& t = s.st.tables;
  ASSERT_EQ(t.mailRingPos, 1);
  // The row has a short form of the addressee, KB1XYZ-12 without its first three characters, and
  // keeps the {3.
  EXPECT_EQ(t.mailRing[1].Trimmed(), "W1AW>XYZ-12:See you at the hamfest{3");
  EXPECT_EQ(t.incomingCount, 0);
  EXPECT_TRUE(s.TakeSent().empty());
  // The ring wraps after its last row.
  for (int i = 0; i < s.st.screen.textRows - 2; ++i) {
    // The changing number keeps these lines from being dropped as repeats. Starting at row 1,
    // textRows - 2 of them make a full turn back to row 1.
    s.Receive("W1AW>APRS::K1ABC    :line " + std::to_string(i));
  }
  EXPECT_EQ(t.mailRingPos, 1);
}

TEST(TrafficFollowUps, PrinterAndMorseWord) {
  MsgStation s;
  s.st.settings.printFlags = 2;
  s.Receive("B0B>APRS::N0OWN    :Meet at 8{12");
  EXPECT_THAT(s.t.printer.lines(), ElementsAre("B0B       241200 :Meet at 8"));
  s.st.settings.printFlags = 8;
  // The first message has already sounded, and the comparison at the end takes in all recorded
  // tones.
  s.t.speaker.Clear();
  AddTraffic(s.st, s.p, "K1ABC     241200 >Net tonight %NET now");
  EXPECT_EQ(s.t.printer.lines().back(), "K1ABC     241200 >Net tonight %NET now");
  // The expected tones are built at the station's own speed and compared one by one, so the Morse
  // must stop after NET and leave out "now".
  std::vector<ToneRecord> net;
  for (const CwTone& tone : CwTones("NET", s.st.settings.cwSpeed))
    net.push_back({tone.hz, tone.ticks});
  EXPECT_EQ(s.t.speaker.tones(), net);
}

TEST(TrafficFollowUps, MorseAnnounceOfANewMessage) {
  MsgStation s;
  s.st.settings.cwAlerts = -1;
  // The announcement leaves off the first six characters of the text, "Meet a", as well as the
  // {12, so "T 8 TONIGHT" follows the padded call.
  s.Receive("B0B>APRS::N0OWN    :Meet at 8 tonight{12");
  // The announcement and its "K" are queued together and play back to back.
  EXPECT_THAT(s.morse(), ElementsAre("DE B0B      T 8 TONIGHTK"));
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

using ::testing::ElementsAre;

TEST(MessageDecoder, MalformedLinesAndShortRowsAreSafe) {
  test::MsgStation s;
  s.AddOutgoing("To");  // a row cut short (as a damaged backup could leave it)
  // Names B0B but ends before the text column, so the ack from B0B in the list below has to cope
  // with a row that has nothing to mark.
  s.AddOutgoing("To B0B");
  const std::string longText(100, 'x');
  const char* kLines[] = {
      "B0B>APRS::N0OWN    :",  "B0B>APRS::N0OWN    :ack",
      "B0B>APRS::N0OWN    :{", "B0B>APRS::N0OWN   ",
      "B0B>APRS::BLN",         "B0B>APRS::BLNXYZWXYZ:{{{{",
      "B0B>APRS::K1ABC    ",   "B0B>APRS::K1ABC    :\x01\x02\x7f\xff",
      "B0B>APRS:: :",          "B0B>APRS:::::::::::::::",
  };
  // One station takes all the lines, so later ones meet whatever earlier ones left behind. Nothing
  // is compared here; the loop only has to get through.
  for (const char* line : kLines) {
    SCOPED_TRACE(line);
    s.Receive(line);
  }
  // Throws away any answers to the lines above, so the next check sees the last one alone.
  s.TakeSent();
  s.Receive("B0B>APRS::N0OWN    :" + longText + "{77");
  EXPECT_THAT(
      s.TakeSent(),
      ElementsAre(
          ":B0B      :ack77"));  // the number survives the cut  // the number survives the cut
  // The sender has 11 characters, more than the nine columns a call is padded to elsewhere.
  s.Receive("LONGCALL-15>APRS::BLN1     :" + longText);
  // Here the addressee field is ten characters long, which puts the colon one column late.
  s.Receive("LONGCALL-15>APRS::K1ABC-15  :" + longText);
  const Tables& t = s.st.tables;
  EXPECT_LE(t.bulletinCount, 23);
  EXPECT_EQ(s.Out(1), "To");
}

}  // namespace
}  // namespace kivo
