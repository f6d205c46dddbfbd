#pragma once

namespace kivo {

// Ticks are 1/18.2 s, the PC timer's unit that the station's tone tables use.
inline constexpr double kTicksPerSecond = 18.2;

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Queues a tone (frequency 0 or below 37 Hz is a rest) and returns at once.
  virtual void Tone(double frequencyHz, double durationTicks) = 0;
  // Seconds of queued sound not yet played.
  virtual double QueuedSeconds() const = 0;
};

}  // namespace kivo
