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
#include "station/state.h"

namespace kivo::bench {

// The monitor lines of the packet corpus; empty when the corpus is not here.
// Looked for in $KIVO_CORPUS_DIR, $KIVO_SOURCE_DIR/../shared/corpus, then
// beside the source tree the benchmarks were built from.
const std::vector<std::string>& CorpusLines();
// Where the corpus was found ("" when it was not).
std::string CorpusDir();

// A whole station on headless devices in a fresh temporary home, started
// up (configuration, map index, first map) and left standing, so a
// benchmark can call the station's routines on a realistic State.
class BenchStation {
 public:
  BenchStation();
  BenchStation(const BenchStation&) = delete;
  BenchStation& operator=(const BenchStation&) = delete;
  ~BenchStation();

  // The received-line road of the main loop: decode, then store a position.
  void Receive(const std::string& line);
  // Decodes lines until the station table is full (or the corpus ran out twice).
  void FillTable();
  // Centres the view on the corpus' stations (south-east England) at a range.
  void ViewCorpus(float rangeMiles);

  const std::string& home() const { return home_; }

 private:
  std::string home_;

 public:
  State state;
  gfx::Screen screen;
  FakeClock clock;
  HeadlessMouse mouse;
  ScriptedKeyboard keys{clock, &mouse};
  MemorySerial serial;
  RecordingSpeaker speaker{clock};
  RecordingPrinter printer;
  PosixFiles files;
  HeadlessShell shell;
  HeadlessHost host{clock};
  HeadlessDisplay display;
  Platform platform;
};

}  // namespace kivo::bench
