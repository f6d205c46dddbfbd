// A line the TNC hands the station, through the main loop's port path: line
// splitting, the decoder, StorePosition, drawing, then a page.
#include "fuzz/fuzz_station.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Station& station = fuzz::Station::Get();
  station.Reset();
  station.t().serial.Feed(1, std::string(fuzz::Text(data, size)) + "\r");
  station.Run(1);
  // Then one of the list pages shows it (or the map again), by the operator's key.
  const char kPages[] = "AHPLVBRTK ";
  unsigned sum = 0;
  for (size_t i = 0; i < size; ++i) sum += data[i];
  station.t().keys.Type(std::string(1, kPages[sum % (sizeof kPages - 1)]));
  station.Run(1);
  return 0;
}

}  // namespace kivo
