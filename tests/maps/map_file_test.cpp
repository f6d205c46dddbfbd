/*
 * Checks map files in their three encodings, both ways: WriteMapFile turns a MapData into bytes,
 * and ParseMapFile turns bytes into a MapSlot. The slot keeps all lines in one flat list counted
 * from 1, where an entry with x 0 opens a line and carries its type code in y, and the points of
 * that line follow. An end marker, when the file has one, is stored as one more entry with x 0.
 * Because x 0 has this meaning, it cannot be used for an ordinary point. Broken input must give an
 * error and leave the slot as it was.
 */
#include "maps/map_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "maps/map_writer.h"

namespace kivo {
namespace {

// Eight lines: origin latitude and longitude, scale, four more numbers and the format name. A body
// appended to this starts on the ninth.
std::string Header(std::string_view format) {
  return "40.5 lat\r\n90.25 lon\r\n600 scale\r\n0\r\n0\r\n0\r\n0\r\n" + std::string(format) +
         "\r\n";
}

// Codes are given as ints so that values above 127 and control characters can be written plainly
// in decimal.
std::string Chars(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

// Chosen for the edges of the compressed form: 3663,1831 is the largest pair it can hold, and an X
// of 80 makes the first character a blank, which careless trimming would lose.
MapData Sample() {
  MapData m;
  m.originLat = 41.25f;
  m.originLon = 91.5f;
  m.scale = 480;
  m.lines.push_back({11, {{1, 0}, {3663, 1831}, {80, 5}, {1000, 999}}});
  m.lines.push_back({6, {{16, 8}, {17, 9}}});
  m.labels.push_back({"Atlanta", 33.749f, 84.388f, 64});
  m.labels.push_back({"$A9Home", 34.5f, 85.25f, 8});
  return m;
}

// The cases fit one rule: take 27 from each code; the first counts sixteens of X, the second
// eights of Y, and the third holds both remainders as 8 times X's plus Y's. So 28, 29, 70 become
// 1, 2, 43; 43 is 5 x 8 + 3, which gives X = 16 + 5 = 21 and Y = 16 + 3 = 19.
TEST(MapFile, DecodesThreeCharacterPoints) {
  int x = 0, y = 0;
  ASSERT_TRUE(DecodePoint(Chars({28, 29, 70}), x, y));
  EXPECT_EQ(x, 21);
  EXPECT_EQ(y, 19);
  ASSERT_TRUE(DecodePoint(Chars({27, 27, 28}), x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1);
  ASSERT_TRUE(DecodePoint(Chars({255, 255, 154}), x, y));
  EXPECT_EQ(x, 3663);
  EXPECT_EQ(y, 1831);
  // A code of 26 lies below the 27 that stands for zero, so it is refused.
  EXPECT_FALSE(DecodePoint(Chars({26, 30, 30}), x, y));
  EXPECT_EQ(EncodePoint(21, 19), Chars({28, 29, 70}));
  // X 0 would read back as the start of a line, so it has no encoding and yields an empty string.
  EXPECT_EQ(EncodePoint(0, 5), "");
}

// The writer of the converter and the station's loader agree in every encoding.
TEST(MapFile, RoundTripsAllEncodings) {
  for (MapEncoding enc :
       {MapEncoding::kPlain, MapEncoding::kCompressed, MapEncoding::kLineFormat}) {
    SCOPED_TRACE(static_cast<int>(enc));
    std::string bytes, error;
    ASSERT_TRUE(WriteMapFile(Sample(), enc, bytes, error)) << error;
    auto slot = std::make_unique<MapSlot>();
    MapParse r = ParseMapFile(bytes, 1, *slot);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.notice.empty());
    EXPECT_FLOAT_EQ(slot->originLat, 41.25f);
    EXPECT_FLOAT_EQ(slot->originLon, 91.5f);
    EXPECT_FLOAT_EQ(slot->scale, 480);
    // Two lines give two headers, with 4 and 2 points behind them: 8 entries, and the end marker
    // makes 9.
    const MapPoint kExpected[] = {{0, 11},     {1, 0}, {3663, 1831}, {80, 5},
                                  {1000, 999}, {0, 6}, {16, 8},      {17, 9}};
    ASSERT_EQ(slot->pointCount, 9);  // and the end marker
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(slot->points[i + 1].x, kExpected[i].x) << i;
      EXPECT_EQ(slot->points[i + 1].y, kExpected[i].y) << i;
    }
    EXPECT_EQ(slot->points[9].x, 0);
    ASSERT_EQ(slot->labelCount, 2);
    // Label names are padded with blanks to 12 characters.
    EXPECT_EQ(slot->labels[1].text.str(), "Atlanta     ");
    EXPECT_NEAR(slot->labels[1].lat, 33.749f, 1e-4);
    EXPECT_NEAR(slot->labels[1].lon, 84.388f, 1e-4);
    EXPECT_FLOAT_EQ(slot->labels[2].range, 8);
    EXPECT_EQ(slot->labels[2].text.Trimmed(), "$A9Home");
  }
}

TEST(MapFile, VerticalFactorScalesY) {
  std::string bytes, error;
  ASSERT_TRUE(WriteMapFile(Sample(), MapEncoding::kCompressed, bytes, error));
  auto slot = std::make_unique<MapSlot>();
  ASSERT_TRUE(ParseMapFile(bytes, 4.0f / 7, *slot).ok);
  // Entry 3 is the second point, after the header and the first. Headers keep their code in the
  // same y field, so scaling every entry would turn type 11 into 6.
  EXPECT_EQ(slot->points[3].y, 1046);  // 1831 x 4/7 = 1046.3
  EXPECT_EQ(slot->points[1].y, 11);    // type codes are not scaled
}

TEST(MapFile, LineFormatGroups) {
  // A type code, one blank, nine characters: a header and three points; a
  // group that begins with a blank (X from 80) right after the separator.
  std::string body =
      "12 " + Chars({28, 28, 28, 32, 27, 27, 28, 29, 70}) + "\r\n-1\r\nTown,1,2,3\r\n";
  // A blank is also a data character (32 - 27 = 5, so X from 5 x 16 = 80). The parser may
  // therefore take only one blank after the type code as separator, never a run of them.
  auto slot = std::make_unique<MapSlot>();
  MapParse r = ParseMapFile(Header("LineFormat") + body, 1, *slot);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(slot->pointCount, 5);
  EXPECT_EQ(slot->points[1].y, 12);
  EXPECT_EQ(slot->points[3].x, 80);
  EXPECT_EQ(slot->points[4].x, 21);
  // The closing -1 is stored too: one header, three points and this marker make 5. Lines after it
  // are labels.
  EXPECT_EQ(slot->points[5].y, -1);
  EXPECT_EQ(slot->labelCount, 1);
}

TEST(MapFile, FormatNameIsCaseSensitiveAndLabelsOptional) {
  auto slot = std::make_unique<MapSlot>();
  // In lower case the name does not select the compressed form, and the body is read as plain
  // numbers. The 0,0 line and the type line after it become one entry, so with two points and no
  // end marker the count is 3.
  MapParse r = ParseMapFile(Header("compressed") + "0,0\r\n9 coast\r\n5,6\r\n7 8\r\n", 1, *slot);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.format, "compressed");
  ASSERT_EQ(slot->pointCount, 3);
  EXPECT_EQ(slot->points[1].y, 9);
  EXPECT_EQ(slot->points[3].x, 7);
  EXPECT_EQ(slot->points[3].y, 8);
  EXPECT_EQ(slot->labelCount, 0);
}

// Two cases are easy to misread: 27, 27, 28 decodes well, but to X 0, which is reserved for
// headers; and the group "abcd" fails because its length is not a multiple of three.
TEST(MapFile, BrokenFilesAreRefusedAndLeaveTheSlot) {
  const struct {
    const char* what;
    std::string bytes;
  } kCases[] = {
      {"short header", "40\r\n90\r\n600\r\n"},
      {"no scale", "40\r\n90\r\nabc\r\n0\r\n0\r\n0\r\n0\r\nCompressed\r\n"},
      {"zero scale", "40\r\n90\r\n0\r\n0\r\n0\r\n0\r\n0\r\nCompressed\r\n"},
      {"origin off the world", "400\r\n90\r\n600\r\n0\r\n0\r\n0\r\n0\r\nPlain\r\n"},
      {"short compressed line", Header("Compressed") + " 0,0\r\n3\r\nab\r\n"},
      {"compressed X of 0", Header("Compressed") + " 0,0\r\n3\r\n" + Chars({27, 27, 28}) + "\r\n"},
      {"control characters", Header("Compressed") + " 0,0\r\n3\r\n" + Chars({1, 40, 40}) + "\r\n"},
      {"group length", Header("LineFormat") + "3 abcd\r\n"},
      {"huge number", Header("Plain") + "0,0\r\n3\r\n99999,5\r\n"},
      {"huge Y", Header("Plain") + "0,0\r\n3\r\n5,1e30\r\n"},
      {"half a pair", Header("Plain") + "0,0\r\n3\r\n5\r\n"},
      {"not numbers", Header("Plain") + "0,0\r\n3\r\nfoo,bar\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    auto slot = std::make_unique<MapSlot>();
    // A known point is put in first, so a parser that wrote to the slot before it met the fault
    // would be caught.
    slot->pointCount = 1;
    slot->points[1] = {7, 7};
    MapParse r = ParseMapFile(c.bytes, 1, *slot);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(slot->pointCount, 1);
    EXPECT_EQ(slot->points[1].x, 7);
  }
}

TEST(MapFile, LongFilesAreCutWithANotice) {
  std::string body = " 0,0\r\n11\r\n";
  // The 1 + keeps X off the reserved 0, and both remainders stay inside the compressed range, so
  // only the number of points is at fault.
  for (int i = 0; i < 3200; ++i) body += EncodePoint(1 + i % 3000, i % 1000) + "\r\n";
  body += " 0,-1\r\n0\r\n";
  for (int i = 0; i < 250; ++i) body += "L" + std::to_string(i) + ",1,2,3\r\n";
  auto slot = std::make_unique<MapSlot>();
  MapParse r = ParseMapFile(Header("Compressed") + body, 1, *slot);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(slot->pointCount, kMapPoints);
  EXPECT_EQ(slot->labelCount, kMapLabels);
  EXPECT_NE(r.notice.find("3000"), std::string::npos);
  EXPECT_NE(r.notice.find("199"), std::string::npos);
  // The labels are still found behind the points that did not fit. Slots count from 1 and the
  // names from L0, so slot 199 holds L198.
  EXPECT_EQ(slot->labels[199].text.Trimmed(), "L198");
}

TEST(MapFile, FileNames) {
  const struct {
    const char* entry;
    const char* file;
  } kCases[] = {
      {"GA                   ", "MAPS\\GA.MAP"},
      {"US\\GA", "MAPS\\US\\GA.MAP"},
      {"ATL.CMP", "MAPS\\ATL.CMP"},
      {".X", "MAPS\\.X.MAP"},
      {"\\OTHER\\X", "\\OTHER\\X.MAP"},
      {"..\\X.MAP", "..\\X.MAP"},
      {"C:\\MAPS\\X", "\\MAPS\\X.MAP"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(MapFileName(c.entry), c.file);
  }
}

TEST(MapFile, WriterRefusesWhatCannotBeRead) {
  std::string bytes, error;
  MapData m = Sample();
  m.lines[0].points.push_back({0, 3});
  EXPECT_FALSE(WriteMapFile(m, MapEncoding::kPlain, bytes, error));
  m = Sample();
  // 4000 is beyond the 3663 that three characters can hold, so only the compressed form refuses
  // it; the plain form writes the number out.
  m.lines[0].points.push_back({4000, 3});
  EXPECT_FALSE(WriteMapFile(m, MapEncoding::kCompressed, bytes, error));
  EXPECT_TRUE(WriteMapFile(m, MapEncoding::kPlain, bytes, error));
  m = Sample();
  // Label fields are separated by commas, so a comma in the name would shift the numbers after it.
  m.labels[0].text = "A,B";
  EXPECT_FALSE(WriteMapFile(m, MapEncoding::kLineFormat, bytes, error));
}

}  // namespace
}  // namespace kivo
