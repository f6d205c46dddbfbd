#pragma once

#include <string>
#include <vector>

#include "gfx/screen.h"
#include "platform/headless/fake_clock.h"
#include "platform/headless/headless_devices.h"
#include "platform/headless/memory_serial.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "station/prompt_service.h"
#include "station/state.h"

namespace kivo::test {

// A temporary folder removed (with everything in it) at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A fresh station on headless devices:
//   TestStation t;
//   t.serial.Feed(1, "N0CALL>APRS:!4903.50N/07201.75W-\r");
//   t.keys.Type("M{Enter}");
//   t.clock.Advance(5);                 // or t.host.Yield(): one 1/18.2 s tick
//   t.RunFor(10);                       // the whole station, 10 simulated seconds
//   EXPECT_EQ(t.serial.Sent(1), "...");
class TestStation {
 public:
  // Empty home: a fresh temporary home, removed at destruction. Either way
  // the home gets the station folders and the installation data (unless seed is false).
  explicit TestStation(const std::string& home = {}, bool seed = true);
  TestStation(const TestStation&) = delete;
  TestStation& operator=(const TestStation&) = delete;
  ~TestStation();

  const std::string& home() const { return home_; }
  // Runs the whole station (start-up, main loop) for seconds of simulated
  // time from now; returns RunStation's status.
  int RunFor(double seconds, const std::vector<std::string>& stationArgs = {});
  // The home's host path of a station file name (for checking files a test wrote).
  std::string HostPath(const std::string& dosName);

 private:
  std::string home_;
  bool ownsHome_ = false;

 public:
  State state;
  gfx::Screen screen;
  FakeClock clock;
  HeadlessMouse mouse;
  ScriptedKeyboard keys{clock, &mouse};  // "{Mouse X Y B}" steps move the mouse
  MemorySerial serial;
  RecordingSpeaker speaker{clock};
  RecordingPrinter printer;
  PosixFiles files;
  HeadlessShell shell;
  HeadlessHost host{clock};
  HeadlessDisplay display;
  Platform platform;
  PortsWhilePrompting promptWait{state, platform};
};

// Removes a folder tree (used for temporary homes).
void RemoveTree(const std::string& path);

}  // namespace kivo::test
