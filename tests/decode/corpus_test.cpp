/*
 * Feeds the corpus packets, hand-made broken lines and random bytes through the fixture's Receive
 * and checks what they leave in the tables. Three of the tests rest on one shared check of counts,
 * row widths and heard counters; the fourth compares stored positions with a small reader that
 * parses the packet text without the decoder's help. Each test starts with a fresh station, but
 * its tables carry over from line to line, so later lines meet the rows left by earlier ones.
 * Without the corpus file two tests skip, while the random one goes on with built-up lines.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "decode_fixture.h"
#include "support/corpus.h"

namespace kivo::test {
namespace {

class CorpusTest : public DecodeTest {
 protected:
  // An ASSERT in here leaves only this helper, not the test that called it. Loops must look at
  // HasFatalFailure() afterwards if they are to stop at the first bad line.
  void ExpectSaneTables() {
    const Tables& t = st().tables;
    ASSERT_GE(t.stationCount, 0);
    // A count is also the number of the highest row in use, with row 0 reserved for our own
    // station, so it may reach the capacity less one.
    ASSERT_LE(t.stationCount, t.StationCapacity() - 1);
    ASSERT_GE(t.statusCount, 0);
    ASSERT_LE(t.statusCount, kStatusCapacity - 1);
    ASSERT_GE(t.trafficCount, 0);
    ASSERT_LE(t.trafficCount, kStatusCapacity - 1);
    ASSERT_LE(t.trackCount, kTrackRows - 1);
    // -1 is a legal value here, so code that uses this as a row number has to test it first.
    ASSERT_GE(t.currentStation, -1);
    ASSERT_LE(t.currentStation, t.stationCount);
    for (int r = 0; r <= t.stationCount; ++r) {
      ASSERT_EQ(t.stationRecord[r].view().size(), 80u);
      ASSERT_EQ(t.stationPath[r].view().size(), 44u);
      ASSERT_EQ(t.stationHeard[r].view().size(), 23u);
      // The packet count is kept as a character, 32 + n: "!" (33) after one packet, "#" (35) after
      // three. The cast keeps bytes from 128 up from turning negative where char is signed.
      ASSERT_GE(static_cast<unsigned char>(t.stationHeard[r].At(1)), 32);
      ASSERT_LE(static_cast<unsigned char>(t.stationHeard[r].At(1)), 127);
    }
  }
};

TEST_F(CorpusTest, EveryPacketPassesWithSaneTables) {
  const std::vector<std::string> lines = CorpusLines("aprs/packets.txt");
  if (lines.empty()) GTEST_SKIP() << "corpus not available";
  // Pins the corpus size, so a file cut short shows up as a failure and not as quietly lost
  // coverage.
  EXPECT_EQ(lines.size(), 1531u);
  for (int pass = 0; pass < 2; ++pass) {
    // The first pass runs with the destination filter on (-1), the second with it off (0), so
    // packets refused at first get through to the tables then.
    st().settings.otherFilter = pass == 0 ? -1 : 0;
    for (const std::string& line : lines) {
      SCOPED_TRACE(line);
      Receive(line);
      ExpectSaneTables();
      if (HasFatalFailure()) return;
    }
  }
}

// A "!DAO!" in the comment may round the stored hundredths by one.
bool HasDao(const std::string& line) {
  // Searches the whole line, not just the comment. A chance match elsewhere does no more than
  // allow the small tolerance for that packet.
  static const std::regex kDao("![A-Za-z][ -~]{2}!");
  return std::regex_search(line, kDao);
}
// Without a DAO the texts must match exactly. With one, the width and the hemisphere letter still
// must; unequal ones go to the exact comparison, which then reports them.
void ExpectSamePlace(std::string_view got, const std::string& want, bool dao) {
  if (!dao || got.size() != want.size() || got.back() != want.back()) {
    EXPECT_EQ(got, want);
    return;
  }
  // stod stops at the hemisphere letter, so 4903.50N against 4903.51N compares as 4903.50 and
  // 4903.51. The limit is one hundredth plus a little room for binary rounding.
  EXPECT_NEAR(std::stod(std::string(got)), std::stod(want), 0.0101) << got << " " << want;
}

// The latitude and longitude of an uncompressed "!", "=", "/" or "@" report,
// read straight from the packet text.
struct PlainPosition {
  // Source call, cut or padded with blanks to nine characters as in columns 1 to 9 of a record.
  std::string key;
  std::string lat;
  std::string lon;
};
// Returns false for whatever it can't predict with certainty, so a refused line is left out of the
// test and is no failure. Lines over 512 characters are refused because the decoder only tags them
// "Long".
bool ReadPlainPosition(const std::string& line, PlainPosition& out) {
  const std::size_t arrow = line.find('>');
  const std::size_t colon = line.find(':');
  if (arrow == std::string::npos || colon == std::string::npos || arrow > colon ||
      line.size() > 512)
    return false;
  const std::string payload = line.substr(colon + 1);
  if (payload.empty()) return false;
  std::size_t at;
  if (payload[0] == '!' || payload[0] == '=') {
    // A time stamp fills payload[1] to payload[7], as in "@092345z4930.00N": the "z" is at 7 and
    // the latitude begins at 8.
    at = 1;
  } else if ((payload[0] == '/' || payload[0] == '@') && payload.size() > 8 &&
             std::string_view("zh/").find(payload[7]) != std::string_view::npos) {
    at = 8;
  } else {
    return false;
  }
  // The two single dots outside the groups are the symbol table and the symbol; both must be
  // present. Positions with blanked digits don't match and are skipped.
  static const std::regex kPosition("^([0-9]{4}\\.[0-9]{2}[NS]).([0-9]{5}\\.[0-9]{2}[EW]).");
  std::smatch m;
  const std::string rest = payload.substr(std::min(at, payload.size()));
  if (!std::regex_search(rest, m, kPosition)) return false;
  // Within the first 23 characters a "!" would be taken as the report's start.
  if (payload[0] != '=' && payload.find('!') < 23 && payload.find('!') != 0) return false;
  out.key = line.substr(0, std::min<std::size_t>(arrow, 9));
  out.key.resize(9, ' ');
  out.lat = m[1];
  out.lon = m[2];
  return true;
}

TEST_F(CorpusTest, PlainPositionsAreStoredAsSent) {
  const std::vector<std::string> lines = CorpusLines("aprs/packets.txt");
  if (lines.empty()) GTEST_SKIP() << "corpus not available";
  st().settings.otherFilter = 0;
  int checked = 0;
  for (const std::string& line : lines) {
    PlainPosition want;
    if (!ReadPlainPosition(line, want)) continue;
    SCOPED_TRACE(line);
    Receive(line);
    const int row = st().tables.currentStation;
    ASSERT_GT(row, 0) << st().handover.dispositionTag;
    // "Pos:" and "Add:" are both fine, since a station may occur in the corpus more than once.
    ASSERT_TRUE(st().handover.dispositionTag == "Pos:" || st().handover.dispositionTag == "Add:")
        << st().handover.dispositionTag;
    const Record80& rec = st().tables.stationRecord[row];
    EXPECT_EQ(rec.Get(1, 9), want.key);
    // The local variable doesn't hide the scope of the same name: lookup before "::" ignores
    // variables.
    ExpectSamePlace(rec.Get(rec::kLat), want.lat, HasDao(line));
    ExpectSamePlace(rec.Get(rec::kLon), want.lon, HasDao(line));
    ++checked;
  }
  // Keeps the test from passing on nothing, should the reader above begin to refuse most lines.
  EXPECT_GT(checked, 300);
}

TEST_F(CorpusTest, MalformedLinesGetTheirTagAndNothingElse) {
  // The control characters are joined one by one because a hex escape takes in all hex digits
  // after it: "\x7fctl" would swallow the "c".
  const std::string ctrl = std::string("N0CALL>APRS:") + '\x01' + '\x02' + '\x1b' + '\x7f' + "ctl";
  const std::string high = "N0CALL>APRS:\xff\xfe\x80\x81\xc3\xa9";
  // The header is 12 characters, so 501 more make 513, one over the limit. The case with zero
  // bytes gives its length, 12 + 4 = 16, since the string would otherwise end at the first zero.
  const struct {
    std::string line;
    const char* tag;
    int stations;
    int statuses;
  } kCases[] = {
      {"", "Hdr?", 0, 0},
      {"N", "Hdr?", 0, 0},
      {"N0CALL", "Hdr?", 0, 0},
      {"N0CALL>AP", "Hdr?", 0, 0},
      {"N0CALL>APRS:", "Hdr?", 0, 0},
      {"N0CALL>APRS:!4", "Hdr?", 0, 0},
      {"N0CALL>APRS !4903.50N/07201.75W-", "Hdr?", 0, 0},
      // Nothing here starts a call: cleaning leaves the last character.
      {">>>>>>:::::::", "Hdr?", 0, 0},
      {"::::::::::::>", "Hdr?", 0, 0},
      {" abc>APRS:!4903.50N/07201.75W-", "Hdr?", 0, 0},
      {"N0CALL:APRS>!4903.50N/07201.75W-", "No>:", 0, 0},
      {"N0CALL>APRS:" + std::string(200, 'x'), "New:", 0, 1},
      {"N0CALL>APRS:" + std::string(501, 'x'), "Long", 0, 0},
      {std::string(600, '>'), "Hdr?", 0, 0},
      {"N" + std::string(599, ':'), "Long", 0, 0},
      {std::string("N0CALL>APRS:\0\0\0\0", 16), "New:", 0, 1},
      {ctrl, "New:", 0, 1},
      {high, "New:", 0, 1},
      {"N0CALL>APRS:;", "Hdr?", 0, 0},
      {"N0CALL>APRS:;OBJ", "New:", 0, 1},
      {"N0CALL>APRS:)IT!", "New:", 0, 1},
      {"N0CALL>APRS:}", "Hdr?", 0, 0},
      {"N0CALL>APRS:}x>y", "New:", 0, 1},
      {"N0CALL>APRS:}}}}}}}}}}}}}}}}}}}", "New:", 0, 1},
      {"N0CALL>APRS:::::::::::::::", "Msg:", 0, 0},
      {"N0CALL>APRS:[FN", "New:", 0, 1},
      {"N0CALL>APRS:(", "Hdr?", 0, 0},
      {"N0CALL>APRS:(\xff\xff\xff\xff\xff\xff\xff\xff", "Add:", 1, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    // Resetting the counts makes the expected numbers absolute for each case, whatever the cases
    // before it stored.
    st().tables.stationCount = 0;
    st().tables.statusCount = 0;
    st().tables.trafficCount = 0;
    Receive(c.line);
    EXPECT_EQ(st().handover.dispositionTag, c.tag);
    EXPECT_EQ(st().tables.stationCount, c.stations);
    EXPECT_EQ(st().tables.statusCount, c.statuses);
    ExpectSaneTables();
  }
}

TEST_F(CorpusTest, RandomBytesNeverBreakTheTables) {
  // A fixed seed, with plain remainders in place of library distributions, repeats the same lines
  // on each run with the same corpus.
  std::mt19937 rng(20240601);
  const std::vector<std::string> lines = CorpusLines("aprs/packets.txt");
  const std::string kPieces[] = {"N0CALL>APRS:",
                                 ">",
                                 ":",
                                 "}",
                                 ";",
                                 ")",
                                 "!",
                                 "*",
                                 "_",
                                 "[",
                                 "]",
                                 "4903.50N/07201.75W",
                                 "TCPIP",
                                 "(",
                                 "`",
                                 "::N0OWN    :",
                                 "p2 "};
  for (int i = 0; i < 4000; ++i) {
    std::string line;
    if (!lines.empty() && i % 2 == 0) {
      // A real packet with some bytes changed, cut or doubled.
      line = lines[rng() % lines.size()];
      // Counting down to 0 inclusive changes one to four bytes. The test for empty avoids a
      // remainder by zero.
      for (int k = rng() % 4; k >= 0 && !line.empty(); --k)
        line[rng() % line.size()] = static_cast<char>(rng());
      // One line in three is cut; the + 1 lets the new length be anything from empty to uncut.
      if (rng() % 3 == 0) line.resize(rng() % (line.size() + 1));
    } else {
      // Joins 1 to 12 parts, each with even odds a piece of packet syntax or a single random byte.
      for (int k = rng() % 12; k >= 0; --k) {
        line += (rng() % 2) ? kPieces[rng() % std::size(kPieces)]
                            : std::string(1, static_cast<char>(rng()));
      }
    }
    SCOPED_TRACE(::testing::PrintToString(line));
    Receive(line);
    ExpectSaneTables();
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace kivo::test
