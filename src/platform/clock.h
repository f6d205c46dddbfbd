#pragma once

#include <string>

namespace kivo {

class Clock {
 public:
  virtual ~Clock() = default;
  // Local seconds since midnight, at least 1/18 s resolution.
  virtual double Seconds() const = 0;
  // Local date "MM-DD-YYYY".
  virtual std::string DateText() const = 0;
  // Local time "HH:MM:SS".
  virtual std::string TimeText() const = 0;
  // Moves the program's time of day (a GPS fix) by an offset; the computer's clock is untouched.
  virtual void SetTimeOfDay(int hours, int minutes, int seconds) = 0;
  // Seconds since the program started, never jumping at midnight or with
  // SetTimeOfDay (simulated when headless); for pacing and scripted waits.
  virtual double Elapsed() const = 0;
  // The computer's zone: seconds east of UTC (0 on a UTC machine), so a new
  // station's clock question can default to what the system already knows.
  virtual int UtcOffsetSeconds() const { return 0; }
};

}  // namespace kivo
