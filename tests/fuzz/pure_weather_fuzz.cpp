// Raw weather-station data and the weather readout, no station.
#include <cstddef>
#include <cstdint>
#include <string>

#include "decode/weather_fields.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string payload(reinterpret_cast<const char*>(data), size);
  int length = 0;
  const int skip = RawWeatherForm(payload, length);
  if (skip >= 0) {
    double speed = 0;
    const std::string wx = WxTextOf(payload, length, &speed);
    (void)WxSummary(wx, false);
  }
  (void)WxSummary(payload, true);
  return 0;
}

}  // namespace kivo
