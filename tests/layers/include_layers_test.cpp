#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The project includes of every file below src (src-relative names), and the
// chain of includes from a file to station/state.h.
class IncludeGraph {
 public:
  void Read(const fs::path& path, const std::string& name) {
    static const std::regex include(R"(^#include "([^"]+)\")");
    std::vector<std::string>& to = includes_[name];
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (std::regex_search(line, m, include)) to.push_back(m[1].str());
    }
  }
  void ReadSources(const std::string& root) {
    for (const auto& entry : fs::recursive_directory_iterator(root + "/src")) {
      const fs::path& path = entry.path();
      if (path.extension() != ".h" && path.extension() != ".cpp") continue;
      Read(path, fs::relative(path, root + "/src").string());
    }
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const auto& [file, _] : includes_) files.push_back(file);
    return files;
  }
  // "a -> b -> station/state.h", empty when the file never reaches it.
  std::string ChainToState(const std::string& file) {
    const std::vector<std::string>& c = Reach(file);
    std::string text;
    for (const std::string& f : c) text += (text.empty() ? "" : " -> ") + f;
    return text;
  }

 private:
  const std::vector<std::string>& Reach(const std::string& file) {
    if (done_[file]) return chain_[file];
    done_[file] = true;  // a cycle reads as no chain
    for (const std::string& to : includes_[file]) {
      if (to == "station/state.h") {
        chain_[file] = {file, to};
        break;
      }
      const std::vector<std::string>& rest = Reach(to);
      if (!rest.empty()) {
        chain_[file] = rest;
        chain_[file].insert(chain_[file].begin(), file);
        break;
      }
    }
    return chain_[file];
  }

  std::map<std::string, std::vector<std::string>> includes_;
  std::map<std::string, std::vector<std::string>> chain_;
  std::map<std::string, bool> done_;
};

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
      if (to == folder || !rank.count(to)) continue;
      if (rank[to] > rank[folder]) upward.push_back(path.string() + ": " + line);
    }
  }
  for (const std::string& u : upward) ADD_FAILURE() << u;
}

// A line without its comment and its string and character literals.
std::string CodeOf(const std::string& line) {
  static const std::regex literal(R"("(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*')");
  std::string code = std::regex_replace(line, literal, "\"\"");
  const std::size_t comment = code.find("//");
  return comment == std::string::npos ? code : code.substr(0, comment);
}

// Only the station sees the whole state: every other file takes its layer's
// part, and neither reaches station/state.h through its includes nor names
// the whole State.
TEST(Layers, OnlyTheStationSeesTheWholeState) {
  const std::string root = SourceDir();
  if (root.empty()) GTEST_SKIP() << "KIVO_SOURCE_DIR not set";
  IncludeGraph graph;
  graph.ReadSources(root);
  const std::regex whole(R"(\bState\b)");
  for (const std::string& file : graph.Files()) {
    if (file.rfind("station/", 0) == 0) continue;
    const std::string chain = graph.ChainToState(file);
    if (!chain.empty()) ADD_FAILURE() << chain;
    std::ifstream in(root + "/src/" + file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (std::regex_search(CodeOf(line), whole)) {
        ADD_FAILURE() << file << ":" << number << " names the whole State: " << line;
      }
    }
  }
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
    "decode/report.",
    "decode/nmea_read.",
    "decode/message_read.",
    "decode/message_number.",
    "decode/mic_e.",
    "decode/report_found.h",
    "decode/special_read.",
    "decode/path_read.",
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
  IncludeGraph graph;
  graph.ReadSources(root);
  // The fuzz targets of the pure decoders are held to it too.
  for (const auto& entry : fs::directory_iterator(root + "/tests/fuzz")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("pure_", 0) == 0) graph.Read(entry.path(), "fuzz/" + name);
  }
  int checked = 0;
  for (const std::string& file : graph.Files()) {
    bool free = file.rfind("fuzz/pure_", 0) == 0;
    for (const char* prefix : kStateFree) free = free || file.rfind(prefix, 0) == 0;
    if (!free) continue;
    ++checked;
    const std::string chain = graph.ChainToState(file);
    if (!chain.empty()) ADD_FAILURE() << chain;
  }
  EXPECT_GT(checked, 20) << "the state-free files were not found";
}

}  // namespace
