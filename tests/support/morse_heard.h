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

// Listens to a station's speaker. The station plays a Morse text all at once
// and then waits while it sounds, so the tones that arrive between two ticks
// of the host are one word; the tones after the last other sound in them are
// the Morse (an alert beep may come just before). Holds the host's tick hook
// while it lives.
class MorseEar {
 public:
  explicit MorseEar(TestStation& station);
  ~MorseEar();
  MorseEar(const MorseEar&) = delete;
  MorseEar& operator=(const MorseEar&) = delete;

  // Every word heard so far, in order.
  std::vector<std::string> words;

 private:
  void Listen();

  TestStation& station_;
  std::size_t seen_ = 0;
};

}  // namespace kivo::test
