#pragma once

#include <string_view>
#include <vector>

#include "core/core_parts.h"
#include "platform/platform.h"

namespace kivo {

inline constexpr double kCwToneHz = 800;

// One sound of a Morse text: a frequency (0 = silence) for a number of ticks.
struct CwTone {
  double hz;
  double ticks;
  bool operator==(const CwTone&) const = default;
};

// The tones of a text at a speed in words per minute (at least 5): dot one
// unit, dash three, each followed by one unit of silence, three more after
// each character; a blank is a word gap. Characters without a code are skipped.
std::vector<CwTone> CwTones(std::string_view text, double wpm);

// Queues a text in Morse to the speaker and returns at once; a text longer
// than three characters shows "Sending CW" in the corner while it plays.
// Silent in text-screen mode, with quiet beeps, and just after the internet
// link started.
void SendCw(CoreParts& st, Platform& p, std::string_view text);

}  // namespace kivo
