// The configuration file through the whole start-up and a few seconds of the
// main loop, on a fresh station each time.
#include "fuzz/fuzz_station.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Station& station = fuzz::Station::Get();
  test::TestStation& t = station.t();
  station.WriteFile("\\CFIGkeps.KIV", fuzz::Text(data, size));
  station.Reset();
  t.state = State{};
  t.RunFor(3);
  return 0;
}

}  // namespace kivo
