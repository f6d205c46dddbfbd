// A client's filter and a served line, no station: the filter text up to
// the first newline, the line after it. The parser must read back what it
// kept, and the matcher must hold to its promises on any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/client_filter.h"

namespace kivo {
namespace {

class Book final : public PositionBook {
 public:
  std::optional<GeoPoint> Of(std::string_view call) const override {
    if (call.empty()) return std::nullopt;
    // Somewhere on the earth that the call picks.
    return GeoPoint{static_cast<double>(static_cast<unsigned char>(call[0]) % 181) - 90,
                    static_cast<double>(static_cast<unsigned char>(call.back()) % 361) - 180};
  }
  std::optional<GeoPoint> Own() const override { return GeoPoint{42.36, -71.06}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t nl = input.find('\n');
  const std::string text = input.substr(0, nl);
  const std::string line = nl == std::string::npos ? std::string() : input.substr(nl + 1);

  const FilterParse parse = ParseClientFilter(text);
  if (parse.filter.terms.size() > kFilterTermsMax) __builtin_trap();
  // What was kept reads back the same, whole.
  const FilterParse again = ParseClientFilter(parse.filter.text);
  if (again.filter.text != parse.filter.text || !again.bad.empty() ||
      again.filter.terms.size() != parse.filter.terms.size()) {
    __builtin_trap();
  }

  FilterPacket pkt = FilterFacts(line);
  if (!line.empty() && (line[0] & 1)) {
    pkt.position = GeoPoint{static_cast<double>(line.size() % 181) - 90,
                            static_cast<double>(line.size() % 361) - 180};
    pkt.symbolTable = line[0];
    pkt.symbolCode = line.back();
  }
  const Book book;
  const bool passes = FilterPasses(parse.filter, pkt, book, "N0FUZ");
  // No filter: the whole feed; a message to the client: always.
  if (!FilterPasses(ClientFilter{}, pkt, book, "N0FUZ")) __builtin_trap();
  if ((pkt.types & kTypeMessage) && pkt.addressee == "N0FUZ" && !passes) __builtin_trap();
  // The same question twice, the same answer.
  if (FilterPasses(parse.filter, pkt, book, "N0FUZ") != passes) __builtin_trap();
  return 0;
}

}  // namespace kivo
