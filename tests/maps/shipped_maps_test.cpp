// The map library that ships with the station: every file loads whole, and
// every map list names only maps that are there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "maps/map_file.h"
#include "maps/map_index.h"
#include "platform/home.h"
#include "text/text.h"

namespace kivo {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  // Binary mode hands the parser the bytes as stored, with no line-end translation. A file that
  // cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ShippedMaps, EveryMapLoadsWhole) {
  const fs::path dir = fs::path(InstallDataDir()) / "MAPS";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no map library at " << dir;
  int maps = 0;
  // One slot serves all the maps and is reset before each parse, so counts left by the previous
  // map cannot satisfy the checks below.
  auto slot = std::make_unique<MapSlot>();
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (text::UpperText(entry.path().extension().string()) != ".MAP") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++maps;
    *slot = MapSlot{};
    const MapParse parse = ParseMapFile(Bytes(entry.path()), 1.0f, *slot);
    EXPECT_TRUE(parse.ok) << parse.error;
    // A map that is cut to fit can still parse as ok; the notice is what reveals it.
    EXPECT_EQ(parse.notice, "") << "cut when loaded";
    EXPECT_GT(slot->pointCount, 0);
    EXPECT_LE(slot->pointCount, kMapPoints);
    EXPECT_LE(slot->labelCount, kMapLabels);
    EXPECT_GT(slot->scale, 0);
  }
  // Guards against a pass in which the loop found hardly any maps to check.
  EXPECT_GT(maps, 50);
}

TEST(ShippedMaps, MapListsNameOnlyShippedMaps) {
  const fs::path data(InstallDataDir());
  if (!fs::is_directory(data / "MAPLISTS")) GTEST_SKIP() << "no map lists at " << data;
  std::set<std::string> shipped;
  for (const auto& entry : fs::directory_iterator(data / "MAPS")) {
    // Names are compared in upper case, so the letter case used on disk or in a list does not
    // matter.
    shipped.insert(text::UpperText(entry.path().filename().string()));
  }
  int lists = 0;
  for (const auto& entry : fs::directory_iterator(data / "MAPLISTS")) {
    SCOPED_TRACE(entry.path().filename().string());
    ++lists;
    std::vector<std::string> lines;
    std::ifstream in(entry.path(), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      // The file is read in binary, so getline leaves the CR of a CR LF line end in place.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    const MapIndexFile index = ParseMapIndex(lines);
    EXPECT_GT(index.count, 0);
    EXPECT_FALSE(index.tooMany);
    EXPECT_GT(index.defaultRange, 0);
    // Entries are numbered from 1, and the last one is at index.count itself.
    for (int i = 1; i <= index.count; ++i) {
      const std::string file =
          MapFileName(index.entries[static_cast<std::size_t>(i)].name.Trimmed());
      // This must stop the test on failure, because substr(5) below drops exactly the five
      // characters of "MAPS\" to get the bare file name.
      ASSERT_EQ(file.rfind("MAPS\\", 0), 0u) << file;
      EXPECT_TRUE(shipped.count(text::UpperText(file.substr(5)))) << file;
    }
  }
  EXPECT_GT(lists, 0);
}

}  // namespace
}  // namespace kivo
