#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/client_filter.h"
#include "core/gate_state.h"
#include "decode/decode_result.h"
#include "net/net_parts.h"

namespace kivo {

// The station table as the clients' filters look stations up in it.
class TablePositions final : public PositionBook {
 public:
  explicit TablePositions(Tables& t) : t_(t) {}
  std::optional<GeoPoint> Of(std::string_view call) const override;
  std::optional<GeoPoint> Own() const override;

 private:
  Tables& t_;
};

// A served line's filter facts, with the position and symbol the station
// decoded from it rather than decoding it again.
FilterPacket HeardFacts(std::string_view served, const DecodeResult& r);

// The filter text of a client's command: "#filter ..." (or "# filter ...")
// and a message to SERVER "filter ...". Empty when the line is none.
std::optional<std::string> FilterCommand(std::string_view line);
// True when the line is a message to SERVER: a command, never passed on.
bool ToServer(std::string_view line);

// Sets a client's filter; the "#" lines that answer it: each word not
// understood (ignored), and with said, the filter now in force.
std::vector<std::string> SetClientFilter(ServedClient& c, std::string_view text, bool say);

// True when any logged-in client has a filter: only then are facts taken.
bool AnyClientFiltered(const GateState& g);

}  // namespace kivo
