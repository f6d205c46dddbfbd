/*
 * Checks how element text becomes table rows, from single numbers up to the whole load. KepsNumber
 * is tried on bare strings, ReadKeps on line lists built by Record and joined by Append, and
 * SetUpSatTable on an in-memory file store that counts its reads. Reader and table tests start
 * from a fresh state, because a load leaves its mark there and a second one returns without
 * reading. Rows are numbered from 1, so the count ReadKeps returns is also the index of the last
 * row filled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sat_fakes.h"
#include "satellite/keps.h"
#include "station/state.h"

namespace kivo {
namespace {

using sattest::MemoryFiles;

// One record in the usual AMSAT verbose layout: labels padded to 16 characters.
std::vector<std::string> Record(const std::string& name,
                                const std::string& epoch = "95247.20219120", bool checksum = true) {
  // The order matters: tests below replace or cut lines by index, such as 0 for the name, 4 for
  // the inclination and 9 for the mean motion.
  std::vector<std::string> r = {
      "Satellite:      " + name,
      "Catalog number: 16609",
      "Epoch time:     " + epoch,
      "Element set:    418",
      "Inclination:    51.6459 deg",
      "RA of node:     122.0823 deg",
      "Eccentricity:   0.0003414",
      "Arg of perigee: 62.1935 deg",
      "Mean anomaly:   297.9402 deg",
      "Mean motion:    15.57354527 rev/day",
      "Decay rate:     2.788e-05 rev/day^2",
      "Epoch rev:      54524",
  };
  // Without this line the reader has to notice the end of a record by the start of the next one.
  if (checksum) r.push_back("Checksum:       312");
  return r;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

// The longest valid number at the start counts and the rest is ignored. An exponent may be written
// with E or D, so "3.5D-1" is 0.35, and one without digits is dropped, so "8e-x" is 8. Text
// without a number gives 0, and so does a value too large for a double, rather than infinity.
TEST(KepsNumber, ReadsTheNumberAtTheStart) {
  const struct {
    const char* text;
    double value;
  } kCases[] = {
      {"51.6459 deg", 51.6459},
      {"   -0.5", -0.5},
      {"2.788e-05 rev/day^2", 2.788e-05},
      {"1.5E+2", 150},
      {"3.5D-1", 0.35},
      {".25", 0.25},
      {"7e", 7},
      {"8e-x", 8},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"1e999", 0},
      {"\t12", 12},
      {"+3", 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(KepsNumber(c.text), c.value);
  }
}

TEST(KepsReader, ReadsTheUsualLayout) {
  std::vector<std::string> lines;
  Append(lines, Record("AO-7"));
  SatelliteState sat;
  ASSERT_EQ(ReadKeps(sat, lines), 1);
  const SatRow& r = sat.satTable[1];
  // The 16 characters after the colon start with 5 blanks: "AO-7" whole, trimmed.
  EXPECT_EQ(r.name, "AO-7");
  EXPECT_EQ(r.catalog, "16609");
  EXPECT_EQ(r.epochYear, 1995);
  // The first two digits of "95247.20219120" are the year and the rest is the day. It is compared
  // as a double because a float near 247 steps by about 1.5e-5 day, more than a second of orbital
  // motion.
  EXPECT_DOUBLE_EQ(r.epochDay, 247.2021912);
  EXPECT_EQ(r.elementSet, "418");
  EXPECT_FLOAT_EQ(r.inclination, 51.6459f);
  EXPECT_FLOAT_EQ(r.ascendingNode, 122.0823f);
  EXPECT_FLOAT_EQ(r.eccentricity, 0.0003414f);
  EXPECT_FLOAT_EQ(r.perigee, 62.1935f);
  EXPECT_FLOAT_EQ(r.meanAnomaly, 297.9402f);
  EXPECT_DOUBLE_EQ(r.meanMotion, 15.57354527);
  EXPECT_DOUBLE_EQ(r.decayRate, 2.788e-05);
  EXPECT_FLOAT_EQ(r.epochRevolution, 54524);
}

// The stored name comes from 16 characters that begin two places after the colon. In the padded
// layout five of these are blanks, which leaves 11 for the name: "SAUDISAT-3ABCDEF" becomes
// "SAUDISAT-3A". With no blank after the colon the first letter is lost, as "XAO-51" shows.
TEST(KepsReader, NamesKeepAtMostElevenCharactersInTheUsualLayout) {
  const struct {
    const char* label;
    const char* name;
    const char* stored;
  } kCases[] = {
      {"Satellite:      ", "MIR", "MIR"},
      {"Satellite:      ", "SAUDISAT-3ABCDEF", "SAUDISAT-3A"},
      {"Satellite: ", "  OSCAR 7  ", "OSCAR 7"},  // blanks trimmed both sides
      {"SATELLITE:", "XAO-51", "AO-51"},          // value starts two after the colon
      {"satellite: ", "ISS", "ISS"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = Record("");
    lines[0] = std::string(c.label) + c.name;
    SatelliteState sat;
    ASSERT_EQ(ReadKeps(sat, lines), 1);
    EXPECT_EQ(sat.satTable[1].name, c.stored);
  }
}

// Two-digit years from 57 to 99 belong to the 1900s and 00 to 56 to the 2000s; the cases 57 and 56
// pin both sides of that boundary. An empty epoch reads as year 00 and day 0, hence 2000.
TEST(KepsReader, EpochYearsFollowTheElementSetRule) {
  const struct {
    const char* epoch;
    float year;
    double day;
  } kCases[] = {
      {"95247.20219120", 1995, 247.2021912},
      {"01010.5", 2001, 10.5},
      {"15268.44024861", 2015, 268.44024861},
      {"57001.0", 1957, 1.0},
      {"56366.5", 2056, 366.5},
      {"99365.99", 1999, 365.99},
      {"   00001.25", 2000, 1.25},  // leading blanks go first
      {"", 2000, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.epoch);
    SatelliteState sat;
    ASSERT_EQ(ReadKeps(sat, Record("X", c.epoch)), 1);
    EXPECT_EQ(sat.satTable[1].epochYear, c.year);
    EXPECT_DOUBLE_EQ(sat.satTable[1].epochDay, c.day);
  }
}

TEST(KepsReader, FindsRecordsAmongOtherText) {
  // These lines hold a colon or begin like the satellite label, yet must not open a record.
  std::vector<std::string> lines = {"Orbital elements for amateur satellites", "",
                                    "Decode with care:", "Sat: not a record"};
  Append(lines, Record("AAA"));
  lines.push_back("");
  lines.push_back("--- next ---");
  Append(lines, Record("BBB", "95247.2", false));  // no checksum line
  Append(lines, Record("CCC", "95247.2", false));  // straight after, nothing between
  Append(lines, Record("DDD"));
  SatelliteState sat;
  ASSERT_EQ(ReadKeps(sat, lines), 4);
  EXPECT_EQ(sat.satTable[1].name, "AAA");
  EXPECT_EQ(sat.satTable[2].name, "BBB");
  EXPECT_EQ(sat.satTable[3].name, "CCC");
  EXPECT_EQ(sat.satTable[4].name, "DDD");
  // A field from late in the record shows that CCC's values went to its own row, though no
  // checksum line separates it from BBB.
  EXPECT_DOUBLE_EQ(sat.satTable[3].meanMotion, 15.57354527);
}

TEST(KepsReader, ShortRecordsStillCountAsRows) {
  std::vector<std::string> cut = Record("CUT");
  cut.resize(5);  // ends after the inclination
  std::vector<std::string> lines = cut;
  Append(lines, Record("NEXT"));
  std::vector<std::string> tail = Record("TAIL");
  tail.resize(3);
  Append(lines, tail);  // the file ends inside a record
  SatelliteState sat;
  ASSERT_EQ(ReadKeps(sat, lines), 3);
  EXPECT_EQ(sat.satTable[1].name, "CUT");
  EXPECT_FLOAT_EQ(sat.satTable[1].inclination, 51.6459f);
  // The mean motion line was cut off, so the field stays 0. A counted row is therefore not
  // necessarily a complete one.
  EXPECT_EQ(sat.satTable[1].meanMotion, 0);
  EXPECT_EQ(sat.satTable[2].name, "NEXT");  // the next record is not swallowed
  EXPECT_DOUBLE_EQ(sat.satTable[2].meanMotion, 15.57354527);
  EXPECT_EQ(sat.satTable[3].name, "TAIL");
  EXPECT_EQ(sat.satTable[3].epochYear, 1995);
  EXPECT_EQ(sat.satTable[3].catalog, "16609");
}

TEST(KepsReader, OddValuesReadAsZeroAndNeverOverflowARow) {
  std::vector<std::string> lines = Record("ODD");
  // Three of the six characters are blanks here, so just "123" remains.
  lines[1] = "Catalog number:    123456789";  // 6 characters taken, leading blanks trimmed
  lines[3] = "Element set: " + std::string(500, '9');
  lines[4] = "Inclination: fifty";
  lines[6] = "Eccentricity";  // no colon, no value
  // Two places after the colon is index 13 in a line of 12 characters, past its end; the reader
  // must give 0 there instead of failing.
  lines[9] = "Mean motion:";  // nothing after the colon
  SatelliteState sat;
  ASSERT_EQ(ReadKeps(sat, lines), 1);
  const SatRow& r = sat.satTable[1];
  EXPECT_EQ(r.catalog, "123");
  EXPECT_EQ(r.elementSet.size(), 16u);
  EXPECT_EQ(r.inclination, 0);
  EXPECT_EQ(r.eccentricity, 0);
  EXPECT_EQ(r.meanMotion, 0);
}

TEST(SatTable, BuiltInEntryAndFileRead) {
  MemoryFiles files;
  State st;
  // No record in the file: row 1 keeps the built-in entry, the count is 0.
  files.files[std::string(kKepsFileName)] = {"Nothing here today"};
  // A file without records is no error: the result is 0 and the load still counts as done, with
  // satLoadState at -1. Row 1 is filled although satCount is 0, so the count alone does not tell
  // whether the table holds an entry.
  EXPECT_EQ(SetUpSatTable(st, files), 0);
  EXPECT_EQ(st.satellite.satCount, 0);
  EXPECT_EQ(st.satellite.satLoadState, -1);
  const SatRow& mir = st.satellite.satTable[1];
  EXPECT_EQ(mir.name, "MIR");
  EXPECT_EQ(mir.catalog, "16609");
  EXPECT_EQ(mir.epochYear, 1995);
  EXPECT_DOUBLE_EQ(mir.epochDay, 247.2021912);
  EXPECT_FLOAT_EQ(mir.inclination, 51.6459f);
  EXPECT_FLOAT_EQ(mir.ascendingNode, 122.0823f);
  EXPECT_FLOAT_EQ(mir.eccentricity, 0.0003414f);
  EXPECT_FLOAT_EQ(mir.perigee, 62.1935f);
  EXPECT_FLOAT_EQ(mir.meanAnomaly, 297.9402f);
  EXPECT_DOUBLE_EQ(mir.meanMotion, 15.57354527);
  EXPECT_DOUBLE_EQ(mir.decayRate, 0.00002788);
  EXPECT_FLOAT_EQ(mir.epochRevolution, 54524);
  EXPECT_EQ(st.error.fileName, "SYSTEM\\KIVOKEPS.ORB");
  // Read once per run.
  EXPECT_EQ(SetUpSatTable(st, files), 0);
  EXPECT_EQ(files.readCount, 1);
}

// Of the 25 records the first 19 are kept in file order and the rest are dropped without an error
// code. Row 0 stays empty because numbering starts at 1.
TEST(SatTable, FileRowsReplaceTheBuiltInEntryAndStopAtNineteen) {
  MemoryFiles files;
  std::vector<std::string> lines = {"Twenty-five satellites"};
  for (int i = 1; i <= 25; ++i) Append(lines, Record("SAT" + std::to_string(i)));
  files.files[std::string(kKepsFileName)] = lines;
  State st;
  EXPECT_EQ(SetUpSatTable(st, files), 0);
  EXPECT_EQ(st.satellite.satCount, 19);
  EXPECT_EQ(st.satellite.satTable[1].name, "SAT1");
  EXPECT_EQ(st.satellite.satTable[19].name, "SAT19");
  EXPECT_TRUE(st.satellite.satTable[0].name.empty());
}

TEST(SatTable, MissingFileLeavesOnlyTheBuiltInEntry) {
  MemoryFiles files;
  State st;
  // The error code for the missing file is returned by this first call alone. The load is marked
  // as done even so, which is why the repeated call below gives 0 without another read; a 0 does
  // not prove that the file was found.
  EXPECT_EQ(SetUpSatTable(st, files), 53);
  EXPECT_EQ(st.satellite.satCount, 0);
  EXPECT_EQ(st.satellite.satLoadState, -1);
  EXPECT_EQ(st.satellite.satTable[1].name, "MIR");
  EXPECT_EQ(SetUpSatTable(st, files), 0);  // not tried again
  EXPECT_EQ(files.readCount, 1);
}

// The element file shipped with the station reads whole, within the table.
TEST(SatTable, ShippedElementFileReads) {
  const char* src = std::getenv("KIVO_SOURCE_DIR");
  if (!src) GTEST_SKIP() << "KIVO_SOURCE_DIR not set";
  const auto lines = sattest::ReadTextFile(std::string(src) + "/data/SYSTEM/KIVOKEPS.ORB");
  ASSERT_FALSE(lines.empty());
  SatelliteState sat;
  const int n = ReadKeps(sat, lines);
  EXPECT_GE(n, 10);
  EXPECT_LE(n, kSatCapacity);
  for (int r = 1; r <= n; ++r) {
    const SatRow& row = sat.satTable[static_cast<std::size_t>(r)];
    SCOPED_TRACE(row.name);
    // Every name makes a call the decoder takes: 3 to 9 characters.
    EXPECT_GE(row.name.size(), 3u);
    EXPECT_LE(row.name.size(), 9u);
    // A value that could not be read would be 0 and fail here, while geosynchronous satellites, at
    // about one revolution per day, still pass.
    EXPECT_GT(row.meanMotion, 0.9);
    EXPECT_LT(row.eccentricity, 1);
    EXPECT_GE(row.epochYear, 2000);
  }
}

}  // namespace
}  // namespace kivo
