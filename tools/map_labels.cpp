#include "map_labels.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/projection.h"

namespace kivo::mapconv {

namespace {

constexpr double kPi = 3.14159265358979;

// The station's screen: pixels per degree of latitude are this over the
// range; a degree of longitude is wider by the aspect times the cosine of the
// view's centre latitude. The centre row is 175 pixels from the top.
constexpr double kPixelsPerDegree = 10000;
constexpr double kAspectX = kivo::kAspect;
constexpr double kHalfHeightPx = 175;
constexpr double kCellWidthPx = 8;
constexpr double kCellHeightPx = 14;
// The station works in single precision and snaps text to cells.
constexpr double kSlackPx = 1;

struct Abbreviation {
  const char* word;
  const char* shortForm;
};

// Words that lead a name, shortened wherever they stand, the most familiar first.
const Abbreviation kLeading[] = {
    {"North", "N"},  {"South", "S"},    {"East", "E"},    {"West", "W"},
    {"Saint", "St"}, {"Sainte", "Ste"}, {"Fort", "Ft"},   {"Mount", "Mt"},
    {"Port", "Pt"},  {"Point", "Pt"},   {"Ciudad", "Cd"},
};

// Endings, in the postal service's forms; shortened from the last word on,
// and only as far as makes the name fit.
const Abbreviation kEndings[] = {
    {"Heights", "Hts"}, {"Springs", "Spgs"}, {"Beach", "Bch"},    {"Center", "Ctr"},
    {"Village", "Vlg"}, {"Township", "Twp"}, {"Junction", "Jct"}, {"Creek", "Crk"},
    {"Falls", "Fls"},   {"Gardens", "Gdns"}, {"Grove", "Grv"},    {"Hills", "Hls"},
    {"Island", "Is"},   {"Lake", "Lk"},      {"Park", "Pk"},      {"Valley", "Vly"},
    {"Station", "Sta"},
};

// Words before a name that it reads well without.
const char* const kPrefixes[] = {"Borough of ", "City of ", "Town of ",
                                 "Village of ", "Greater ", "Heroica "};

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '-' || s.back() == '.')) s.pop_back();
  return s;
}

// A name cut into words, each with the blank or hyphen after it.
std::vector<std::pair<std::string, std::string>> Words(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t at = 0;
  for (;;) {
    std::size_t end = text.find_first_of(" -", at);
    if (end == std::string::npos) {
      out.push_back({text.substr(at), ""});
      return out;
    }
    out.push_back({text.substr(at, end - at), text.substr(end, 1)});
    at = end + 1;
  }
}

std::string Joined(const std::vector<std::pair<std::string, std::string>>& words) {
  std::string out;
  for (const auto& [word, after] : words) out += word + after;
  return out;
}

// The shortest form of a long name that reads well; `free` tells a text no
// rival town of the map goes by.
template <typename Free>
std::string ShortForm(const std::string& text, const std::string& name, Free free) {
  if (text.size() <= kLabelChars) return text;
  std::vector<std::string> dropped;
  if (std::size_t comma = name.find(','); comma != std::string::npos) {
    dropped.push_back(LabelText(name.substr(0, comma)));  // "Washington, D.C."
  }
  constexpr std::string_view kCity = " City";
  if (text.size() > kCity.size() && text.ends_with(kCity)) {
    dropped.push_back(text.substr(0, text.size() - kCity.size()));  // "New York City"
  }
  std::string plain = text;  // "City of Milford (balance)"
  if (std::size_t open = plain.find(" ("); open != std::string::npos) {
    plain.erase(open);
    dropped.push_back(plain);
  }
  for (std::string_view prefix : kPrefixes) {
    if (plain.starts_with(prefix)) dropped.push_back(plain.substr(prefix.size()));
  }
  for (const std::string& d : dropped) {
    if (!d.empty() && d.size() <= kLabelChars && free(d)) return d;
  }
  auto fits = [&](const std::string& s) { return s.size() <= kLabelChars && free(s); };
  std::vector<std::pair<std::string, std::string>> words = Words(text);
  for (const Abbreviation& a : kLeading) {
    for (auto& w : words) {
      if (w.first == a.word) w.first = a.shortForm;
    }
    if (std::string s = Joined(words); fits(s)) return s;
  }
  std::string cut = Trimmed(Joined(words).substr(0, kLabelChars));
  for (std::size_t i = words.size(); i-- > 0;) {
    for (const Abbreviation& a : kEndings) {
      if (words[i].first == a.word) words[i].first = a.shortForm;
    }
    if (std::string s = Joined(words); fits(s)) return s;
  }
  return free(cut) ? cut : Trimmed(text.substr(0, kLabelChars));
}

struct Candidate {
  std::string text;
  double lat, lonW;            // as the map file holds them
  double widest;               // the importance range
  double coverage;             // miles from the map's centre, in the index's own measure
  std::vector<double> cosine;  // per level: the least cosine of a view showing it
};

// The least cosine of the centre latitude of a view at `range` that selects
// the map and shows a point at `lat`: the narrowest the point's surroundings
// are drawn.
double LeastCosine(const MapCoverage& map, double lat, double range) {
  double slack = std::max(0.0, (map.range - range) / 60);
  double reach = range * kHalfHeightPx / kPixelsPerDegree;
  double lo = std::max(map.lat - slack, lat - reach);
  double hi = std::min(map.lat + slack, lat + reach);
  if (lo > hi) lo = hi = lat;
  // A world map would otherwise be judged as seen from 85 degrees north.
  double pole = std::max({kMostPolewardView, std::fabs(map.lat), std::fabs(lat)});
  lo = std::clamp(lo, -pole, pole);
  hi = std::clamp(hi, -pole, pole);
  return std::min(std::cos(lo * kPi / 180), std::cos(hi * kPi / 180));
}

// True when the two labels print apart at this range in every view: on
// different text rows, or with a blank cell between them. Snapping both to
// cells can bring them one cell nearer, hence the extra cell asked for.
bool Clear(const Candidate& a, const Candidate& b, std::size_t level, double range) {
  double k = kPixelsPerDegree / range;
  if (std::fabs(a.lat - b.lat) * k >= kCellHeightPx + kSlackPx) return true;
  double cosine = std::min(a.cosine[level], b.cosine[level]);
  double dx = (a.lonW - b.lonW) * k * kAspectX * cosine;  // b lies right of a when positive
  // A label ends just left of its point, so the right one reaches back over the other.
  const Candidate& right = dx >= 0 ? b : a;
  double need = kCellWidthPx * (static_cast<double>(right.text.size()) + 1) + kSlackPx;
  return std::fabs(dx) >= need;
}

// As the map file holds it: four decimals, read back in single precision.
double Stored(double degrees) {
  return static_cast<float>(std::round(degrees * 1e4) / 1e4);
}

}  // namespace

std::string LabelText(std::string_view name) {
  std::string out;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (c == ',' || u < 32 || u > 126) continue;
    out += c;
  }
  std::size_t lead = out.find_first_not_of("$# ");
  out.erase(0, lead == std::string::npos ? out.size() : lead);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<std::string> LabelTexts(const std::vector<Town>& towns) {
  // Each text with the population of the largest town called or labelled so.
  std::map<std::string, long> largest;
  auto note = [&](const std::string& text, long population) {
    long& p = largest[text];
    p = std::max(p, population);
  };
  std::vector<std::string> full;
  for (const Town& t : towns) {
    full.push_back(LabelText(t.name));
    note(full.back(), t.population);
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < towns.size(); ++i) {
    // A namesake a tenth the size or less is not mistaken for the town.
    auto free = [&](const std::string& s) {
      auto it = largest.find(s);
      return it == largest.end() || it->second * 10 < towns[i].population;
    };
    out.push_back(ShortForm(full[i], towns[i].name, free));
    note(out.back(), towns[i].population);
  }
  return out;
}

double ImportanceRange(long population, bool capital) {
  if (capital) return 16384;
  const struct {
    long population;
    double range;
  } kSteps[] = {{5000000, 8192}, {2000000, 4096}, {1000000, 2048}, {500000, 1024},
                {200000, 512},   {100000, 256},   {50000, 128},    {25000, 64}};
  for (const auto& s : kSteps) {
    if (population >= s.population) return s.range;
  }
  return 32;
}

double WidestRange(double indexRange) {
  double r = 8192;  // the station draws no wider
  while (r >= indexRange && r > kClosestRange) r /= 2;
  return r;
}

std::vector<MapLabelData> PlaceLabels(const MapCoverage& map, std::vector<Town> towns) {
  std::stable_sort(towns.begin(), towns.end(), [](const Town& a, const Town& b) {
    if (a.capital != b.capital) return a.capital;
    return a.population > b.population;
  });
  std::vector<double> levels;
  for (double r = WidestRange(map.range); r >= kClosestRange; r /= 2) levels.push_back(r);

  std::vector<std::string> texts = LabelTexts(towns);
  std::vector<Candidate> all;
  for (std::size_t i = 0; i < towns.size(); ++i) {
    if (texts[i].empty()) continue;
    Candidate c{texts[i],
                Stored(towns[i].lat),
                Stored(towns[i].lonW),
                ImportanceRange(towns[i].population, towns[i].capital),
                0,
                {}};
    c.coverage = std::fabs(c.lat - map.lat) * 60 +
                 std::fabs(c.lonW - map.lonW) * 45 * std::cos(c.lat * kPi / 180);
    for (double r : levels) c.cosine.push_back(LeastCosine(map, c.lat, r));
    all.push_back(std::move(c));
  }

  std::vector<const Candidate*> shown;
  std::vector<MapLabelData> out;
  std::vector<bool> placed(all.size(), false);
  for (std::size_t level = 0; level < levels.size(); ++level) {
    double range = levels[level];
    // A view that selects the map lies inside its coverage and shows about
    // this range around its centre on either axis.
    double reach = map.range + 1.1 * range;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (out.size() >= kMaxLabels) return out;
      const Candidate& c = all[i];
      if (placed[i] || c.widest < range || c.coverage >= reach) continue;
      bool clear = std::all_of(shown.begin(), shown.end(),
                               [&](const Candidate* s) { return Clear(*s, c, level, range); });
      if (!clear) continue;
      placed[i] = true;
      shown.push_back(&c);
      out.push_back({c.text, static_cast<float>(c.lat), static_cast<float>(c.lonW),
                     static_cast<float>(range)});
    }
  }
  return out;
}

}  // namespace kivo::mapconv
