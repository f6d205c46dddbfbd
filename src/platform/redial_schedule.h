#pragma once

#include <cstdint>

namespace kivo {

// When to call a port again after it went away or a call failed: 1, 2, 4 ...
// seconds, never more than 30, each a little shorter by a jitter of up to a
// tenth, so stations that lost the same server do not all call at once.
// The jitter comes from the seed alone: the same seed, the same pauses.
class RedialSchedule {
 public:
  static constexpr double kFirstSec = 1;
  static constexpr double kLongestSec = 30;

  explicit RedialSchedule(std::uint32_t seed)
      : state_((seed ^ 0x9e3779b9U) == 0 ? 1U : seed ^ 0x9e3779b9U) {}

  // The pause before the next call; each one without a Reset between is longer.
  double NextPause();
  // The link works again: the next loss starts from the first pause.
  void Reset() { failures_ = 0; }
  // Pauses handed out since the last Reset.
  int failures() const { return failures_; }

 private:
  double Jitter();  // in [0, 1)

  std::uint32_t state_;
  int failures_ = 0;
};

// A seed from the system's entropy, for a port's own schedule.
std::uint32_t NewRedialSeed();

}  // namespace kivo
