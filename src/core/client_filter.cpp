#include "core/client_filter.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/heard_line.h"
#include "text/text.h"

namespace kivo {
namespace {

constexpr std::size_t kWordsMax = 32;  // names in one list term
constexpr std::size_t kWordMax = 32;   // characters in one name
constexpr double kEarthKm = 6371.0;
constexpr double kFarthestKm = 20038.0;  // half the way round

std::vector<std::string_view> Split(std::string_view s, char by) {
  std::vector<std::string_view> out;
  while (true) {
    const std::size_t at = s.find(by);
    out.push_back(s.substr(0, at));
    if (at == std::string_view::npos) break;
    s.remove_prefix(at + 1);
  }
  return out;
}

// A decimal number as the filters write one: "42", "-71.05", "+3.5".
std::optional<double> Number(std::string_view s) {
  if (s.empty() || s.size() > 16) return std::nullopt;
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  int digits = 0, points = 0;
  for (std::size_t j = i; j < s.size(); ++j) {
    if (text::IsDigit(s[j])) {
      ++digits;
    } else if (s[j] == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || points > 1) return std::nullopt;
  const double v = std::strtod(std::string(s).c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

bool Latitude(std::string_view s, double& out) {
  const std::optional<double> v = Number(s);
  if (!v || *v < -90 || *v > 90) return false;
  out = *v;
  return true;
}
bool Longitude(std::string_view s, double& out) {
  const std::optional<double> v = Number(s);
  if (!v || *v < -180 || *v > 180) return false;
  out = *v;
  return true;
}
bool Kilometres(std::string_view s, double& out) {
  const std::optional<double> v = Number(s);
  if (!v || *v <= 0) return false;
  out = std::min(*v, kFarthestKm);
  return true;
}

// Stands in a pattern for a "*" that is a character of a name, no wildcard.
constexpr char kLiteralStar = '\x1f';

// The names of a list term, upper case; an object name may write "/" as "|"
// and "*" (as a character of the name) as "~".
bool Names(char kind, const std::vector<std::string_view>& parts, FilterTerm& t) {
  if (parts.empty() || parts.size() > kWordsMax) return false;
  for (std::string_view p : parts) {
    if (p.empty() || p.size() > kWordMax) return false;
    std::string w;
    for (char c : p) {
      if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) > '~') return false;
      if (kind == 'o' && c == '|') c = '/';
      if (kind == 'o' && c == '~') c = kLiteralStar;
      w += text::Upper(c);
    }
    t.words.push_back(std::move(w));
  }
  return true;
}

// One word of the filter text (its "-" taken off) into a term.
bool ParseTerm(std::string_view word, FilterTerm& t) {
  const std::size_t slash = word.find('/');
  if (slash != 1) return false;  // "os/" (strict objects) and the like are not read
  t.kind = word[0];
  const std::vector<std::string_view> parts = Split(word.substr(2), '/');
  switch (t.kind) {
    case 'r':
      return parts.size() == 3 && Latitude(parts[0], t.centre.lat) &&
             Longitude(parts[1], t.centre.lon) && Kilometres(parts[2], t.km);
    case 'a':
      return parts.size() == 4 && Latitude(parts[0], t.centre.lat) &&
             Longitude(parts[1], t.centre.lon) && Latitude(parts[2], t.corner.lat) &&
             Longitude(parts[3], t.corner.lon) && t.centre.lat >= t.corner.lat &&
             t.centre.lon <= t.corner.lon;
    case 'f':
      if (parts.size() != 2 || !CallText(parts[0])) return false;
      t.call = text::UpperText(parts[0]);
      return Kilometres(parts[1], t.km);
    case 'm':
      return parts.size() == 1 && Kilometres(parts[0], t.km);
    case 't':
      if (parts.size() != 1 && parts.size() != 3) return false;
      if (parts[0].empty()) return false;
      for (char c : parts[0]) {
        const std::size_t bit = kFilterTypeLetters.find(c);
        if (bit == std::string_view::npos) return false;
        t.types |= 1u << bit;
      }
      if (parts.size() == 1) return true;
      if (!CallText(parts[1])) return false;
      t.call = text::UpperText(parts[1]);
      return Kilometres(parts[2], t.km);
    case 's':
      // Primary symbols, alternate symbols, overlays: symbol codes compare exactly.
      if (parts.empty() || parts.size() > 3) return false;
      for (std::string_view p : parts) {
        if (p.size() > 95) return false;
        for (char c : p) {
          if (c <= ' ' || c > '~') return false;
        }
        t.words.emplace_back(p);
      }
      t.words.resize(3);
      return !t.words[0].empty() || !t.words[1].empty() || !t.words[2].empty();
    case 'q':
      // The q-construct letters compare exactly (qAr is not qAR); an "I"
      // (igates' positions) after them is taken and has nothing to add here.
      if (parts.size() > 2 || parts[0].empty() || parts[0].size() > 26) return false;
      if (parts.size() == 2 && parts[1] != "I") return false;
      for (char c : parts[0]) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
      }
      t.words.emplace_back(parts[0]);
      return true;
    case 'b':
    case 'd':
    case 'e':
    case 'g':
    case 'o':
    case 'p':
    case 'u':
      return Names(t.kind, parts, t);
    default:
      return false;
  }
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (text::Upper(a[i]) != text::Upper(b[i])) return false;
  }
  return true;
}

bool StartsLike(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The kind of a payload; name and addressee as it gives them.
void Classify(std::string_view p, FilterPacket& f) {
  if (p.empty()) return;
  switch (p[0]) {
    case '!':
    case '=':
    case '/':
    case '@':
    case '`':
    case '\'':
    case '\x1c':
    case '\x1d':
      f.types |= kTypePosition;
      break;
    case '$':
      f.types |= StartsLike(p, "$ULTW") ? kTypeWeather : kTypePosition;
      break;
    case ';':
      f.types |= kTypeObject;
      if (p.size() >= 11) f.name = text::UpperText(Trimmed(p.substr(1, 9)));
      break;
    case ')': {
      f.types |= kTypeItem;
      const std::size_t end = p.find_first_of("!_", 1);
      if (end != std::string_view::npos && end <= 10)
        f.name = text::UpperText(p.substr(1, end - 1));
      break;
    }
    case ':':
      f.types |= kTypeMessage;
      if (p.size() >= 11 && p[10] == ':') {
        f.addressee = text::UpperText(Trimmed(p.substr(1, 9)));
        const std::string_view body = p.substr(11);
        for (std::string_view head : {"PARM.", "UNIT.", "EQNS.", "BITS."}) {
          if (text::StartsWith(body, head)) f.types |= kTypeTelemetry;
        }
        for (std::string_view head : {"NWS", "SKY", "CWA", "BOM"}) {
          if (text::StartsWith(f.addressee, head)) f.types |= kTypeNws;
        }
      }
      break;
    case '?':
      f.types |= kTypeQuery;
      break;
    case '>':
      f.types |= kTypeStatus;
      break;
    case 'T':
      if (p.size() > 1 && p[1] == '#') f.types |= kTypeTelemetry;
      break;
    case '{':
      f.types |= kTypeUser;
      break;
    case '_':
    case '#':
    case '*':
      f.types |= kTypeWeather;
      break;
    default:
      break;
  }
}

// The position a range term measures: where the packet says it is, else
// where its sender was last known; a message also counts where its addressee is.
class Whereabouts {
 public:
  Whereabouts(const FilterPacket& pkt, const PositionBook& book) : pkt_(pkt), book_(book) {}

  bool Within(GeoPoint centre, double km) {
    if (pkt_.position) return DistanceKm(centre, *pkt_.position) <= km;
    Look();
    return (sender_ && DistanceKm(centre, *sender_) <= km) ||
           (addressee_ && DistanceKm(centre, *addressee_) <= km);
  }

  bool InBox(GeoPoint nw, GeoPoint se) {
    std::optional<GeoPoint> at = pkt_.position;
    if (!at) {
      Look();
      at = sender_;
    }
    return at && at->lat <= nw.lat && at->lat >= se.lat && at->lon >= nw.lon && at->lon <= se.lon;
  }

 private:
  // The station table is asked once a packet, and only when a term needs it.
  void Look() {
    if (looked_) return;
    looked_ = true;
    sender_ = book_.Of(pkt_.source);
    if ((pkt_.types & kTypeMessage) && !pkt_.addressee.empty())
      addressee_ = book_.Of(pkt_.addressee);
  }

  const FilterPacket& pkt_;
  const PositionBook& book_;
  bool looked_ = false;
  std::optional<GeoPoint> sender_, addressee_;
};

bool AnyWild(const std::vector<std::string>& words, std::string_view text) {
  for (const std::string& w : words) {
    if (WildMatch(w, text)) return true;
  }
  return false;
}

unsigned TypesOf(const FilterPacket& pkt) {
  unsigned types = pkt.types;
  // A position or object with the weather symbol is a weather report.
  if (pkt.symbolCode == '_' && (types & (kTypePosition | kTypeObject | kTypeItem)))
    types |= kTypeWeather;
  if ((types & kTypeWeather) && pkt.source.size() > 2 &&
      (StartsLike(pkt.source, "CW") || StartsLike(pkt.source, "DW") ||
       StartsLike(pkt.source, "EW")) &&
      text::IsDigit(pkt.source[2])) {
    types |= kTypeCwop;
  }
  return types;
}

bool SymbolMatches(const FilterTerm& t, const FilterPacket& pkt) {
  if (pkt.symbolCode == 0) return false;
  const std::string& primary = t.words[0];
  const std::string& alternate = t.words[1];
  const std::string& overlay = t.words[2];
  if (pkt.symbolTable == '/') return primary.find(pkt.symbolCode) != std::string::npos;
  if (!alternate.empty() && alternate.find(pkt.symbolCode) == std::string::npos) return false;
  if (alternate.empty() && overlay.empty()) return false;
  return overlay.empty() || overlay.find(pkt.symbolTable) != std::string::npos;
}

bool TermMatches(const FilterTerm& t, const FilterPacket& pkt, const PositionBook& book,
                 std::string_view clientCall, Whereabouts& where) {
  switch (t.kind) {
    case 'r':
      return where.Within(t.centre, t.km);
    case 'a':
      return where.InBox(t.centre, t.corner);
    case 'f': {
      const std::optional<GeoPoint> friendAt = book.Of(t.call);
      return friendAt && where.Within(*friendAt, t.km);
    }
    case 'm': {
      std::optional<GeoPoint> me = book.Of(clientCall);
      if (!me) me = book.Own();
      return me && where.Within(*me, t.km);
    }
    case 't': {
      if ((TypesOf(pkt) & t.types) == 0) return false;
      if (t.call.empty()) return true;
      const std::optional<GeoPoint> around = book.Of(t.call);
      return around && where.Within(*around, t.km);
    }
    case 's':
      return SymbolMatches(t, pkt);
    case 'q':
      return pkt.qConstruct.size() == 3 && t.words[0].find(pkt.qConstruct[2]) != std::string::npos;
    case 'p':
      for (const std::string& w : t.words) {
        if (StartsLike(pkt.source, w)) return true;
      }
      return false;
    case 'b':
      return AnyWild(t.words, pkt.source);
    case 'o':
      return (pkt.types & (kTypeObject | kTypeItem)) && !pkt.name.empty() &&
             AnyWild(t.words, pkt.name);
    case 'd':
      for (std::string_view d : pkt.digis) {
        if (AnyWild(t.words, d)) return true;
      }
      return false;
    case 'e':
      return !pkt.entry.empty() && AnyWild(t.words, pkt.entry);
    case 'u':
      return AnyWild(t.words, pkt.dest);
    case 'g':
      return (pkt.types & kTypeMessage) && !pkt.addressee.empty() &&
             AnyWild(t.words, pkt.addressee);
    default:
      return false;
  }
}

}  // namespace

double DistanceKm(GeoPoint a, GeoPoint b) {
  constexpr double kRad = 3.14159265358979323846 / 180.0;
  const double dLat = (b.lat - a.lat) * kRad;
  const double dLon = (b.lon - a.lon) * kRad;
  const double h =
      std::sin(dLat / 2) * std::sin(dLat / 2) +
      std::cos(a.lat * kRad) * std::cos(b.lat * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kEarthKm * std::asin(std::sqrt(std::min(1.0, std::max(0.0, h))));
}

bool WildMatch(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() &&
               text::Upper(pattern[p] == kLiteralStar ? '*' : pattern[p]) == text::Upper(text[t])) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

FilterParse ParseClientFilter(std::string_view text) {
  FilterParse out;
  if (text.size() > kFilterTextMax) {
    out.bad.push_back("(over " + std::to_string(kFilterTextMax) + " characters)");
    text = text.substr(0, kFilterTextMax);
  }
  for (std::string_view word : Split(text, ' ')) {
    if (word.empty() || word == "default") continue;
    FilterTerm t;
    std::string_view body = word;
    if (body[0] == '-') {
      t.exclude = true;
      body.remove_prefix(1);
    }
    if (out.filter.terms.size() >= kFilterTermsMax || !ParseTerm(body, t)) {
      out.bad.emplace_back(word);
      continue;
    }
    out.filter.terms.push_back(std::move(t));
    if (!out.filter.text.empty()) out.filter.text += ' ';
    out.filter.text += word;
  }
  return out;
}

FilterPacket FilterFacts(std::string_view line) {
  FilterPacket f;
  const HeardLine h = SplitHeard(line);
  if (h.header.empty()) return f;
  f.source = h.source;
  f.dest = h.dest;
  f.payload = h.payload;
  // The path: digipeaters up to the last one marked used, then the q construct and its entry.
  std::vector<std::string_view> before;
  std::string_view path = h.path;
  while (!path.empty()) {
    const std::size_t comma = path.find(',');
    const std::string_view e = path.substr(0, comma);
    path = comma == std::string_view::npos ? std::string_view() : path.substr(comma + 1);
    if (e.size() == 3 && e[0] == 'q' && e[1] == 'A') {
      f.qConstruct = e;
      f.entry = path.substr(0, path.find(','));
      break;
    }
    before.push_back(e);
  }
  std::size_t used = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!before[i].empty() && before[i].back() == '*') used = i + 1;
  }
  for (std::size_t i = 0; i < used; ++i) {
    std::string_view d = before[i];
    while (!d.empty() && d.back() == '*') d.remove_suffix(1);
    f.digis.push_back(d);
  }
  std::string_view payload = h.payload;
  if (!payload.empty() && payload[0] == '}') {
    const HeardLine inner = SplitHeard(payload.substr(1));
    if (!inner.header.empty()) payload = inner.payload;
  }
  Classify(payload, f);
  return f;
}

bool FilterPasses(const ClientFilter& f, const FilterPacket& pkt, const PositionBook& book,
                  std::string_view clientCall) {
  if (f.Empty()) return true;
  // A message to the client reaches it whatever its filter says.
  if ((pkt.types & kTypeMessage) && !pkt.addressee.empty() && SameText(pkt.addressee, clientCall))
    return true;
  Whereabouts where(pkt, book);
  bool anyInclude = false, included = false;
  for (const FilterTerm& t : f.terms) {
    if (t.exclude) continue;
    anyInclude = true;
    if (TermMatches(t, pkt, book, clientCall, where)) {
      included = true;
      break;
    }
  }
  if (anyInclude && !included) return false;
  for (const FilterTerm& t : f.terms) {
    if (t.exclude && TermMatches(t, pkt, book, clientCall, where)) return false;
  }
  return true;
}

}  // namespace kivo
