#include "net/served_filter.h"

#include "core/heard_line.h"
#include "core/station_table.h"
#include "text/text.h"

namespace kivo {
namespace {

// A record's position; none when it holds no position (0, 0).
std::optional<GeoPoint> RecordPoint(std::string_view record) {
  const RecordPosition pos = ReadRecordPosition(record);
  if (pos.lat == 0 && pos.lon == 0) return std::nullopt;
  return GeoPoint{pos.lat, -pos.lon};  // the table counts west positive
}

std::string_view AfterBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// "filter r/1/2/3" -> "r/1/2/3"; none when the text is no filter command.
std::optional<std::string> FilterWords(std::string_view s) {
  s = AfterBlanks(s);
  if (!text::StartsWith(s, "filter")) return std::nullopt;
  s.remove_prefix(6);
  if (!s.empty() && s.front() != ' ') return std::nullopt;
  s = AfterBlanks(s);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

std::optional<GeoPoint> TablePositions::Of(std::string_view call) const {
  if (call.empty() || call.size() > 9) return std::nullopt;
  const int row = FindStationRow(t_, text::UpperText(call));
  if (row < 0 || row >= t_.StationRows()) return std::nullopt;
  return RecordPoint(t_.stationRecord[static_cast<std::size_t>(row)].Trimmed());
}

std::optional<GeoPoint> TablePositions::Own() const {
  if (t_.ownLat == 0 && t_.ownLon == 0) return std::nullopt;
  return GeoPoint{t_.ownLat, -t_.ownLon};
}

FilterPacket HeardFacts(std::string_view served, const DecodeResult& r) {
  FilterPacket f = FilterFacts(served);
  if (r.positReady && !r.positText.empty()) {
    const RecordPosition pos = ReadRecordPosition(r.positText);
    if (pos.lat == 0 && pos.lon == 0) return f;
    f.position = GeoPoint{pos.lat, -pos.lon};
    if (pos.symbol.size() == 2) {
      f.symbolTable = pos.symbol[0];
      f.symbolCode = pos.symbol[1];
    }
  }
  return f;
}

bool ToServer(std::string_view line) {
  const HeardLine h = SplitHeard(line);
  return !h.header.empty() && text::StartsWith(h.payload, ":SERVER   :");
}

std::optional<std::string> FilterCommand(std::string_view line) {
  if (!line.empty() && line[0] == '#') return FilterWords(line.substr(1));
  if (!ToServer(line)) return std::nullopt;
  return FilterWords(SplitHeard(line).payload.substr(11));
}

std::vector<std::string> SetClientFilter(ServedClient& c, std::string_view text, bool say) {
  FilterParse parse = ParseClientFilter(text);
  std::vector<std::string> said;
  for (std::string w : parse.bad) {
    for (char& ch : w) {
      if (static_cast<unsigned char>(ch) < ' ') ch = '?';
    }
    said.push_back("# filter " + w + " not understood, ignored");
  }
  c.filter = std::move(parse.filter);
  if (say) {
    said.push_back(c.filter.Empty() ? std::string("# filter off: every packet heard")
                                    : "# filter " + c.filter.text + " active");
  }
  return said;
}

bool AnyClientFiltered(const GateState& g) {
  for (const ServedClient& c : g.clients) {
    if (c.id != 0 && c.loggedIn && !c.filter.Empty()) return true;
  }
  return false;
}

}  // namespace kivo
