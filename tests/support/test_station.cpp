#include "support/test_station.h"

#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "platform/home.h"
#include "station/station.h"

namespace kivo::test {
namespace {

std::string MakeTempDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/kivo-test-XXXXXX";
  // mkdtemp fills in the X's in place, so templ then holds the real name.
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot create a temporary folder");
  return templ;
}

// The home must exist and be prepared before PosixFiles makes it canonical.
std::string Prepared(const std::string& home, bool seed) {
  std::string why;
  if (PrepareHome(home, seed ? InstallDataDir() : std::string(), why) != 0) {
    throw std::runtime_error("cannot prepare the test home: " + why);
  }
  return home;
}

}  // namespace

void RemoveTree(const std::string& path) {
  if (path.empty()) return;
  // FTW_DEPTH visits the contents before their folder, which must be empty to be removed; FTW_PHYS
  // does not follow links, so their targets stay.
  nftw(
      path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); },
      16, FTW_DEPTH | FTW_PHYS);
}

TempDir::TempDir() : path_(MakeTempDir()) {}
TempDir::~TempDir() {
  RemoveTree(path_);
}

TestStation::TestStation(const std::string& home, bool seed)
    : home_(Prepared(home.empty() ? MakeTempDir() : home, seed)),
      ownsHome_(home.empty()),
      files(home_),
      platform{screen, display, keys, mouse, serial, speaker, clock, files, printer, shell, host} {
  serial.SetClock(clock);  // ports tried again in the background go by simulated time
  // A test that opens a prompt without running the whole station still has
  // its ports served meanwhile, as in the running program.
  promptWait.Ready();
  state.loop.promptWait = &promptWait;
}

TestStation::~TestStation() {
  if (ownsHome_) RemoveTree(home_);
}

int TestStation::RunFor(double seconds, const std::vector<std::string>& stationArgs) {
  // The limit is a clock reading: with 5 seconds elapsed, RunFor(10) sets 15.
  host.SetRunSeconds(clock.Elapsed() + seconds);
  const int status = RunStation(state, platform, stationArgs);
  host.SetRunSeconds(-1);
  return status;
}

std::string TestStation::HostPath(const std::string& dosName) {
  std::string path;
  files.HostPath(dosName, path);
  return path;
}

}  // namespace kivo::test
