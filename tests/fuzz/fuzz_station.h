#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "station/state.h"
#include "support/test_station.h"

// What every fuzz target shares: one configured station per process, started
// once through the real start-up, to which each input returns.
namespace kivo::fuzz {

// The input as text.
inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input cut into lines as a station file is read (CR LF, LF or CR).
std::vector<std::string> Lines(std::string_view text);

class Station {
 public:
  // The process's station, started on its first use.
  static Station& Get();

  // Back to the tables and screen the station had right after start-up.
  void Reset();
  // Main-loop passes for seconds of simulated time (the error trap's restarts included).
  void Run(double seconds);
  // A received line on a channel through the main loop, then one of the list
  // pages (or the map again) by an operator's key chosen from the input.
  void HearThenShowAPage(int channel, std::string_view line, const uint8_t* data, size_t size);
  // Stops the run (a finding) when the station index disagrees with its table.
  void CheckTables();
  // Writes a file of the home by its station name ("SYSTEM\\CHARS.SYS").
  void WriteFile(std::string_view dosName, std::string_view bytes);

  State& st() { return t_.state; }
  Platform& p() { return t_.platform; }
  test::TestStation& t() { return t_; }

 private:
  Station();
  test::TestStation t_;
  std::unique_ptr<State> started_;
  gfx::Screen startedScreen_;
};

}  // namespace kivo::fuzz
