/*
 * Checks the installed map files rather than freshly placed labels. The map list gives each map's
 * name and coverage, Labels parses the map file of that name, and the labels go through the same
 * projection and clash search as the station's screen. A second test makes sure that keeping
 * labels apart has not emptied the usual opening views.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "label_screen.h"
#include "maps/map_file.h"
#include "platform/home.h"

namespace kivo {
namespace {

// A file that cannot be opened gives an empty string, not an error; for the map list that means no
// entries, and the clash test is then skipped.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Entry {
  std::string name;
  mapconv::MapCoverage coverage;
};

// The entries of the list that names every map.
std::vector<Entry> Entries() {
  std::vector<Entry> out;
  std::istringstream in(Read(InstallDataDir() + "/MAPLISTS/MAPLIST.USA"));
  bool begun = false;
  for (std::string line; std::getline(in, line);) {
    // The file is read in binary, so CR LF line ends leave a '\r' that would keep the "* BEGIN *"
    // line from matching.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!begun) {
      begun = line == "* BEGIN *";
      continue;
    }
    std::istringstream fields(line);
    Entry e;
    std::string lat, lon, range;
    // Needs the first four fields and ignores later ones: "DC,38.9,77.03,32" gives name, latitude,
    // longitude and range. Shorter lines are passed over, but a field that is no number makes
    // std::stod throw and fails the test.
    if (std::getline(fields, e.name, ',') && std::getline(fields, lat, ',') &&
        std::getline(fields, lon, ',') && std::getline(fields, range, ',')) {
      e.coverage = {std::stod(lat), std::stod(lon), std::stod(range)};
      out.push_back(e);
    }
  }
  return out;
}

std::vector<MapLabelData> Labels(const std::string& name) {
  auto slot = std::make_unique<MapSlot>();
  MapParse r = ParseMapFile(Read(InstallDataDir() + "/MAPS/" + name + ".MAP"), 1, *slot);
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(r.ok) << name << ": " << r.error;
  std::vector<MapLabelData> out;
  // Labels are numbered from 1, so element 0 is skipped. The second bound holds the loop to
  // kMapLabels whatever count the file gave.
  for (int i = 1; i <= slot->labelCount && i <= kMapLabels; ++i) {
    const MapLabel& l = slot->labels[static_cast<std::size_t>(i)];
    out.push_back({std::string(l.text.Trimmed()), l.lat, l.lon, l.range});
  }
  return out;
}

// Every shipped map, at every range it is chosen at, from the views centred
// on its labels and on itself: no label prints over or against another.
TEST(ShippedMapLabels, LabelsNeverPrintOverEachOther) {
  std::vector<Entry> entries = Entries();
  if (entries.empty()) GTEST_SKIP() << "no map list under " << InstallDataDir();
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    std::vector<MapLabelData> labels = Labels(e.name);
    const mapconv::MapCoverage& map = e.coverage;
    for (double range = mapconv::WidestRange(map.range); range >= mapconv::kClosestRange;
         range /= 2) {
      SCOPED_TRACE(range);
      // The map's own centre is tried even when no label is shown at this range.
      std::vector<std::pair<double, double>> centres = {{map.lat, map.lonW}};
      for (const MapLabelData& l : labels) {
        if (l.range >= range) centres.push_back({l.lat, l.lon});
      }
      for (auto [lat, lon] : centres) {
        if (!test::KeptClear(map, lat, lon, range)) continue;
        std::string clash =
            test::FirstClash(test::PrintedLabels(labels, test::ViewAt(lat, lon, range)));
        ASSERT_EQ(clash, "") << "view on " << lat << " " << lon;
      }
    }
  }
}

// The opening views still show enough towns to find one's way.
TEST(ShippedMapLabels, OpeningViewsNameTheLargeCities) {
  const struct {
    const char* map;
    double lat, lonW, range;
    std::vector<std::string> names;
  } kCases[] = {
      {"USA", 39.5, 98.35, 1024, {"New York", "Chicago", "Los Angeles", "Washington", "Houston"}},
      {"DC", 38.85, 77.0, 16, {"Washington", "Alexandria", "Silver Sprin"}},
      {"BOSTON", 42.36, 71.06, 16, {"Boston", "Quincy", "Somerville"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.map);
    std::vector<test::PrintedLabel> printed =
        test::PrintedLabels(Labels(c.map), test::ViewAt(c.lat, c.lonW, c.range));
    EXPECT_GE(printed.size(), 10u);
    // Names are compared in their printed form, so Silver Spring is looked for as the 12
    // characters "Silver Sprin".
    for (const std::string& name : c.names) {
      bool found = false;
      for (const test::PrintedLabel& p : printed) found = found || p.text == name;
      EXPECT_TRUE(found) << name;
    }
  }
}

}  // namespace
}  // namespace kivo
