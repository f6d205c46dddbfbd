// An element file (SYSTEM\KIVOKEPS.ORB) read on the run's first satellite
// pass, then the tracker's passes drawing each satellite as a station.
#include "fuzz/fuzz_station.h"
#include "satellite/keps.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Station& station = fuzz::Station::Get();
  station.Reset();
  station.WriteFile(kKepsFileName, fuzz::Text(data, size));
  State& st = station.st();
  st.satellite = SatelliteState{};  // not yet read in this run
  SetUpSatTable(st, station.p());
  station.Run(4);
  return 0;
}

}  // namespace kivo
