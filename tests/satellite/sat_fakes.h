#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "support/corpus.h"

namespace kivo::sattest {

// Files held in memory, by exact name.
class MemoryFiles : public Files {
 public:
  std::map<std::string, std::vector<std::string>, std::less<>> files;
  int readCount = 0;

  int ReadLines(std::string_view name, std::vector<std::string>& lines) override {
    ++readCount;
    auto it = files.find(name);
    if (it == files.end()) return err::kFileNotFound;
    lines = it->second;
    return 0;
  }
  int ReadBytes(std::string_view, std::string&) override { return err::kFileNotFound; }
  int WriteLines(std::string_view, const std::vector<std::string>&, Write) override { return 0; }
  int List(std::string_view, std::vector<std::string>&) override { return 0; }
  bool Exists(std::string_view name) override { return files.count(std::string(name)) != 0; }
  int Remove(std::string_view) override { return 0; }
  int HostPath(std::string_view, std::string&) override { return err::kFileNotFound; }
};

// A clock that shows what the test sets.
class FixedClock : public Clock {
 public:
  std::string date = "01-01-2026";
  std::string time = "12:00:00";

  double Seconds() const override { return 0; }
  std::string DateText() const override { return date; }
  std::string TimeText() const override { return time; }
  void SetTimeOfDay(int, int, int) override {}
  double Elapsed() const { return 0; }
};

// The shared corpus folder, or "" when its element sets are not there.
inline std::string CorpusDir() {
  const std::string dir = test::CorpusDir();
  if (dir.empty()) return "";
  std::ifstream probe(dir + "/satellites/SOURCES.md");
  return probe ? dir : "";
}

// Lines of a text file without their line ends; empty when it cannot be read.
inline std::vector<std::string> ReadTextFile(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace kivo::sattest
