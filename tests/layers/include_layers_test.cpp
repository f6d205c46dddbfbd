#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string SourceDir() {
  const char* dir = std::getenv("KIVO_SOURCE_DIR");
  return dir ? dir : "";
}

// The layer order is the order src/CMakeLists.txt adds the folders in.
std::vector<std::string> LayerOrder(const std::string& root) {
  std::ifstream in(root + "/src/CMakeLists.txt");
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  std::smatch m;
  std::vector<std::string> order;
  if (!std::regex_search(all, m, std::regex(R"(foreach\(sub([^)]*)\))"))) return order;
  std::istringstream words(m[1].str());
  for (std::string w; words >> w;) order.push_back(w);
  return order;
}

// The linker refuses calls up the layers; this keeps the headers honest too,
// so a decoder cannot even see the interface of a page or a menu.
TEST(Layers, IncludesOnlyGoDown) {
  const std::string root = SourceDir();
  if (root.empty()) GTEST_SKIP() << "KIVO_SOURCE_DIR not set";
  const std::vector<std::string> order = LayerOrder(root);
  ASSERT_GT(order.size(), 10u);
  std::map<std::string, int> rank;
  for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = static_cast<int>(i);
  const std::regex include(R"(^#include "([a-z0-9_]+)/([^"]+)\")");
  std::vector<std::string> upward;
  for (const auto& entry : fs::recursive_directory_iterator(root + "/src")) {
    const fs::path& path = entry.path();
    if (path.extension() != ".h" && path.extension() != ".cpp") continue;
    const fs::path rel = fs::relative(path, root + "/src");
    // The window's back end is a library of its own that shows gfx's screen.
    if (rel.string().rfind("platform/sdl2/", 0) == 0) continue;
    const std::string folder = rel.begin()->string();
    if (!rank.count(folder)) continue;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string to = m[1].str();
      // The station state is plain data that every layer is handed.
      if (to == folder || !rank.count(to) || line == "#include \"station/state.h\"") continue;
      if (rank[to] > rank[folder]) upward.push_back(path.string() + ": " + line);
    }
  }
  for (const std::string& u : upward) ADD_FAILURE() << u;
}

// The station state is the top layer's: the files that hold the pure
// decoders and the layers below the tables take values and their own parts,
// and may not reach station/state.h through any chain of includes.
constexpr const char* kStateFree[] = {
    "text/",
    "platform/",
    "gfx/",
    "core/drop_counts.h",
    "core/fixed_row.h",
    "core/settings.h",
    "core/station_column.h",
    "core/station_index.",
    "core/tables.h",
    "core/text_value.",
    "core/lat_lon_format.",
    "decode/decode_result.h",
    "decode/rcv_packet.h",
    "decode/header.",
    "decode/compressed.",
    "decode/mic_e_fields.",
    "decode/weather_fields.",
    "decode/nmea_fields.",
    "core/gate_state.h",
    "core/heard_line.",
    "core/client_filter.",
    "digi/digipeat.",
    "net/rf_gate.",
    "net/gate_settings.",
};

TEST(Layers, PureFilesNeverSeeTheStationState) {
  const std::string root = SourceDir();
  if (root.empty()) GTEST_SKIP() << "KIVO_SOURCE_DIR not set";
  const std::regex include(R"(^#include "([^"]+)\")");
  std::map<std::string, std::vector<std::string>> includes;  // src-relative path -> includes
  auto read = [&](const fs::path& path, const std::string& name) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (std::regex_search(line, m, include)) includes[name].push_back(m[1].str());
    }
  };
  for (const auto& entry : fs::recursive_directory_iterator(root + "/src")) {
    const fs::path& path = entry.path();
    if (path.extension() != ".h" && path.extension() != ".cpp") continue;
    read(path, fs::relative(path, root + "/src").string());
  }
  // The fuzz targets of the pure decoders are held to it too.
  for (const auto& entry : fs::directory_iterator(root + "/tests/fuzz")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("pure_", 0) == 0) read(entry.path(), "fuzz/" + name);
  }
  // The chain from a file to station/state.h, empty when there is none.
  std::map<std::string, std::vector<std::string>> chain;
  std::map<std::string, bool> done;
  std::function<const std::vector<std::string>&(const std::string&)> reach =
      [&](const std::string& file) -> const std::vector<std::string>& {
    if (done[file]) return chain[file];
    done[file] = true;  // a cycle reads as no chain
    for (const std::string& to : includes[file]) {
      if (to == "station/state.h") {
        chain[file] = {file, to};
        break;
      }
      const std::vector<std::string>& rest = reach(to);
      if (!rest.empty()) {
        chain[file] = rest;
        chain[file].insert(chain[file].begin(), file);
        break;
      }
    }
    return chain[file];
  };
  int checked = 0;
  for (const auto& [file, _] : includes) {
    bool free = file.rfind("fuzz/pure_", 0) == 0;
    for (const char* prefix : kStateFree) free = free || file.rfind(prefix, 0) == 0;
    if (!free) continue;
    ++checked;
    const std::vector<std::string>& c = reach(file);
    if (c.empty()) continue;
    std::string text;
    for (const std::string& f : c) text += (text.empty() ? "" : " -> ") + f;
    ADD_FAILURE() << text;
  }
  EXPECT_GT(checked, 20) << "the state-free files were not found";
}

}  // namespace
