// NMEA through the station's port path: the sentence as the own GPS gives it
// on the TNC line, and as the payload of a packet heard.
#include "fuzz/fuzz_station.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Station& station = fuzz::Station::Get();
  station.Reset();
  const std::string sentence(fuzz::Text(data, size));
  station.t().serial.Feed(1, sentence + "\r");
  station.t().serial.Feed(1, "W3GPS-9>GPSLJ,WIDE2-1:" + sentence + "\r");
  station.Run(1);
  return 0;
}

}  // namespace kivo
