// A line the TNC hands the station, through the main loop's port path: line
// splitting, the decoder, StorePosition, drawing, then a page.
#include "fuzz/fuzz_station.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Station& station = fuzz::Station::Get();
  station.Reset();
  station.HearThenShowAPage(1, std::string(fuzz::Text(data, size)) + "\r", data, size);
  return 0;
}

}  // namespace kivo
