#include "platform/redial_schedule.h"

#include <random>

namespace kivo {

double RedialSchedule::Jitter() {
  // xorshift32: enough spread for a jitter, and the same run on every machine.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<double>(state_ >> 8) / static_cast<double>(1U << 24);
}

double RedialSchedule::NextPause() {
  double pause = kFirstSec;
  for (int i = 0; i < failures_ && pause < kLongestSec; ++i) pause *= 2;
  if (pause > kLongestSec) pause = kLongestSec;
  if (failures_ < 64) ++failures_;
  return pause * (1 - Jitter() / 10);
}

std::uint32_t NewRedialSeed() {
  return std::random_device{}();
}

}  // namespace kivo
