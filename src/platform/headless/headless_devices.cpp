#include "platform/headless/headless_devices.h"

#include <algorithm>

#include "platform/stop_signal.h"

namespace kivo {

void RecordingSpeaker::Tone(double frequencyHz, double durationTicks) {
  if (tones_.size() >= keep_) {
    tones_.erase(tones_.begin(), tones_.begin() + static_cast<std::ptrdiff_t>(keep_ / 2));
  }
  tones_.push_back(ToneRecord{frequencyHz, durationTicks});
  const double start = std::max(playingUntil_, clock_.Elapsed());
  playingUntil_ = start + std::max(0.0, durationTicks) / kTicksPerSecond;
}

double RecordingSpeaker::QueuedSeconds() const {
  return std::max(0.0, playingUntil_ - clock_.Elapsed());
}

void HeadlessHost::Yield() {
  ++yields_;
  clock_.Advance(1.0 / kTicksPerSecond);
  if (hook_) hook_();
}

double HeadlessHost::Random() {
  // xorshift64*: the same sequence on every run and every machine.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  const uint64_t r = rng_ * 0x2545F4914F6CDD1DULL;
  // The top 53 bits scaled by 2^-53 stay below 1.
  return static_cast<double>(r >> 11) * (1.0 / 9007199254740992.0);
}

bool HeadlessHost::ShouldStop() const {
  if (stop_ || StopSignalled()) return true;
  // The small margin absorbs rounding in the summed ticks.
  return runSeconds_ >= 0 && clock_.Elapsed() + 1e-9 >= runSeconds_;
}

}  // namespace kivo
