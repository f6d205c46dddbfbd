#pragma once

#include <string>
#include <string_view>

#include "core/tables.h"
#include "decode/decode_result.h"
#include "text/text.h"

namespace kivo {

// The working values of one received line while DoRcvPkt and the decoders
// it calls rewrite it. Columns are 1-based.
struct RcvPacket {
  std::string line;
  int callLen = 0;        // characters before the ">" (Parsepak moves it before the last ">")
  int headerEnd = 0;      // column of the header colon
  int destCol = 0;        // column of the ">" before the destination; 0 none
  int shownLength = 0;    // line length after cleaning, before any rewrite
  bool relayed = false;   // unwrapped from a third-party header
  char marker = ' ';      // payload character 10: message or object marker
  bool isObject = false;  // the object converter took the packet
  bool noPosition = true;
  TelemetryFound telemetry;  // what the decoders found for the history
  bool heardSetAside = false;
  HeardRow setAsideHeard;

  std::string_view Payload() const { return text::From(line, headerEnd + 1); }
  // Payload character k (1-based), '\0' beyond the line.
  char P(int k) const { return k >= 1 ? text::At(line, headerEnd + k) : '\0'; }
  int PayloadLength() const { return text::Len(Payload()); }
  // Replaces the payload, keeping the header.
  void SetPayload(std::string_view payload) {
    const std::size_t keep = text::Left(line, headerEnd).size();
    const bool inside =
        payload.data() >= line.data() && payload.data() <= line.data() + line.size();
    if (inside) {
      const std::string copy(payload);
      line.replace(keep, std::string::npos, copy);
    } else {
      line.replace(keep, std::string::npos, payload);
    }
  }
};

}  // namespace kivo
