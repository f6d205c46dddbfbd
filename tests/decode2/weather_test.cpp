#include "decode/weather.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prompt.h"
#include "decode/decode_fixture.h"
#include "text/text.h"

namespace kivo::test {
namespace {

using WeatherTest = DecodeTest;

// Data-logger data from the header colon: "!!" and 4-digit fields, zeros to 40 digits.
std::string Logger(const std::vector<std::string>& fields) {
  std::string hex;
  for (const std::string& f : fields) hex += f;
  // Ten fields fill the 40 digits and more would be cut off, so the payload keeps the length of 42
  // that the callers pass.
  hex.resize(40, '0');
  return ":!!" + hex;
}

TEST(WxTextTest, RawStationForms) {
  // In the short form speed 0x11 is 17, which "*" keeps and "#" divides to 010; 0x90 is 144 and
  // gives t088, 56 lower. In the "!!" form speed 008A is 13.8 km/h, or 009 mph; direction 000F is
  // 15 * 360 / 256 = 021; 0293 is 65.9, so t066; 2782 is b10114. The "LTW" form starts with the
  // gust and ends with the speed: 0143 is 32.3 km/h, so g020, and 00D7 is 21.5, so 013.
  const struct {
    std::string data;  // from the header colon (3 later for "$ULT")
    int payloadLength;
    const char* text;
  } kCases[] = {
      // Ultimeter II "#" form: direction digit 4 is 90 degrees, speed / 1.6.
      {":#411900000000A", 14, "_090/010g...t088#0010p.......dUIIr"},
      {":*411900000000A", 14, "_090/017g...t088#0010p.......dUIIr"},
      {":*0119000000000", 0, "_360/017g...t088r...p.......dUII"},
      // Data logger "!!": FFF6 is 6553 and comes back to t000; 0320 is t080.
      {":!!008A000F029300002782032C--------00DD034F00000062", 42,
       "_021/009g...t066#0000....h00b10114dU2kr"},
      {Logger({"0000", "0000", "FFF6"}), 42, "_360/000g...t000#0000....h00b    0dU2kr"},
      {Logger({"0000", "0000", "0320"}), 42, "_360/000g...t080#0000....h00b    0dU2kr"},
      {Logger({"0000", "0000", "0320"}), 0, "_360/000g...t080r...p.......h00b    0dU2k"},
      // "$ULTW" packet form (read from "LTW"): gust, rain today, humidity from column 36.
      {"LTW0000000002361F6727C90006B9EA000102C7003600B400000000", 49,
       "_360/000g000t057P000#8039....h71b10185dUpkm"},
      {"LTW014300A6026000002811FFFE94F00001----008F0401000000D7", 49,
       "_233/013g020t061P000#0000....h00b10257dUpkm"},
      // Other lengths read nothing.
      {":!!0000", 42, "_360/000g...t000r...p......."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.data);
    // The length is passed apart from the data and decides whether rain is read: the same logger
    // fields give "#0000" with 42, but "r..." and no closing "r" with 0.
    EXPECT_EQ(WxTextOf(c.data, c.payloadLength), c.text);
  }
}

TEST(WxTextTest, PayloadLengthsOfTheRawForms) {
  const struct {
    std::string payload;
    int skip;
    int length;
  } kCases[] = {
      {"#" + std::string(13, '0'), 0, 14},     {"*" + std::string(13, '0'), 0, 14},
      {"#" + std::string(12, '0'), -1, 13},    {"!!" + std::string(40, '0'), 0, 42},
      {"!!" + std::string(44, '0'), 0, 42},    {"!!" + std::string(48, '0'), 0, 42},
      {"!!" + std::string(41, '0'), -1, 43},   {"$ULT" + std::string(45, '0'), 3, 49},
      {"$ULT" + std::string(49, '0'), 3, 49},  {"$ULTW" + std::string(52, '0'), 3, 49},
      {"$ULT" + std::string(46, '0'), -1, 42},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.payload);
    int length = 0;
    // The result says how far the data start moves for WxTextOf: 3 turns ":$ULTW" into "LTW", and
    // -1 refuses the payload. An accepted form reports a fixed length, not its real size: "!!"
    // with 40, 44 or 48 digits gives 42 each time.
    EXPECT_EQ(RawWeatherForm(c.payload, length), c.skip);
    EXPECT_EQ(length, c.length);
  }
}

TEST_F(WeatherTest, RawStationPacketsMakeWeatherRecords) {
  const struct {
    const char* line;
    const char* key;
    const char* fromColumn37;
  } kCases[] = {
      {"KC8LCP-11>WX,qAR,KD8CAO-10:!!008A000F029300002782032C--------00DD034F00000062", "KC8LCP-11",
       "_021/009g...t066#0000....h00b10114dU2kr"},
      {"LARCH>APN391,KK6ZZ-5*,qAR,W7GC-4:$ULTW0000000002361F6727C90006B9EA000102C7003600B400000000",
       "LARCH", "_360/000g000t057P000#8039....h71b10185dUpkm"},
      {"WXSTN>APRS:#411900000000A", "WXSTN", "_090/010g...t088#0010p.......dUIIr"},
      {"WXSTN>APRS:*411900000000A", "WXSTN", "_090/017g...t088#0010p.......dUIIr"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    Receive(c.line);
    const Record80* row = Row(c.key);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->At(11), '@');
    EXPECT_EQ(row->Get(12, 7), "241200z");
    EXPECT_EQ(text::TrimRight(row->From(37)), c.fromColumn37);
    // Raw station data need no other decoder.
    EXPECT_EQ(last.kind, PacketKind::kWeather);
    EXPECT_FALSE(last.decoded);
    // The reader's value is what the row took.
    EXPECT_TRUE(last.weather.raw);
    EXPECT_EQ(text::TrimRight(last.weather.text), c.fromColumn37);
  }
  // A known station keeps its position; the new weather replaces the old.
  Receive("K1WX>APRS:!4903.50N/07201.75W_");
  Receive("K1WX>APRS" + Logger({"0000", "0000", "0320"}));
  EXPECT_EQ(Row("K1WX")->Get(19, 18), "4903.50N/07201.75W");
  EXPECT_EQ(text::TrimRight(Row("K1WX")->From(37)), "_360/000g...t080#0000....h00b    0dU2kr");
  EXPECT_EQ(st().handover.dispositionTag, "WX:");
}

TEST_F(WeatherTest, PositionlessReportsOfKnownStations) {
  Receive("K1WX>APRS:!4903.50N/07201.75W_");
  EXPECT_EQ(Receive("K1WX>APRS:_10090556c220s004g005t077r000p000P000h50b09900"), "WX:");
  const Record80* row = Row("K1WX");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(text::TrimRight(row->From(11)),
            "!090556z4903.50N/07201.75W_220/004g005t077r000p000P000h50b09900");
  EXPECT_EQ(st().handover.newPositText.substr(9, 1), "%");
  EXPECT_TRUE(last.weather.positionless);
  EXPECT_EQ(last.weather.time, "090556");
  EXPECT_EQ(last.weather.text, "_220/004g005t077r000p000P000h50b09900");

  // From a station not yet in the table it is no weather record.
  Receive("K2WX>APRS:_10090556c220s004g005t077r000p000P000h50b09900");
  EXPECT_EQ(Row("K2WX"), nullptr);
}

TEST_F(WeatherTest, OwnDataChangesSendTheReport) {
  const std::string base = Logger({"0000", "0000", "0320"});
  const std::string warmer = Logger({"0000", "0000", "0330"});
  const std::string windier = Logger({"0100", "0000", "0320"});
  DecodeState& d = st().decode;
  // Due times are compared exactly, so the clock must stand still during the steps.
  const double now = pf().clock.Seconds();
  // Each own step is compared with the text of the step before, so the steps can't be reordered:
  // the fourth counts as a temperature change just because the third stored the warmer text. Speed
  // 0100 is 25.6 km/h, or 16 mph, under an alarm limit of 99 but above 10; the sixth step
  // therefore pulls the report although its data is unchanged.
  const struct {
    std::string data;
    int row;
    double dueBefore;  // offset from now
    float windAlarm;
    bool pulled;
  } kSteps[] = {
      {base, 0, 0 - now, 99, true},   // the first data: due time long past
      {base, 0, 1000, 99, false},     // no change
      {warmer, 0, 100, 99, false},    // a change, but the report is due soon anyway
      {base, 0, 1000, 99, true},      // a change of the temperature
      {windier, 0, 1000, 99, false},  // only the wind speed changed
      {windier, 0, 1000, 10, true},   // ... above the wind alarm
      {warmer, 5, 1000, 99, false},   // another station's data
  };
  for (const auto& s : kSteps) {
    SCOPED_TRACE(s.data + " row " + std::to_string(s.row));
    d.wxReplyDue = now + s.dueBefore;
    st().settings.wxAlarmLimit = s.windAlarm;
    const std::string w = WxText(st(), pf(), s.data, 42, s.row);
    if (s.pulled) {
      // Pulled means due one second ago.
      EXPECT_EQ(d.wxReplyDue, now - 1);
    } else {
      EXPECT_EQ(d.wxReplyDue, now + s.dueBefore);
    }
    if (s.row == 0) {
      EXPECT_EQ(d.lastOwnWx, w);
    }
  }
}

TEST(WxSummaryTest, Readouts) {
  // Rain today comes first: with r000, p000 and P000 present, P is shown. Four pressure digits
  // starting with 0 gain a thousand, so b0134 reads 1013.4. The literals are split after \xF8
  // because "F" and "C" are hex digits and would be taken into the escape.
  const struct {
    const char* record;
    bool metric;
    const char* summary;
    const char* temperature;
    const char* dewRain;
    const char* pressure;
  } kCases[] = {
      {"_220/004g005t077r000p000P000h50b09900", false, "220:004g005mph ",
       "077\xF8"
       "F ",
       "P00.00\"", "0990.0"},
      {"_220/004g005t077r000p000P000h50b09900", true, "220:007g005kph ",
       "25\xF8"
       "C  ",
       "P00.00\"", "0990.0"},
      {"_021/009g...t066#0000....h00b10114dU2kr", false, "021:009g...mph ",
       "066\xF8"
       "F ",
       "#00.00\"", "1011.4"},
      {"_090/010g...t088r012p034", false, "090:010g...mph ",
       "088\xF8"
       "F ",
       "R00.12\"", ""},
      {"_180/010g015t050D045b0134h", false, "180:010g015mph ",
       "050\xF8"
       "F ",
       "Dew045\xF8", "1013.4"},
      {"_180/010t050b9951/", false, "180:010g...mph ",
       "050\xF8"
       "F ",
       "", " 995.0"},
      {"-", false, "", "", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.record);
    const WxSummaryText s = WxSummary(c.record, c.metric);
    EXPECT_EQ(s.summary, c.summary);
    EXPECT_EQ(s.temperature, c.temperature);
    EXPECT_EQ(s.dewRain, c.dewRain);
    EXPECT_EQ(s.pressure, c.pressure);
  }
}

TEST_F(WeatherTest, WatchReportShowsTheSummaryOnTheTopLine) {
  st().screen.currentPage = "MAP";
  // Copies the top 15 pixel rows, one byte a pixel, so the picture outlives the Clear that
  // follows.
  auto topRow = [&] {
    const uint8_t* page = pf().screen.page(pf().screen.activePage());
    return std::vector<uint8_t>(page, page + 640 * 15);
  };
  const struct {
    const char* line;
    const char* key;
    std::string shown;
  } kCases[] = {
      {"K1WX>APRS:!4903.50N/07201.75W_090/010g015t050r012", "K1WX",
       "K1WX     090:010g015mph 050\xF8"
       "F R00.12\""},
      {"K2WX>APRS:!4903.50N/07201.75W_ no data here", "K2WX", "K2WX     No WX reported"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    // This first packet makes the row, whose number the watch needs before the second one arrives.
    Receive(c.line);
    st().tables.wxWatchRow = RowNumber(c.key);
    pf().screen.Clear();
    Receive(c.line);  // the watched station reports
    const std::vector<uint8_t> shown = topRow();
    pf().screen.Clear();
    // The expected text is drawn by the same routine on a cleared page, so the comparison is of
    // pixels and needs no character reading.
    ShowTopLine(st(), pf(), c.shown, 9);
    const std::vector<uint8_t> want = topRow();
    // The first differing pixel and the count tell a shifted text from a single wrong character.
    int first = -1, count = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
      if (want[i] != shown[i]) {
        if (first < 0) first = static_cast<int>(i);
        ++count;
      }
    }
    EXPECT_EQ(count, 0) << "first at x " << first % 640 << " y " << first / 640;
  }
  // A positionless report is shown as it is heard, before the loop stores it.
  st().tables.wxWatchRow = RowNumber("K1WX");
  pf().screen.Clear();
  // K1WX still has its row from the first case, which a positionless report needs to be taken as
  // weather.
  Receive("K1WX>APRS:_10090556c220s004g005t077r000p000P000h50b09900");
  const std::vector<uint8_t> shown = topRow();
  pf().screen.Clear();
  ShowTopLine(st(), pf(),
              "K1WX     220:004g005mph 077\xF8"
              "F P00.00\"0990.0",
              9);
  EXPECT_EQ(shown, topRow());
}

}  // namespace
}  // namespace kivo::test
