#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {

// The filters an APRS-IS client may set on its login line ("filter ...") or
// later ("#filter ..."), as today's servers read them: several terms, any of
// them passing a packet, a term with a leading "-" holding it back.

// A point in decimal degrees, north and east positive (as the filters write them).
struct GeoPoint {
  double lat = 0;
  double lon = 0;
};
// The great-circle distance in kilometres.
double DistanceKm(GeoPoint a, GeoPoint b);

// The packet kinds the type filter names, one bit each ("t/poimqstunwc").
inline constexpr std::string_view kFilterTypeLetters = "poimqstunwc";
enum FilterType : unsigned {
  kTypePosition = 1u << 0,
  kTypeObject = 1u << 1,
  kTypeItem = 1u << 2,
  kTypeMessage = 1u << 3,
  kTypeQuery = 1u << 4,
  kTypeStatus = 1u << 5,
  kTypeTelemetry = 1u << 6,
  kTypeUser = 1u << 7,
  kTypeNws = 1u << 8,
  kTypeWeather = 1u << 9,
  kTypeCwop = 1u << 10,
};

// One term, e.g. "r/42.3/-71.0/50" or "-b/N0CALL*".
struct FilterTerm {
  char kind = 0;  // a b d e f g m o p q r s t u
  bool exclude = false;
  // b d e g o p u: calls, prefixes, names, destinations (upper case, "*" a
  // wildcard); q: the q-construct letters; s: primary, alternate, overlay.
  std::vector<std::string> words;
  GeoPoint centre;     // r; a: the north-west corner
  GeoPoint corner;     // a: the south-east corner
  double km = 0;       // r f m, and t with a call
  std::string call;    // f, and t with a call: the station the range is around
  unsigned types = 0;  // t
};

struct ClientFilter {
  std::vector<FilterTerm> terms;
  std::string text;  // the terms understood, as the client wrote them
  bool Empty() const { return terms.empty(); }
};

// What a filter text gave: the terms understood and the words that were not.
struct FilterParse {
  ClientFilter filter;
  std::vector<std::string> bad;
};
inline constexpr std::size_t kFilterTextMax = 512;
inline constexpr std::size_t kFilterTermsMax = 32;
// "r/42.3/-71.0/50 -p/CW t/m": the words after the word "filter".
FilterParse ParseClientFilter(std::string_view text);

// What the filters look at in one served line, taken apart once for all
// clients. The views point into the line, which must outlive it.
struct FilterPacket {
  std::string_view source, dest, payload;
  std::vector<std::string_view> digis;  // path elements used ("*" dropped), before the q construct
  std::string_view qConstruct;          // e.g. "qAR"; empty when none
  std::string_view entry;               // the call after the q construct
  unsigned types = 0;
  std::string name;       // an object's or item's name, blanks trimmed
  std::string addressee;  // a message's, blanks trimmed
  // What the station decoded of the line, filled in by the caller.
  std::optional<GeoPoint> position;
  char symbolTable = 0, symbolCode = 0;
};
// The parts of a monitor line "SRC>DST,PATH:payload" (a third-party payload
// is looked into for its kind, name and addressee).
FilterPacket FilterFacts(std::string_view line);

// Where stations were last known: the station table behind it.
class PositionBook {
 public:
  virtual std::optional<GeoPoint> Of(std::string_view call) const = 0;
  virtual std::optional<GeoPoint> Own() const = 0;  // the station's own position

 protected:
  ~PositionBook() = default;
};

// Whether a client logged in as clientCall gets the packet. An empty filter
// passes everything (the station's whole feed); a filter of "-" terms only
// passes everything they do not hold back. Messages to the client pass always.
bool FilterPasses(const ClientFilter& f, const FilterPacket& pkt, const PositionBook& book,
                  std::string_view clientCall);

// "*" matches any run of characters; letters compare in any case.
bool WildMatch(std::string_view pattern, std::string_view text);

}  // namespace kivo
