#pragma once

#include <random>
#include <string>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/shell.h"

namespace kivo {

// A host on real time: a yield sleeps about a millisecond, less when port input comes.
class PosixHost : public Host {
 public:
  explicit PosixHost(const Clock& clock);
  void Yield() override;
  double Random() override;
  bool ShouldStop() const override;
  void WatchPorts(const Serial* ports) override { ports_ = ports; }
  // Stops once the clock has run this many seconds (negative: never).
  void SetRunSeconds(double seconds) { runSeconds_ = seconds; }
  void RequestStop() { stop_ = true; }

 private:
  const Clock& clock_;
  const Serial* ports_ = nullptr;
  std::mt19937_64 rng_;
  double runSeconds_ = -1;
  bool stop_ = false;
};

// Runs $SHELL (else /bin/sh) in the terminal the station was started from.
class PosixShell : public Shell {
 public:
  bool Run(std::string& whyNot) override;
};

}  // namespace kivo
