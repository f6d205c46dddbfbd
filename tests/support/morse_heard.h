#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/headless/headless_devices.h"
#include "support/test_station.h"

namespace kivo::test {

// The text a run of tones spells in Morse, read with the code book the
// station plays from: only the Morse tone and rests count; the unit is the
// shortest of them. Letters come back in upper case, every blank is kept,
// and a code the book lacks reads as '#'.
std::string MorseText(const std::vector<ToneRecord>& tones);

// Listens to a station's speaker. The station queues a Morse text all at
// once and goes on: each run of Morse tones that arrived since the ear last
// listened (at each tick of the host, and whenever the words are read),
// between other sounds such as alert beeps, is one word. Texts queued
// together play back to back and are heard as one. Holds the host's tick
// hook while it lives.
class MorseEar {
 public:
  explicit MorseEar(TestStation& station);
  ~MorseEar();
  MorseEar(const MorseEar&) = delete;
  MorseEar& operator=(const MorseEar&) = delete;

  // Every word heard so far, in order.
  const std::vector<std::string>& words() {
    Listen();
    return words_;
  }

 private:
  void Listen();

  TestStation& station_;
  std::vector<std::string> words_;
  std::size_t seen_ = 0;
};

}  // namespace kivo::test
