#include "decode/path_read.h"

#include <string>

#include "text/text.h"

namespace kivo {

PathFound ReadPath(const RcvPacket& pkt) {
  const int star = text::InStr(pkt.line, "*");
  return {true, star == 0 || star <= pkt.callLen, std::string(text::Left(pkt.line, pkt.headerEnd))};
}

}  // namespace kivo
