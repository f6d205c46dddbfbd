/*
 * Feeds a corpus of received packets through one station and checks where each message ends up.
 * For every line the test notes the counters, lets the station receive it, and then works out the
 * addressee and kind on its own from the raw text. From these it expects an incoming message, a
 * bulletin, an acknowledgement or a mail entry. State builds up over the whole run, so the list
 * limits are tested under load as well.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "decode/bulletin.h"
#include "msg_fixture.h"
#include "support/corpus.h"
#include "text/text.h"

namespace kivo {
namespace {

using text::From;
using text::Left;
using text::Mid;
using text::TrimRight;
using text::UpperText;

bool MailHolds(const Tables& t, int rows, std::string_view text) {
  for (int r = 1; r <= rows; ++r) {
    // The ring keeps 68 characters of text from column 12, so the wanted text is cut to the same
    // width. Trimming both sides removes the padding of the fixed-width row.
    if (TrimRight(t.mailRing[r].Get(12, 68)) == TrimRight(Left(text, 68))) return true;
  }
  return false;
}

TEST(CorpusMessages, RealMessagesLandInTheRightList) {
  std::vector<std::string> lines = test::CorpusLines("aprs/packets.txt");
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  if (lines.empty()) GTEST_SKIP() << "no corpus";
  // The corpus holds several messages to this call.
  test::MsgStation s("KK4FRI-5");
  const Tables& t = s.st.tables;
  const int mailRows = s.st.screen.textRows - 2;
  std::map<std::string, int> kinds;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const int before = t.incomingCount;
    const int mailPos = t.mailRingPos;
    const std::string tag = s.Receive(line);
    ASSERT_GE(t.incomingCount, 0);
    ASSERT_LE(t.incomingCount + t.outgoingCount, 40);
    ASSERT_LE(t.bulletinCount, 23);
    ASSERT_GE(t.mailRingPos, 0);
    ASSERT_LE(t.mailRingPos, mailRows);

    // Only plain lines in the form with the addressee between two colons are sorted here.
    const std::size_t gt = line.find('>');
    const std::size_t colon = line.find(':', gt == std::string::npos ? 0 : gt);
    if (gt == std::string::npos || colon == std::string::npos) continue;
    // Skips lines with '}' in the header or as the first payload character. Without any '}', find
    // returns npos, which meets neither condition.
    if (line.find('}') < colon || line.find('}') == colon + 1) continue;
    // colon counts from 0 and From counts from 1, hence + 2: a colon at index 10 puts the payload
    // at position 12.
    const std::string_view payload = From(line, static_cast<int>(colon) + 2);
    if (text::At(payload, 1) != ':' || text::At(payload, 11) != ':') continue;
    // Lines the header rules stop (telemetry to a "RX..." destination, ...) never get here.
    if (tag != "Msg:" && !tag.starts_with("DUPE[")) continue;
    const std::string addressee = text::UpperText(TrimRight(Mid(payload, 2, 9)));
    // The text keeps its leading colon, so ":ack12" has the kind "ACK" at positions 2 to 4.
    const std::string text(From(payload, 11));
    const std::string sender = line.substr(0, gt);
    const std::string kind = text::UpperText(Mid(text, 2, 3));

    if (addressee == "KK4FRI-5") {
      if (kind == "ACK" || kind == "REJ" || kind == "?AP") {
        EXPECT_EQ(t.incomingCount, before);
        ++kinds["ack to us"];
      } else {
        EXPECT_TRUE(t.incomingCount == before + 1 || tag.starts_with("DUPE[")) << tag;
        ++kinds["to us"];
      }
    } else if (text::StartsWith(addressee, "BLN") && addressee.size() <= 4) {
      const std::string key = BulletinKey(sender, addressee);
      bool found = false;
      for (int r = 1; r <= t.bulletinCount; ++r)
        found = found || t.bulletinLines[r].Get(1, 12) == key;
      // A bulletin may be missing once all 23 rows are taken.
      EXPECT_TRUE(found || t.bulletinCount == 23);
      EXPECT_EQ(t.mailRingPos, mailPos);
      ++kinds["bulletin"];
    } else if (text::UpperText(Left(text, 4)) == ":ACK") {
      EXPECT_EQ(t.mailRingPos, mailPos);
      ++kinds["ack"];
    } else {
      EXPECT_TRUE(MailHolds(t, mailRows, text));
      ++kinds["mail"];
    }
  }
  for (const char* k : {"to us", "bulletin", "ack", "mail"}) {
    SCOPED_TRACE(k);
    // Without this, a branch that no corpus line reached would pass unnoticed.
    EXPECT_GT(kinds[k], 0);
  }
}

}  // namespace
}  // namespace kivo
