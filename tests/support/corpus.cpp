/*
 * Finds the shared corpus folder through the environment and reads its files line by line, for
 * tests that can do without it.
 */
#include "support/corpus.h"

#include <cstdlib>
#include <fstream>

namespace kivo::test {

std::string CorpusDir() {
  // A variable set to an empty string counts as unset.
  if (const char* env = std::getenv("KIVO_CORPUS_DIR"); env && *env) return env;
  if (const char* src = std::getenv("KIVO_SOURCE_DIR"); src && *src) {
    return std::string(src) + "/../shared/corpus";
  }
  return "";
}

std::vector<std::string> CorpusLines(const std::string& name) {
  std::vector<std::string> lines;
  const std::string dir = CorpusDir();
  if (dir.empty()) return lines;
  std::ifstream in(dir + "/" + name, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace kivo::test
