// The import's own refusals: a name that is not one, and a map index with
// no room left; neither writes anything.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "osm/import.h"
#include "platform/errors.h"
#include "platform/headless/fake_clock.h"
#include "platform/home.h"
#include "platform/posix/posix_files.h"
#include "support/test_station.h"

namespace kivo {
namespace {

// As an editor saves it: the second node is new, numbered below zero.
constexpr const char* kOneStreet =
    "<?xml version=\"1.0\"?>\n<osm version=\"0.6\">\n"
    " <node id=\"1\" version=\"1\" lat=\"34.0\" lon=\"-84.0\"/>\n"
    " <node id=\"-2\" lat=\"34.01\" lon=\"-84.0\"/>\n"
    " <way id=\"1\" version=\"1\"><nd ref=\"1\"/><nd ref=\"-2\"/>"
    "<tag k=\"highway\" v=\"residential\"/></way>\n</osm>\n";

TEST(OsmImport, NamesComeFromTheWordOrTheFile) {
  const struct {
    const char* given;
    const char* path;
    const char* name;
  } kCases[] = {
      {"", "/data/georgia-latest.osm.pbf", "GEORGIA"},
      {"", "town.osm", "TOWN"},
      {"", "/x/-odd.osm.pbf", ""},
      {"fulton", "/x/georgia.osm.pbf", "FULTON"},
      {"LONGERNAME12", "a.osm", "LONGERNA"},
      {"no/slash", "a.osm", ""},
      {"..", "a.osm", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.given) + " " + c.path);
    EXPECT_EQ(OsmImportName(c.given, c.path), c.name);
  }
}

TEST(OsmImport, RefusesABadNameAndAFullIndexWithoutWriting) {
  test::TempDir home;
  std::string why;
  ASSERT_EQ(PrepareHome(home.path(), InstallDataDir(), why), 0) << why;
  const std::string extract = home.path() + "/one.osm";
  std::ofstream(extract) << kOneStreet;
  PosixFiles files(home.path());
  FakeClock clock;

  OsmImportResult r = ImportOsm(files, clock, extract, "bad-name");
  EXPECT_EQ(r.code, err::kBadFileName);
  EXPECT_NE(r.message.find("1 to 8 letters or digits"), std::string::npos) << r.message;

  // Another import that takes every entry the shipped lists leave.
  std::vector<std::string> full = {"0", "0", "16", "0", "* BEGIN *"};
  for (int i = 0; i < kMapIndexSize; ++i)
    full.push_back("OSM-FULL-A" + std::to_string(i) + ",0,0,8");
  ASSERT_EQ(files.WriteLines("MAPLISTS\\FULL.OSM", full, Files::Write::kReplace), 0);
  r = ImportOsm(files, clock, extract, "TOWN");
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.message.find("no room"), std::string::npos) << r.message;
  EXPECT_FALSE(files.Exists("MAPLISTS\\TOWN.OSM"));
  std::vector<std::string> maps;
  EXPECT_NE(files.List("MAPS\\OSM-TOWN-*.MAP", maps), 0);

  ASSERT_EQ(files.Remove("MAPLISTS\\FULL.OSM"), 0);
  r = ImportOsm(files, clock, extract, "TOWN");
  EXPECT_EQ(r.code, 0) << r.message;
  EXPECT_TRUE(files.Exists("MAPLISTS\\TOWN.OSM"));
  EXPECT_TRUE(files.Exists("MAPS\\OSM-TOWN-A001.MAP")) << "the street with its new node is drawn";
}

}  // namespace
}  // namespace kivo
