// The header rules alone, no station: a line and the operator's filters in,
// a value out; then the path and the special payloads of an accepted line.
// The first byte chooses the filters and modes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "decode/header.h"
#include "decode/path_read.h"
#include "decode/special_read.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t modes = size > 0 ? data[0] : 0;
  HeaderView view;
  view.ownCall = "N0OWN    ";
  view.directOnly = (modes & 1) ? -1 : 0;
  view.stationMode = (modes >> 1) & 3;
  view.specialMode = (modes & 8) ? -1 : 0;
  view.otherFilter = (modes & 16) ? 0 : -1;
  view.altNetDest = (modes & 32) ? "KIVO" : "";
  RcvPacket pkt;
  pkt.line.assign(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                  size > 0 ? size - 1 : 0);
  const HeaderResult h = Parsepak(pkt, view);
  // An accepted header has its keys and a colon inside the line.
  if (h.accepted && (h.senderKey.size() != 9 || h.destKey.size() != 9 || pkt.headerEnd < 1 ||
                     pkt.headerEnd > static_cast<int>(pkt.line.size()))) {
    __builtin_trap();
  }
  if (h.accepted == h.drop.has_value()) __builtin_trap();
  (void)pkt.Payload();
  if (!h.accepted) return 0;
  const PathFound path = ReadPath(pkt);
  if (path.header.size() != static_cast<std::size_t>(pkt.headerEnd)) __builtin_trap();
  const SpecialView special{(modes & 64) != 0, "241700", 100, (modes & 128) ? 95.0 : 0.0};
  const SpecialFound f = ReadSpecial(pkt.Payload(), special);
  if (f.mobileSymbols && f.symbols.size() != 15) __builtin_trap();
  return 0;
}

}  // namespace kivo
