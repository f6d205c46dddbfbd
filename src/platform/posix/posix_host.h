#pragma once

#include <random>
#include <string>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/shell.h"

namespace kivo {

// A host on real time: a yield sleeps about a millisecond.
class PosixHost : public Host {
 public:
  explicit PosixHost(const Clock& clock);
  void Yield() override;
  void YieldBusy() override;
  double Random() override;
  bool ShouldStop() const override;
  // A yield sleeps only a millisecond: no port needs to cut it short.
  void WatchPorts(const Serial*) override {}
  // Stops once the clock has run this many seconds (negative: never).
  void SetRunSeconds(double seconds) { runSeconds_ = seconds; }
  void RequestStop() { stop_ = true; }

 private:
  const Clock& clock_;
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
