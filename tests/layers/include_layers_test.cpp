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

}  // namespace
