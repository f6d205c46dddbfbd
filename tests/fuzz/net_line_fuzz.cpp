// A line from the internet link on the NET channel, through the main loop.
#include "fuzz/fuzz_station.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Station& station = fuzz::Station::Get();
  station.Reset();
  station.HearThenShowAPage(2, std::string(fuzz::Text(data, size)) + "\r\n", data, size);
  return 0;
}

}  // namespace kivo
