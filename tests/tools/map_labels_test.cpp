/*
 * Checks how town names are shortened to label texts and how PlaceLabels gives each town the
 * widest range at which its label is shown. The small cases fix single rules with hand-made towns.
 * The last test fills whole maps with random towns and sends the placed labels through the
 * station's own projection by way of PrintedLabels and FirstClash, so placement and printing are
 * checked against each other.
 */
#include "map_labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "label_screen.h"

namespace kivo::mapconv {
namespace {

using test::FirstClash;
using test::KeptClear;
using test::PrintedLabels;
using test::ViewAt;

// Returns a pointer into the caller's vector, valid only while that vector lives unchanged, or
// null when no label has the text.
const MapLabelData* Find(const std::vector<MapLabelData>& labels, const std::string& text) {
  for (const MapLabelData& l : labels) {
    if (l.text == text) return &l;
  }
  return nullptr;
}

// The longest texts here have 12 characters. "Kansas City" fits and stays whole, "Cuyahoga Falls"
// has 14 and becomes "Cuyahoga Fls", and "Fort Washington" is still too long as "Ft Washington"
// and is cut. A cut that would end in a hyphen loses it, as in "St-Jean-sur". The accented letter
// is dropped, not replaced.
TEST(MapLabels, NamesFitTheLabelField) {
  const struct {
    const char* name;
    const char* text;
  } kCases[] = {
      {"Washington, D.C.", "Washington"},
      {"New York City", "New York"},
      {"Kansas City", "Kansas City"},
      {"North Bethesda", "N Bethesda"},
      {"Port Saint Lucie", "Pt St Lucie"},
      {"Borough of Queens", "Queens"},
      {"Fort Washington", "Ft Washingto"},
      {"Pembroke Pines", "Pembroke Pin"},
      {"City of Milford (balance)", "Milford"},
      {"Heroica Matamoros", "Matamoros"},
      {"Saint-Jean-sur-Richelieu", "St-Jean-sur"},
      {"Saint-Hyacinthe", "St-Hyacinthe"},
      {"Ciudad Juarez", "Cd Juarez"},
      {"Cuyahoga Falls", "Cuyahoga Fls"},
      {"Valley Station", "Valley Sta"},
      {"Elk Grove Village", "Elk Grv Vlg"},
      {"Enchanted Hills", "Enchanted Hi"},
      {"$Home, the place", "Home"},
      {"Sao Paulo", "Sao Paulo"},
      {"Montr\xc3\xa9"
       "al",
       "Montral"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> texts = LabelTexts({{c.name, 0, 0, 20000, false}});
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], c.text);
  }
}

// A shortened name must not be taken for another town of the same map.
TEST(MapLabels, ShortFormsStayUnambiguousWithinAMap) {
  // The texts depend on the whole list, so all six towns go in with one call and come back in the
  // same order.
  std::vector<std::string> texts = LabelTexts({{"Salt Lake City", 40.76, 111.89, 186000, false},
                                               {"Salt Lake", 40.7, 111.9, 20000, false},
                                               {"Washington, D.C.", 38.9, 77.0, 600000, true},
                                               {"West Washington", 38.9, 77.1, 20000, false},
                                               {"W Washington", 38.9, 77.2, 20000, false},
                                               {"Washington", 40.7, 89.4, 15000, false}});
  EXPECT_EQ(texts[0], "Salt Lk City");
  EXPECT_EQ(texts[1], "Salt Lake");
  EXPECT_EQ(texts[2], "Washington");    // a village of that name is no rival
  EXPECT_EQ(texts[3], "West Washing");  // its short form is the next town's name
  EXPECT_EQ(texts[4], "W Washington");
}

TEST(MapLabels, WidestRangeIsTheLargestTheMapIsChosenAt) {
  const struct {
    // The answer is a power of two strictly below the index, so 128 gives 64 and not 128, and it
    // stops at 8192 even for an index of 20000.
    double index, widest;
  } kCases[] = {{32, 16}, {128, 64}, {600, 512}, {2048, 1024}, {16384, 8192}, {20000, 8192}};
  for (const auto& c : kCases) EXPECT_EQ(WidestRange(c.index), c.widest) << c.index;
}

TEST(MapLabels, CloseTownsGiveWayToTheMoreImportant) {
  MapCoverage md{39, 77, 128};
  std::vector<Town> towns = {
      {"Smaller", 39.01, 77.02, 60000, false},  // a mile from Larger
      {"Larger", 39.0, 77.0, 80000, false},       {"Neighbour", 38.2, 78.3, 30000, false},
      {"Village", 38.22, 78.31, 16000, false},  // beside Lonely, but a capital
      {"Metropolis", 39.3, 76.6, 2000000, false},
  };
  // Has to be set before PlaceLabels runs. The flag lets Village with 16,000 people win over
  // Neighbour with 30,000 about a mile away, and puts it ahead of Metropolis with two million in
  // the list.
  towns[3].capital = true;
  std::vector<MapLabelData> labels = PlaceLabels(md, towns);
  const MapLabelData* larger = Find(labels, "Larger");
  const MapLabelData* smaller = Find(labels, "Smaller");
  const MapLabelData* neighbour = Find(labels, "Neighbour");
  const MapLabelData* village = Find(labels, "Village");
  const MapLabelData* metropolis = Find(labels, "Metropolis");
  // Stops the test here if a label is missing, since the lines below dereference all five
  // pointers. It also shows that a town which gives way gets a closer range and is not dropped.
  ASSERT_TRUE(larger && smaller && neighbour && village && metropolis);
  EXPECT_EQ(metropolis->range, 64);  // the widest the map is drawn at
  EXPECT_EQ(larger->range, 64);      // a town of its size is shown that wide when alone
  EXPECT_LT(smaller->range, larger->range);
  EXPECT_GE(smaller->range, kClosestRange);
  EXPECT_EQ(village->range, 64);  // capitals first
  EXPECT_LT(neighbour->range, 64);
  EXPECT_EQ(labels.front().text, "Village");  // the more important first
}

// However small, a town with no neighbour is labelled at its size's range.
TEST(MapLabels, ALoneTownKeepsAWideRange) {
  // A map of range 256 is drawn at 128 at the widest, so 150,000 and 3,000,000 people end up with
  // the same range.
  MapCoverage ks{38.5, 98.4, 256};
  const struct {
    long population;
    float range;
  } kCases[] = {{15000, 32}, {30000, 64}, {60000, 128}, {150000, 128}, {3000000, 128}};
  for (const auto& c : kCases) {
    std::vector<MapLabelData> labels = PlaceLabels(ks, {{"Alone", 38.5, 98.4, c.population}});
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].range, c.range) << c.population;
  }
}

TEST(MapLabels, TownsNoViewOfTheMapShowsAreLeftOut) {
  MapCoverage dc{38.9, 77.03, 32};
  // Far lies 1.1 degrees, or 66 miles, north of the centre of a map with range 32, so its 900,000
  // people do not help it. The town without a name is almost at the centre, so its place is not
  // what leaves it out.
  std::vector<MapLabelData> labels = PlaceLabels(
      dc, {{"Near", 38.95, 77.1, 20000}, {"Far", 40.0, 77.0, 900000}, {"", 38.9, 77.0, 50000}});
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "Near");
}

// A crowd of towns: at every range the map is drawn at, from every view
// that chooses it, the station prints no label over or against another,
// and zooming in shows more of them.
TEST(MapLabels, LabelsNeverPrintOverEachOther) {
  // A small and a wide map, one far north where degrees of longitude are short, and one with
  // negative coordinates, south and east, to catch sign errors.
  const MapCoverage kMaps[] = {
      {39, 77, 128}, {39, 98, 2048}, {63.5, 152, 1024}, {-33.9, -18.4, 32}};
  for (const MapCoverage& map : kMaps) {
    SCOPED_TRACE(map.lat);
    // The fixed seed repeats the same sequence on each run and for each map, so a failure can be
    // reproduced with the same standard library.
    std::mt19937 rng(7);
    double spread = map.range / 60;
    std::uniform_real_distribution<double> dLat(-spread, spread), dLon(-spread * 1.5, spread * 1.5);
    // Drawing the logarithm evenly gives as many towns from 15,000 to 150,000 as from 150,000 to
    // 1,500,000, so small towns do not vanish among large ones.
    std::uniform_real_distribution<double> logPop(std::log(15000.0), std::log(4e6));
    std::vector<Town> towns;
    for (int i = 0; i < 1500; ++i) {
      // 37 shares no factor with 10000, so the 1500 names all differ, and a clash message points
      // to one town. Every 97th town is a capital.
      towns.push_back({"Town " + std::to_string(i * 37 % 10000), map.lat + dLat(rng),
                       map.lonW + dLon(rng), std::lround(std::exp(logPop(rng))), i % 97 == 0});
    }
    std::vector<MapLabelData> labels = PlaceLabels(map, towns);
    EXPECT_LE(labels.size(), static_cast<std::size_t>(kMaxLabels));
    std::size_t before = 0;
    bool widest = true;
    for (double range = WidestRange(map.range); range >= kClosestRange; range /= 2) {
      SCOPED_TRACE(range);
      std::size_t shown = 0;
      for (const MapLabelData& centre : labels) {
        // A label with a closer range is not shown in this view. The count is taken before
        // KeptClear, so it covers the whole map and not just the views that are checked.
        if (centre.range < range) continue;
        ++shown;
        if (!KeptClear(map, centre.lat, centre.lon, range)) continue;
        std::string clash =
            FirstClash(PrintedLabels(labels, ViewAt(centre.lat, centre.lon, range)));
        ASSERT_EQ(clash, "") << "view on " << centre.text;
      }
      EXPECT_EQ(FirstClash(PrintedLabels(labels, ViewAt(map.lat, map.lonW, range))), "");
      EXPECT_GE(shown, before);
      if (widest) {
        EXPECT_GE(shown, 5u);
      }
      before = shown;
      widest = false;
    }
  }
}

}  // namespace
}  // namespace kivo::mapconv
