#pragma once

namespace kivo {

class Serial;

class Host {
 public:
  virtual ~Host() = default;
  // Gives the rest of the time slice back: sleeps briefly, or (headless)
  // advances the simulated clock by one tick. Every wait loop calls it.
  virtual void Yield() = 0;
  // Ends a main-loop pass that found input waiting: on real time the next
  // pass follows at once (the time slice goes only to whoever else is
  // ready), so a fast port is read as fast as it comes; simulated time
  // advances its tick, as after every pass.
  virtual void YieldBusy() = 0;
  // A random number in [0, 1); deterministic when headless.
  virtual double Random() = 0;
  // True when the run should end now (run time over, window closed for good).
  virtual bool ShouldStop() const = 0;
  // The ports whose input ends a yield's sleep early (null: none); the
  // station's own, for as long as it runs. A host that never sleeps longer
  // than a millisecond or a simulated tick has no use for them.
  virtual void WatchPorts(const Serial* ports) = 0;
};

}  // namespace kivo
