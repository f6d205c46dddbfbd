// Two-line element sets read beside (or instead of) the AMSAT layout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sat_fakes.h"
#include "satellite/keps.h"
#include "satellite/orbit.h"
#include "station/state.h"

namespace kivo {
namespace {

using sattest::CorpusDir;
using sattest::MemoryFiles;
using sattest::ReadTextFile;

// A well-known set with good checksums.
const std::vector<std::string> kIss = {
    "ISS (ZARYA)",
    "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
    "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537",
};

const SatRow* ByCatalog(const SatelliteState& sat, int count, const std::string& catalog) {
  for (int r = 1; r <= count; ++r) {
    if (sat.satTable[static_cast<std::size_t>(r)].catalog == catalog)
      return &sat.satTable[static_cast<std::size_t>(r)];
  }
  return nullptr;
}

TEST(TleReader, ReadsTheFieldsOfASet) {
  SatelliteState sat;
  ASSERT_EQ(ReadKeps(sat, kIss), 1);
  const SatRow& r = sat.satTable[1];
  EXPECT_EQ(r.name, "ISS (ZARYA)");
  EXPECT_EQ(r.catalog, "25544");
  EXPECT_EQ(r.epochYear, 2008);
  EXPECT_DOUBLE_EQ(r.epochDay, 264.51782528);
  EXPECT_EQ(r.elementSet, "292");
  EXPECT_FLOAT_EQ(r.inclination, 51.6416f);
  EXPECT_FLOAT_EQ(r.ascendingNode, 247.4627f);
  EXPECT_FLOAT_EQ(r.eccentricity, 0.0006703f);
  EXPECT_FLOAT_EQ(r.perigee, 130.5360f);
  EXPECT_FLOAT_EQ(r.meanAnomaly, 325.0288f);
  EXPECT_DOUBLE_EQ(r.meanMotion, 15.72125391);
  EXPECT_DOUBLE_EQ(r.decayRate, -0.00002182);
  EXPECT_FLOAT_EQ(r.epochRevolution, 56353);
}

// Any changed digit of either line fails the check; the sets around it still read.
TEST(TleReader, RefusesASetWhoseChecksumFails) {
  const struct {
    int line;
    std::size_t col;  // 1-based
    char to;
  } kCases[] = {{1, 69, '8'}, {2, 69, '0'}, {1, 20, '9'}, {2, 12, '7'}, {1, 54, '+'}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.col));
    std::vector<std::string> bad = kIss;
    bad[static_cast<std::size_t>(c.line)][c.col - 1] = c.to;
    std::vector<std::string> lines;
    lines.insert(lines.end(), kIss.begin(), kIss.end());
    lines.push_back("BROKEN");
    lines.push_back(bad[1]);
    lines.push_back(bad[2]);
    lines.insert(lines.end(), kIss.begin(), kIss.end());
    SatelliteState sat;
    std::vector<std::string> refused;
    EXPECT_EQ(ReadKeps(sat, lines, &refused), 2);
    EXPECT_EQ(refused, std::vector<std::string>{"BROKEN"});
    EXPECT_EQ(sat.satTable[2].name, "ISS (ZARYA)");
  }
}

TEST(TleReader, SetsWithoutANameTakeTheirCatalogNumber) {
  std::vector<std::string> lines = {"0 ISS (ZARYA)", kIss[1], kIss[2], kIss[1], kIss[2]};
  SatelliteState sat;
  ASSERT_EQ(ReadKeps(sat, lines), 2);
  EXPECT_EQ(sat.satTable[1].name, "ISS (ZARYA)");  // the catalogs' "0 " goes
  EXPECT_EQ(sat.satTable[2].name, "25544");        // the line before was the last set's
}

// The file beside the element file adds its sets after the file's own
// records; a refused set leaves its notice.
TEST(TleReader, TheTleFileFollowsTheElementFile) {
  MemoryFiles files;
  files.files[std::string(kKepsFileName)] = {
      "Satellite: AO-7",      "Catalog number: 07530", "Epoch time: 95247.2",
      "Element set: 1",       "Inclination: 101.6",    "RA of node: 87.5",
      "Eccentricity: 0.0012", "Arg of perigee: 60.6",  "Mean anomaly: 353.6",
      "Mean motion: 12.5362", "Decay rate: 0",         "Epoch rev: 94232"};
  std::vector<std::string> tle = kIss;
  tle.push_back("BAD ONE");
  tle.push_back(kIss[1].substr(0, 68) + "0");
  tle.push_back(kIss[2]);
  files.files[std::string(kTleFileName)] = tle;
  State st;
  ASSERT_EQ(SetUpSatTable(st, files), 0);
  EXPECT_EQ(st.satellite.satCount, 2);
  EXPECT_EQ(st.satellite.satTable[1].name, "AO-7");
  EXPECT_EQ(st.satellite.satTable[2].name, "ISS (ZARYA)");
  EXPECT_EQ(st.satellite.kepsNotice, "Bad checksum, skipped: BAD ONE");

  // Downloaded sets alone: the element file may be gone.
  files.files.erase(std::string(kKepsFileName));
  State fresh;
  EXPECT_EQ(SetUpSatTable(fresh, files), 0);
  EXPECT_EQ(fresh.satellite.satCount, 1);
  EXPECT_EQ(fresh.satellite.satTable[1].catalog, "25544");
}

// The corpus' sets read as two-line elements and in their AMSAT twins give
// the same rows, so the same sub-satellite points, over the reference times.
TEST(TleReader, CorpusSetsMatchTheirAmsatTwins) {
  const std::string corpus = CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "corpus not available";
  SatelliteState tle, amsat;
  std::vector<std::string> refused;
  const int n =
      ReadKeps(tle, ReadTextFile(corpus + "/satellites/tle_reference_sats.txt"), &refused);
  ASSERT_EQ(n, 3);
  EXPECT_TRUE(refused.empty());
  ASSERT_EQ(
      ReadKeps(amsat, ReadTextFile(corpus + "/satellites/amsat_verbose_DERIVED_from_tle.txt")), 3);
  for (int r = 1; r <= 3; ++r) {
    SatRow a = amsat.satTable[static_cast<std::size_t>(r)];
    SCOPED_TRACE(a.name);
    const SatRow* found = ByCatalog(tle, n, a.catalog);
    ASSERT_NE(found, nullptr);
    SatRow t = *found;
    EXPECT_EQ(t.name, a.name);
    EXPECT_EQ(t.epochYear, a.epochYear);
    EXPECT_EQ(t.elementSet, a.elementSet);
    // Half a day each side of the reference times, every hour.
    for (int hour = -12; hour <= 12; ++hour) {
      const double day = 269.75 + hour / 24.0;
      const SubPoint pt = SubSatellitePoint(t, day);
      const SubPoint pa = SubSatellitePoint(a, day);
      ASSERT_TRUE(pt.valid && pa.valid);
      EXPECT_NEAR(pt.lat, pa.lat, 1e-4);
      EXPECT_NEAR(std::remainder(pt.lon - pa.lon, 360.0), 0, 1e-4);
    }
  }
}

// Every set of the larger collection passes its checksum, and one digit
// changed in any of them is refused.
TEST(TleReader, CollectionChecksumsHold) {
  const std::string corpus = CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "corpus not available";
  const auto all = ReadTextFile(corpus + "/satellites/tle_collection_2017.txt");
  ASSERT_GE(all.size(), 3u * kSatCapacity);
  int sets = 0;
  for (std::size_t start = 0; start + 3 <= all.size(); start += 3 * kSatCapacity) {
    const std::size_t end = std::min(all.size(), start + 3 * kSatCapacity);
    std::vector<std::string> lines(all.begin() + static_cast<long>(start),
                                   all.begin() + static_cast<long>(end));
    SatelliteState sat;
    std::vector<std::string> refused;
    sets += ReadKeps(sat, lines, &refused);
    EXPECT_TRUE(refused.empty()) << refused.front();
    // The eccentricity's last digit of the first set moves by one.
    char& digit = lines[2][32];
    digit = digit == '9' ? '0' : static_cast<char>(digit + 1);
    refused.clear();
    ReadKeps(sat, lines, &refused);
    ASSERT_EQ(refused.size(), 1u);
    std::string name = lines[0].substr(0, 16);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    EXPECT_EQ(refused[0], name);
  }
  EXPECT_EQ(sets * 3, static_cast<int>(all.size()));
}

}  // namespace
}  // namespace kivo
