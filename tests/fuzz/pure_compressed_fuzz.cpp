// The compressed-position expansion and the !DAO! extension, no station.
#include <cstddef>
#include <cstdint>
#include <string>

#include "decode/compressed.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (IsCompressedPosition(text)) {
    const std::string expanded = ExpandCompressed(text);
    if (expanded.empty()) __builtin_trap();
  } else if (ExpandCompressed(text) != text) {
    __builtin_trap();  // no compressed position comes back as it is
  }
  // The text as the comment of a station record.
  std::string record = "N0CALL    @241200z4903.50N/07201.75W-" + text;
  ApplyDao(record, 38);
  return 0;
}

}  // namespace kivo
