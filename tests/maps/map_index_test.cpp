/*
 * Checks how the list of maps is read and how one map is chosen from it. ParseMapIndex takes the
 * defaults and the mobile symbols from the first four lines, and entries only after the "* BEGIN
 * *" line. Entries are numbered from 1 in file order, and ChooseMap relies on that order, since a
 * later entry that covers the place beats an earlier one: wide maps belong before detailed ones.
 */
#include "maps/map_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivo {
namespace {

// Tests change lines by position (index 3 is line4, index 5 the marker), so the order here
// matters. Each entry's range equals its number, which shows where it landed.
std::vector<std::string> List(int entries, std::string line4 = "0 unused") {
  std::vector<std::string> l = {"39.5 default latitude",
                                "98.25,default longitude",
                                "300 range",
                                std::move(line4),
                                "free text",
                                "* BEGIN *"};
  for (int i = 1; i <= entries; ++i) {
    l.push_back("MAP" + std::to_string(i) + ",40,90," + std::to_string(i) + ", comment");
  }
  return l;
}

TEST(MapIndex, HeaderLines) {
  MapIndexFile f = ParseMapIndex(List(2));
  EXPECT_FLOAT_EQ(f.lat, 39.5f);
  EXPECT_FLOAT_EQ(f.lon, 98.25f);
  EXPECT_FLOAT_EQ(f.listRange, 300);
  // The 300 in the list stays as written in listRange, while the default range becomes 256, a
  // power of two.
  EXPECT_FLOAT_EQ(f.defaultRange, 256);
  EXPECT_EQ(f.count, 2);
  EXPECT_EQ(f.entries[2].name.str(), "MAP2                 ");
  EXPECT_FLOAT_EQ(f.entries[2].range, 2);
}

// With 14 or 16 characters after the "<" the result is empty; nothing is padded or cut to fit.
TEST(MapIndex, MobileSymbolsNeedExactlyFifteen) {
  const struct {
    std::string line;
    std::string expected;
  } kCases[] = {
      {"0 !APRS1<abcdefghijklmno", "abcdefghijklmno"},
      {"0 !APRS1<abcdefghijklmn", ""},
      {"0 !APRS1<abcdefghijklmnop", ""},
      {"0,!APRS1<abcdefghijklmno", "abcdefghijklmno"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseMapIndex(List(0, c.line)).mobileSymbols, c.expected);
  }
}

// The warning starts while two places are still free; entries past 170 are dropped.
TEST(MapIndex, TooManyWarnsFrom168AndStopsAt170) {
  EXPECT_FALSE(ParseMapIndex(List(167)).tooMany);
  EXPECT_TRUE(ParseMapIndex(List(168)).tooMany);
  MapIndexFile f = ParseMapIndex(List(200));
  EXPECT_EQ(f.count, 170);
  EXPECT_EQ(f.entries[170].name.Trimmed(), "MAP170");
}

TEST(MapIndex, SwitchedOffEntriesReuseTheirPlace) {
  std::vector<std::string> l = List(0);
  l.insert(l.begin() + 4, "EARLY,1,1,1");  // before the marker: ignored
  l.push_back("*OFF,1,1,1");
  l.push_back(" BLANK,1,1,1");
  l.push_back("");
  l.push_back("ON,2,3,4");
  // Lines that are empty or start with a star or a blank take no number, so ON becomes entry 1.
  MapIndexFile f = ParseMapIndex(l);
  ASSERT_EQ(f.count, 1);
  EXPECT_EQ(f.entries[1].name.Trimmed(), "ON");
  EXPECT_FLOAT_EQ(f.entries[1].lon, 3);
  // Names longer than 21 characters are cut.
  l.push_back("ABCDEFGHIJKLMNOPQRSTUVWXYZ,1,1,1");
  EXPECT_EQ(ParseMapIndex(l).entries[2].name.str(), "ABCDEFGHIJKLMNOPQRSTU");
}

TEST(MapIndex, NoBeginMarkerNoEntries) {
  std::vector<std::string> l = List(3);
  l[5] = "* BEGIN";
  EXPECT_EQ(ParseMapIndex(l).count, 0);
}

TEST(MapIndex, SelectionTakesTheLastCoveringEntry) {
  std::array<MapIndexEntry, kMapIndexSize> e{};
  e[1] = {MapName("WORLD"), 0, 0, 8192};
  e[2] = {MapName("USA"), 39, 98, 2048};
  e[3] = {MapName("GA"), 33, 83, 256};
  e[4] = {MapName("FAR"), -33, -150, 64};
  int previous = 0;
  // Inside the USA and Georgia: Georgia wins, the USA is the previous.
  EXPECT_EQ(ChooseMap(e, 4, 33, 83, 64, 1, previous), 3);
  EXPECT_EQ(previous, 2);
  // Covered by nothing: entry 1, previous untouched.
  previous = 7;
  EXPECT_EQ(ChooseMap(e, 4, 33, 83, 9000, 1, previous), 1);
  EXPECT_EQ(previous, 7);
  // Exactly at the edge (sum equal to the range) does not choose.
  EXPECT_EQ(ChooseMap(e, 4, 36, 83, 76, 1, previous), 2);
  // A degree of latitude counts 60, so 3 degrees give 180: 180 + 76 = 256 is not below Georgia's
  // 256, but 180 + 75 = 255 is.
  EXPECT_EQ(ChooseMap(e, 4, 36, 83, 75, 1, previous), 3);
  // Longitude uses 45 per degree times the cosine.
  EXPECT_EQ(ChooseMap(e, 4, 33, 83 + 5, 64, 1, previous), 2);
  // 5 x 45 = 225, and 225 + 64 = 289 misses Georgia's 256; halved by the cosine, 112.5 + 64 =
  // 176.5 fits.
  EXPECT_EQ(ChooseMap(e, 4, 33, 83 + 5, 64, 0.5f, previous), 3);
}

}  // namespace
}  // namespace kivo
