#include "station/dump_state.h"

#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "core/settings_table.h"
#include "core/station_table.h"
#include "setup/config_file.h"
#include "support/test_station.h"

namespace kivo {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Whole lines are compared, so an expected line that ends in a tab means a value dumped as empty.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  for (const auto& l : lines) {
    if (l == line) return true;
  }
  return false;
}

TEST(DumpState, WritesValidRowsAndNamedSettings) {
  test::TestStation t;
  State& st = t.state;
  // Set before AddStation, since the new record for W1AW takes this stamp, as the line expected
  // for row 1 shows.
  st.tables.zuluStamp = "151020z";
  st.tables.stationRecord[0].Set("N0CALL    @151020z4903.50N/07201.75W-own");
  AddStation(st, t.platform, "W1AW");
  st.tables.stationPath[1].Set("*W1AW>APRS,WIDE2-1");
  AddStatus(st, t.platform, "W1AW");
  st.tables.viewBuffer[0] = "W1AW>APRS:\tTab";
  st.tables.viewPos = 1;
  st.settings.xmtEnabled = -1;
  st.settings.timeZone = -5;
  const std::vector<std::string> lines = Lines(DumpState(st));

  EXPECT_TRUE(Has(lines, "StationRecord\t0\tN0CALL    @151020z4903.50N/07201.75W-own"));
  EXPECT_TRUE(Has(lines, "StationRecord\t1\tW1AW      @151020z0000.00N/00000.00W/000/000"));
  EXPECT_FALSE(Has(lines, "StationRecord\t2\t")) << "only valid rows";
  EXPECT_TRUE(Has(lines, "StationPath\t1\t*W1AW>APRS,WIDE2-1"));
  EXPECT_TRUE(Has(lines, "StationHeard\t1\t!"));
  // This table is dumped beyond the stations in use: row 342 is there while StationCount is 1.
  EXPECT_TRUE(Has(lines, "StationHeard\t342\t"));
  EXPECT_TRUE(Has(lines, "StationTxStep\t1\t8"));
  EXPECT_TRUE(Has(lines, "StationDueTime\t1\t0"));
  EXPECT_TRUE(Has(lines, "StatusTable\t1\tW1AW      010000 NEW"));
  EXPECT_TRUE(Has(lines, "TrafficLog\t0\t"));
  // The tab inside the value comes out as the four characters \x09, so it can't be taken for a
  // column separator.
  EXPECT_TRUE(Has(lines, "ViewBuffer\t0\tW1AW>APRS:\\x09Tab"));
  EXPECT_TRUE(Has(lines, "ViewBuffer\t12\t"));
  EXPECT_TRUE(Has(lines, "StationCount\t1"));
  EXPECT_TRUE(Has(lines, "StatusCount\t1"));
  EXPECT_TRUE(Has(lines, "XmtEnabled\t-1"));
  EXPECT_TRUE(Has(lines, "TimeZone\t-5"));
  EXPECT_TRUE(Has(lines, "TncPortName\tCOM1:"));
  for (const std::string table :
       {"MailRing", "OutgoingMessages", "IncomingMessages", "BulletinLines", "TrackHistory"}) {
    EXPECT_TRUE(Has(lines, table + "\t0\t")) << table;
  }
  for (const auto& l : lines) {
    ASSERT_FALSE(l.empty());
    EXPECT_NE(l.back(), ' ') << l;
  }
}

// The text the dump gives a setting's value.
std::string Shown(const std::string& v) {
  return v;
}
std::string Shown(int v) {
  return std::to_string(v);
}
template <typename T>
std::string Shown(T v) {
  // Strings and ints have their own overloads. T keeps a float a float, so to_chars gives the
  // shortest text that reads back as that float; 38.95F widened to double would show more digits.
  static_assert(std::is_floating_point_v<T>);
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Where a setting sits in the dump: "<name>" or "<name>\t<row>".
std::string DumpKey(const SettingInfo& f) {
  return f.row < 0 ? std::string(f.name) : std::string(f.name) + "\t" + std::to_string(f.row);
}

// Every setting, each to a value of its own that no default has and that the
// file can hold (a list name of three characters, lines without trailing blanks).
void GiveEverySettingItsOwnValue(Settings& s) {
  int n = 0;
  ForEachSetting(s, [&n](const SettingInfo& f, auto& value) {
    ++n;
    using T = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<T, std::string>) {
      value = f.form == SettingForm::kListName ? "X" + std::to_string(10 + n % 90)
                                               : " V" + std::to_string(n) + " A,B";
    } else if constexpr (std::is_same_v<T, int>) {
      value = n % 2 == 0 ? 1000 + n : -n;
    } else {
      value = static_cast<T>(n) + static_cast<T>(0.25);
      // A number bounded by its use gets a small value of its own.
      if (!ConfigValueFits(f.name, static_cast<double>(value)))
        value = static_cast<T>(0.25) + static_cast<T>(n) / static_cast<T>(100);
    }
  });
}

std::map<std::string, std::string> Values(const Settings& s, bool fileOnly) {
  std::map<std::string, std::string> out;
  ForEachSetting(s, [&](const SettingInfo& f, const auto& value) {
    if (!fileOnly || f.line != 0) out[DumpKey(f)] = Shown(value);
  });
  return out;
}

TEST(DumpState, EverySettingOfTheTableIsDumpedOnce) {
  test::TestStation t;
  GiveEverySettingItsOwnValue(t.state.settings);
  const std::vector<std::string> lines = Lines(DumpState(t.state));
  std::map<std::string, int> seen;
  for (const std::string& l : lines) {
    const auto tab = l.find('\t');
    const auto tab2 = l.find('\t', tab + 1);
    // A line is a table row when digits alone stand between its first two tabs.
    // "StationRecord\t0\tN0CALL..." is counted under "StationRecord\t0", while "TimeZone\t-5" has
    // no second tab and is counted under "TimeZone". This matches the keys DumpKey makes.
    const bool row = tab2 != std::string::npos &&
                     l.find_first_not_of("0123456789", tab + 1) == tab2 && tab2 > tab + 1;
    ++seen[l.substr(0, row ? tab2 : tab)];
  }
  for (const auto& [key, value] : Values(t.state.settings, false)) {
    SCOPED_TRACE(key);
    // A setting missing from the dump gets a count of 0 here and fails too.
    EXPECT_EQ(seen[key], 1) << "dumped once";
    EXPECT_TRUE(Has(lines, key + "\t" + value));
  }
  for (const auto& [key, count] : seen) {
    if (key.find('\t') == std::string::npos) {
      EXPECT_EQ(count, 1) << key << " is named once";
    }
  }
}

TEST(DumpState, EverySettingOfTheFileRoundTrips) {
  ConfigImage image;
  GiveEverySettingItsOwnValue(image.settings);
  image.ownRecord = "N0CALL    @010000z0000.00N/00000.00W-own";
  image.ownStatus = "N0CALL    010000 status";
  const std::vector<std::string> lines = FormatConfig(image);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kConfigLines));

  // Every line of the file holds a setting (lines 1 and 2 are the own rows).
  std::set<int> held;
  ForEachSetting(image.settings, [&held](const SettingInfo& f, const auto&) {
    if (f.line != 0) held.insert(f.line);
  });
  for (int line = 3; line <= kConfigLines; ++line) EXPECT_TRUE(held.count(line)) << line;

  ConfigImage back;
  ASSERT_EQ(ParseConfig(lines, back), 0);
  EXPECT_EQ(back.ownRecord, image.ownRecord);
  EXPECT_EQ(back.ownStatus, image.ownStatus);
  EXPECT_EQ(Values(back.settings, true), Values(image.settings, true));
  // What the file does not hold stays as it was.
  const Settings fresh;
  auto notInFile = [](const Settings& s) {
    std::map<std::string, std::string> out;
    ForEachSetting(s, [&out](const SettingInfo& f, const auto& value) {
      if (f.line == 0) out[DumpKey(f)] = Shown(value);
    });
    return out;
  };
  // The image had marked values in these settings as well, so equality with a fresh Settings shows
  // that neither writing nor parsing carries them over.
  EXPECT_EQ(notInFile(back.settings), notInFile(fresh));
  // The file a second writing gives is the same, byte for byte.
  EXPECT_EQ(FormatConfig(back), lines);
}

}  // namespace
}  // namespace kivo
