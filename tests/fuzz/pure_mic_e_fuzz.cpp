// The Mic-E destination and the field readers of the Mic-E payload, no station.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "decode/mic_e_fields.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const MicEDestination d = ReadMicEDestination(text);
  if (d.messageCode < 0 || d.messageCode > 7 || d.ambiguity < 0) __builtin_trap();
  (void)MicEStatusText(d.messageCode);
  // The payload's fields lie in its first columns; a little past the end too.
  const int last = std::min(static_cast<int>(size), 12) + 1;
  for (int column = -1; column <= last; ++column) {
    (void)TwoDigit(text, column);
    (void)HexValue(text, column, 2);
  }
  return 0;
}

}  // namespace kivo
