#include "station/web_snapshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/serial.h"

namespace kivo {
namespace {

using nlohmann::json;

// A row as the table keeps it, field by field.
Record80 Row(std::string_view call, std::string_view stamp, std::string_view lat, char table,
             std::string_view lon, char symbol, std::string_view courseSpeed,
             std::string_view comment) {
  // Columns count from 1. The two symbol characters stand apart, at 27 and 37, which leaves nine
  // columns between them, the width of a longitude such as 07103.60W.
  Record80 r;
  r.Put(rec::kCall, call);
  r.SetAt(11, '!');
  r.Put(rec::kStamp, stamp);
  r.Put(rec::kLat, lat);
  r.SetAt(27, table);
  r.Put(rec::kLon, lon);
  r.SetAt(37, symbol);
  r.Put(rec::kCourseSpeed, courseSpeed);
  r.Put(rec::kComment, comment);
  return r;
}

// Channel 1 open, channel 2 not.
class TwoPorts : public Serial {
 public:
  int Open(int, std::string_view, int) override { return 0; }
  void Close(int) override {}
  bool IsOpen(int channel) const override { return channel == 1; }
  int Waiting(int) override { return 0; }
  std::string Read(int, int) override { return {}; }
  int Write(int, std::string_view) override { return 0; }
  int SetModemLines(int, bool, bool) override { return 0; }
  int TakeError(int) override { return 0; }
  std::string WhyNotOpen() const override { return {}; }
  bool InputWaits(int) const override { return false; }
  bool TakeCut(int) override { return false; }
  void Begin(int) override {}
  void Report(int, std::string) override {}
  bool TakeNews(PortNews&) override { return false; }
  void InputDescriptors(std::vector<int>&) const override {}
};

class WebSnapshot : public ::testing::Test {
 protected:
  WebSnapshot() {
    Tables& t = st->tables;
    t.stationRecord[0] = Row("K1KIV", "251230z", "4221.00N", '/', "07103.60W", '-', "       ",
                             "Own \"home\" \\ base");
    t.stationRecord[1] =
        Row("W1AW-9", "251231z", "4138.50N", '/', "07243.80W", '>', "090/045", "Mobile");
    t.stationRecord[2] =
        Row("VK2XYZ", "251232z", "3352.00S", '\\', "15112.00E", 'k', "359/000", "\x01tab\x82");
    t.stationRecord[3] = Row("NOPOS", "251233z", "", ' ', "", ' ', "", "status only");
    t.stationRecord[4] = Row("", "", "", ' ', "", ' ', "", "");  // a blank row is skipped
    t.stationRecord[5] =
        Row("BEYOND", "251234z", "9930.00N", '/', "07100.00W", '-', "", "past the pole");
    t.stationRecord[6] = Row("UNUSED", "251235z", "4200.00N", '/', "07100.00W", '-', "", "");
    t.stationCount = 5;
    st->settings.myCall = "K1KIV    ";
    st->settings.tncPresent = -1;
    st->settings.tncPortName = "COM1:";
    st->settings.telnetPresent = -1;
    st->settings.telnetPortName = "COM2:";
    st->transmit.netLink = NetLink::kVerified;
    t.statusCount = 7;
    st->screen.currentPage = "MAP";
  }
  std::unique_ptr<State> st = std::make_unique<State>();
};

TEST_F(WebSnapshot, StationsAreRecordsInDegrees) {
  const json j = json::parse(StationsJson(*st));
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 5U);  // rows 0..5 without the blank one; row 6 is past the count
  const json& own = j[0];
  EXPECT_EQ(own["row"], 0);
  EXPECT_EQ(own["call"], "K1KIV");
  // 4221.00N is 42 degrees and 21 minutes: 42 + 21 / 60 = 42.35. The longitude is 71 + 3.60 / 60 =
  // 71.06, negative because it is west.
  EXPECT_NEAR(own["position"]["lat"].get<double>(), 42.35, 1e-6);
  EXPECT_NEAR(own["position"]["lon"].get<double>(), -71.06, 1e-6);
  EXPECT_EQ(own["symbol"], "/-");
  // Seven blanks in the field mean that nothing is known, which must be null and not 0; VK2XYZ
  // below has a true speed of 0.
  EXPECT_TRUE(own["course"].is_null());
  EXPECT_TRUE(own["speed"].is_null());
  EXPECT_EQ(own["comment"], "Own \"home\" \\ base");
  EXPECT_EQ(own["heard"], "251230z");

  const json& mobile = j[1];
  EXPECT_EQ(mobile["call"], "W1AW-9");
  EXPECT_EQ(mobile["course"], 90);
  EXPECT_EQ(mobile["speed"], 45);
  EXPECT_EQ(mobile["symbol"], "/>");

  const json& south = j[2];
  // 52 minutes are 0.866667 of a degree, and S makes the value negative.
  EXPECT_NEAR(south["position"]["lat"].get<double>(), -33.866667, 1e-6);
  EXPECT_NEAR(south["position"]["lon"].get<double>(), 151.2, 1e-6);
  EXPECT_EQ(south["symbol"], "\\k");
  EXPECT_EQ(south["course"], 359);
  EXPECT_EQ(south["speed"], 0);
  EXPECT_EQ(south["comment"], "\x01tab\xC3\xA9");  // code page 437's e acute as UTF-8

  EXPECT_EQ(j[3]["call"], "NOPOS");
  EXPECT_TRUE(j[3]["position"].is_null());
  // Table row 5 is element 4 here, because the blank row 4 is dropped and not left as a gap.
  EXPECT_EQ(j[4]["call"], "BEYOND");
  EXPECT_TRUE(j[4]["position"].is_null());
}

TEST_F(WebSnapshot, GeoJsonHoldsThePlacedStationsAsPoints) {
  const json j = json::parse(StationsGeoJson(*st));
  EXPECT_EQ(j["type"], "FeatureCollection");
  const json& f = j["features"];
  // Of the five listed stations, NOPOS and BEYOND have no usable position and so make no point.
  ASSERT_EQ(f.size(), 3U);
  EXPECT_EQ(f[0]["type"], "Feature");
  EXPECT_EQ(f[0]["geometry"]["type"], "Point");
  // GeoJSON puts the longitude first.
  EXPECT_NEAR(f[1]["geometry"]["coordinates"][0].get<double>(), -72.73, 1e-6);
  // 4138.50N is 41 + 38.5 / 60 = 41.641667.
  EXPECT_NEAR(f[1]["geometry"]["coordinates"][1].get<double>(), 41.641667, 1e-6);
  EXPECT_EQ(f[1]["properties"]["call"], "W1AW-9");
  EXPECT_EQ(f[1]["properties"]["speed"], 45);
  EXPECT_EQ(f[2]["properties"]["call"], "VK2XYZ");
}

TEST_F(WebSnapshot, StatusTellsPortsLinkAndCounts) {
  TwoPorts ports;
  const json j = json::parse(StatusJson(*st, ports));
  EXPECT_EQ(j["call"], "K1KIV");
  ASSERT_EQ(j["ports"].size(), 2U);
  EXPECT_EQ(j["ports"][0]["role"], "tnc");
  EXPECT_EQ(j["ports"][0]["name"], "COM1:");
  EXPECT_EQ(j["ports"][0]["open"], true);
  EXPECT_EQ(j["ports"][1]["role"], "internet");
  EXPECT_EQ(j["ports"][1]["open"], false);
  EXPECT_EQ(j["internet"], "verified");
  EXPECT_EQ(j["counts"]["stations"], 5);
  EXPECT_EQ(j["counts"]["statuses"], 7);
  EXPECT_EQ(j["page"], "MAP");
  st->gate.counts.Count(GateReason::kNotDigiDupe);
  st->gate.server.logins = 2;
  const json g = json::parse(StatusJson(*st, ports));
  EXPECT_EQ(g["gates"]["notDigiDupe"], 1);
  EXPECT_EQ(g["gates"]["toRf"], 0);
  EXPECT_EQ(g["gates"].size(), kGateReasonKeys.size());
  EXPECT_EQ(g["aprsServer"]["logins"], 2);
  st->settings.telnetPresent = 0;
  EXPECT_EQ(json::parse(StatusJson(*st, ports))["internet"], "off");
}

TEST_F(WebSnapshot, StatusCountsLinesReadDecodedAndDroppedByReason) {
  TwoPorts ports;
  st->loop.rxLines = 12;
  st->loop.rxDecoded = 7;
  st->loop.drops.Count(DropReason::kBadHeader);
  st->loop.drops.Count(DropReason::kBadHeader);
  st->loop.drops.Count(DropReason::kCatchUp);
  const json lines = json::parse(StatusJson(*st, ports))["lines"];
  EXPECT_EQ(lines["read"], 12);
  EXPECT_EQ(lines["decoded"], 7);
  ASSERT_EQ(lines["dropped"].size(), kDropReasonKeys.size());
  EXPECT_EQ(lines["dropped"]["badHeader"], 2);
  EXPECT_EQ(lines["dropped"]["catchUp"], 1);
  EXPECT_EQ(lines["dropped"]["tooLong"], 0);
}

TEST_F(WebSnapshot, AnyBytesInTheTableStillMakeValidJson) {
  Record80 wild;
  // 37 is odd, so the 80 columns get 80 different byte values, control characters and bytes above
  // 127 among them.
  for (int col = 1; col <= 80; ++col) wild.SetAt(col, static_cast<char>(col * 37 % 256));
  // The call field gets the characters JSON must escape, and a byte that is not valid UTF-8 by
  // itself.
  wild.Put(rec::kCall, "X\"\\\t\x7f\xff");
  for (int row = 0; row < st->tables.StationRows(); ++row)
    st->tables.stationRecord[size_t(row)] = wild;
  st->tables.stationCount = 100000;  // out of range: kept to the table
  // No row is blank, so the list is exactly as long as the table can hold.
  EXPECT_EQ(json::parse(StationsJson(*st)).size(), size_t(st->tables.StationCapacity()));
  EXPECT_NO_THROW(json::parse(StationsGeoJson(*st)));
  EXPECT_EQ(JsonString("a\"b\\c\n\x1f"), "\"a\\\"b\\\\c\\u000a\\u001f\"");
}

}  // namespace
}  // namespace kivo
