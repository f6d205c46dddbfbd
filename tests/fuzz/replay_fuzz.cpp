// A track history, a backup's station lines and a raw NMEA capture replayed
// as FILE R replays them, then the history from memory.
#include "files/replay.h"
#include "fuzz/fuzz_station.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Station& station = fuzz::Station::Get();
  const std::vector<std::string> lines = fuzz::Lines(fuzz::Text(data, size));
  for (int mode : {0, -1, 13}) {
    station.Reset();
    State& st = station.st();
    st.files.replayMode = mode;
    st.files.replaySource = "F";
    st.files.replayDelay = 0;
    station.t().keys.Type("{Enter}{Enter}{Enter}");  // every prompt as proposed
    ReplayFile(st, station.p(), lines);
    if (mode == 0) ReplayMemory(st, station.p());
  }
  return 0;
}

}  // namespace kivo
