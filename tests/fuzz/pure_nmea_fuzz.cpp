// The NMEA field readers a sentence is decoded with, no station.
#include <cstddef>
#include <cstdint>
#include <string>

#include "decode/nmea_fields.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A view of the input itself: a read past its end is caught at once.
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  (void)IsBareNmea(line);
  int position = 1;
  bool error = false;
  std::string text;
  // The readers start at any of a sentence's first fields (RMC's position is its fourth).
  for (int fields = 0; fields < 14 && NextField(line, position, error); ++fields) {
    int at = position;
    bool bad = false;
    NmeaLatLon(line, at, bad, text);
    at = position;
    (void)NmeaTime(line, at, "241200z");
  }
  return 0;
}

}  // namespace kivo
