/*
 * Runs recorded packets, weather reports and GPS sentences through the decoder and checks the rows
 * they leave. Mic-E positions are compared with ReadMicE, a second reading of the same bytes that
 * gives up where the two sets of rules differ. After each line fed in, the station table must
 * still be sound. A test skips itself when its first corpus file yields no lines, and counts at
 * the end of the Mic-E and GPS tests guard against passing with little compared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/station_table.h"
#include "decode/decode_fixture.h"
#include "decode/weather.h"
#include "station/main_loop.h"
#include "support/corpus.h"
#include "text/text.h"

namespace kivo::test {
namespace {

// Pads but does not cut: 5 in width 3 gives "005", and a longer number stays whole.
std::string Digits(int value, int n) {
  std::string s = std::to_string(value);
  return s.size() < static_cast<std::size_t>(n) ? std::string(n - s.size(), '0') + s : s;
}

// The latitude and longitude texts of a Mic-E packet read by the published
// rules, blank digits for position ambiguity. False where those rules and
// the station's own (minutes 70-99, degrees out of range, bytes above 127,
// characters outside the destination alphabet) part ways.
bool ReadMicE(std::string_view dest, std::string_view info, std::string& lat, std::string& lon) {
  // On false the outputs mean nothing: lat may already be filled in when the longitude is refused.
  if (dest.size() < 6 || info.size() < 4) return false;
  std::string digits;
  for (int i = 0; i < 6; ++i) {
    const char c = dest[i];
    // Each of the first six destination characters is one latitude digit: "4", "T" and "E" all
    // stand for 4, the last only among the first three. K, L and Z give a blank digit.
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c >= 'P' && c <= 'Y') {
      digits += static_cast<char>('0' + (c - 'P'));
    } else if (c >= 'A' && c <= 'J' && i < 3) {
      digits += static_cast<char>('0' + (c - 'A'));
    } else if (c == 'K' && i < 3) {
      digits += ' ';
    } else if (c == 'L' || c == 'Z') {
      digits += ' ';
    } else {
      return false;
    }
  }
  // The upper range also carries a flag in characters 4 to 6: north, 100 degrees added, and west.
  // Z belongs to it, so a blank digit can still set its flag.
  const bool north = dest[3] >= 'P' && dest[3] <= 'Z';
  const bool offset = dest[4] >= 'P' && dest[4] <= 'Z';
  const bool west = dest[5] >= 'P' && dest[5] <= 'Z';
  lat = digits.substr(0, 4) + "." + digits.substr(4, 2) + (north ? "N" : "S");

  // Through unsigned char a byte above 127 becomes a large value that the range test below
  // refuses, not a negative one.
  const int b1 = static_cast<unsigned char>(info[1]) - 28;
  const int b2 = static_cast<unsigned char>(info[2]) - 28;
  const int b3 = static_cast<unsigned char>(info[3]) - 28;
  if (b1 < 0 || b1 > 99 || b2 < 0 || b2 >= 70 || b3 < 0 || b3 > 99) return false;
  int degrees = b1 + (offset ? 100 : 0);
  // The sum folds back for two ranges: 185 becomes 105 and 195 becomes 5. The first step yields
  // 100 to 109, so the second cannot apply to its result.
  if (degrees >= 180 && degrees <= 189) degrees -= 80;
  if (degrees >= 190 && degrees <= 199) degrees -= 190;
  if (degrees > 179) return false;
  // Minutes below 10 may be sent as 60 to 69: 65 means 5.
  const int minutes = b2 >= 60 ? b2 - 60 : b2;
  lon = Digits(degrees, 3) + Digits(minutes, 2) + "." + Digits(b3, 2) + (west ? "W" : "E");
  // The longitude is as ambiguous as the latitude.
  const int latDigit[4] = {2, 3, 5, 6};
  const int lonDigit[4] = {3, 4, 6, 7};
  for (int i = 0; i < 4; ++i) {
    if (lat[latDigit[i]] == ' ') lon[lonDigit[i]] = ' ';
  }
  return true;
}

bool IsMicE(char c) {
  return c == '`' || c == '\'' || c == 0x1c || c == 0x1d;
}

class Decode2Corpus : public DecodeTest {
 protected:
  // Covers row 0, the own station, as well. The limits are wider than the globe, so they catch
  // nonsense and not slightly odd input. A failed ASSERT leaves only this helper, which is why
  // callers test HasFatalFailure afterwards.
  void ExpectSaneRows() {
    const Tables& t = st().tables;
    ASSERT_GE(t.stationCount, 0);
    ASSERT_LE(t.stationCount, t.StationCapacity() - 1);
    ASSERT_LE(t.trafficCount, kTrafficRows - 1);
    for (int r = 0; r <= t.stationCount; ++r) {
      ASSERT_EQ(t.stationRecord[r].view().size(), 80u);
      const RecordPosition pos = ReadRecordPosition(t.stationRecord[r].view());
      ASSERT_LE(std::abs(pos.lat), 100.0) << t.stationRecord[r].str();
      ASSERT_LE(std::abs(pos.lon), 200.0) << t.stationRecord[r].str();
    }
  }
};

// A "!DAO!" in the comment may round the stored hundredths by one.
bool HasDao(const std::string& line) {
  // Static, so the pattern is built once and not for every line. It looks at the whole line, and a
  // chance match merely loosens the comparison.
  static const std::regex kDao("![A-Za-z][ -~]{2}!");
  return std::regex_search(line, kDao);
}
void ExpectSamePlace(std::string_view got, const std::string& want, bool dao) {
  // Length and hemisphere letter must agree even with the tolerance; otherwise the texts are
  // compared exactly.
  if (!dao || got.size() != want.size() || got.back() != want.back()) {
    EXPECT_EQ(got, want);
    return;
  }
  // stod stops at the hemisphere letter, so 4903.50N reads as 4903.5. The limit is one hundredth
  // plus a little for floating point.
  EXPECT_NEAR(std::stod(std::string(got)), std::stod(want), 0.0101) << got << " " << want;
}

TEST_F(Decode2Corpus, MicEPacketsAgreeWithTheirBytes) {
  const std::vector<std::string> lines = CorpusLines("aprs/packets.txt");
  if (lines.empty()) GTEST_SKIP() << "corpus not available";
  int micE = 0;
  int compared = 0;
  for (const std::string& line : lines) {
    const std::size_t gt = line.find('>');
    const std::size_t colon = line.find(':');
    // The ">" must come before the first colon, or the line has no sender and destination to take
    // apart.
    if (gt == std::string::npos || colon == std::string::npos || gt > colon) continue;
    if (colon + 1 >= line.size() || !IsMicE(line[colon + 1])) continue;
    ++micE;
    SCOPED_TRACE(line);
    std::string source = line.substr(0, gt);
    // A "*" after the sender is no part of the name and would keep RowNumber and Row from finding
    // it.
    if (!source.empty() && source.back() == '*') source.pop_back();
    const std::size_t destEnd = line.find_first_of(",:", gt);
    const std::string dest = line.substr(gt + 1, destEnd - gt - 1);
    // A row of this sender is blanked first, so what it holds after is this packet's.
    if (const int row = RowNumber(source); row > 0)
      st().tables.stationRecord[row].Put(19, std::string(18, 'X'));
    Receive(line);
    ExpectSaneRows();
    if (HasFatalFailure()) return;

    std::string lat, lon;
    // Very long lines and names over nine characters are still received and checked for sane rows,
    // but their position is not compared.
    if (line.size() > 512 || source.size() > 9 || !ReadMicE(dest, line.substr(colon + 1), lat, lon))
      continue;
    const Record80* row = Row(source);
    ASSERT_NE(row, nullptr);
    ++compared;
    ExpectSamePlace(row->Get(19, 8), lat, HasDao(line));
    ExpectSamePlace(row->Get(28, 9), lon, HasDao(line));
  }
  // Without these counts the test could pass by skipping everything: of 200 Mic-E packets at least
  // 180 must have been compared.
  EXPECT_GE(micE, 200);
  EXPECT_GE(compared, micE * 9 / 10);
}

TEST_F(Decode2Corpus, RawWeatherPacketsAndPayloads) {
  const std::vector<std::string> packets = CorpusLines("weather/raw_wx_packets.txt");
  if (packets.empty()) GTEST_SKIP() << "corpus not available";
  for (const std::string& line : packets) {
    SCOPED_TRACE(line);
    Receive(line);
    ExpectSaneRows();
    if (HasFatalFailure()) return;
    const std::string source = line.substr(0, line.find('>'));
    const Record80* row = Row(source);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->At(11), '@');
    // The text from the symbol on, so w[0] is column 37; direction and speed take places 2 to 4
    // and 6 to 8, with "/" between them.
    const std::string w(text::TrimRight(row->From(37)));
    EXPECT_TRUE(w.rfind("dU2kr") == w.size() - 5 || w.rfind("dUpkm") == w.size() - 5) << w;
    for (int c : {2, 3, 4, 6, 7, 8}) EXPECT_TRUE(text::IsDigit(w[c - 1])) << w;
    EXPECT_EQ(w[4], '/');
  }
  const std::vector<std::string> payloads = CorpusLines("weather/raw_wx_payloads.txt");
  ASSERT_FALSE(payloads.empty());
  for (const std::string& payload : payloads) {
    SCOPED_TRACE(payload);
    int length = 0;
    // The result is how many leading characters to skip, and length is filled in for WxTextOf. The
    // skip also tells the two forms apart: 3 goes with the "dUpkm" ending.
    const int skip = RawWeatherForm(payload, length);
    ASSERT_GE(skip, 0);
    const std::string w = WxTextOf(":" + payload.substr(skip), length);
    EXPECT_EQ(w.substr(0, 1), "_");
    EXPECT_NE(w.find(skip == 3 ? "dUpkm" : "dU2kr"), std::string::npos);
  }
}

// The sentences of real receivers as the own GPS sends them, one after the
// other through the main loop: fixes are stored, GGA/GLL + VTG pairs complete.
TEST_F(Decode2Corpus, NmeaSentencesAsBareGpsLines) {
  const std::vector<std::string> lines = CorpusLines("nmea/nmea.txt");
  if (lines.empty()) GTEST_SKIP() << "corpus not available";
  st().settings.tncPresent = -1;
  OpenChannels(st(), pf());
  int pairs = 0;
  int fixes = 0;
  std::string previousType;
  bool pendingIsNew = false;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    // The three letters after the talker: "$GPGGA" gives "GGA".
    const std::string type = line.size() >= 6 ? line.substr(3, 3) : "";
    // Taken before the line is fed, since the passes below change the pending row. pendingIsNew
    // limits it to a fix left by the sentence just before.
    const bool waiting = st().tables.pendingGpsRow == 0 && pendingIsNew;
    const std::string pendingBefore = st().loop.pendingGpsText;
    // A copy, because own further down refers to the live row.
    const std::string before = st().tables.stationRecord[0].str();
    station.serial.Feed(1, line + "\r");
    // Several passes per sentence give the loop time to read the line and act on it.
    for (int i = 0; i < 6; ++i) MainLoopPass(st(), pf());
    ExpectSaneRows();
    if (HasFatalFailure()) return;
    const Record80& own = st().tables.stationRecord[0];
    if (own.str() != before) ++fixes;
    // A VTG right after the waiting fix completes it with its own course and speed.
    if (type == "VTG" && waiting && (previousType == "GGA" || previousType == "GLL")) {
      ++pairs;
      EXPECT_EQ(st().tables.pendingGpsRow, -1);
      const std::string cs(own.Get(38, 7));
      EXPECT_TRUE(cs == "VTG/ERR" || cs[3] == '/') << cs;
      // Until the VTG arrives the sentence type may stand where the course goes, so "GGA" or "GLL"
      // still there would mean the pair was not completed.
      EXPECT_NE(cs.substr(0, 3), previousType);
    }
    EXPECT_EQ(own.Get(1, 9), "N0OWN    ");
    // A text left over from an earlier sentence does not count, so a VTG is only checked against a
    // fix that just arrived.
    pendingIsNew = st().loop.pendingGpsText != pendingBefore && st().tables.pendingGpsRow == 0;
    previousType = type;
    station.clock.Advance(0.2);
  }
  EXPECT_GT(fixes, 300);
  EXPECT_GE(pairs, 8);
}

}  // namespace
}  // namespace kivo::test
