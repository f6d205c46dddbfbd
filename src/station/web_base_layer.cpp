#include "station/web_base_layer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "gfx/screen.h"
#include "maps/imported_maps.h"
#include "maps/map_file.h"
#include "maps/map_index.h"
#include "station/web_snapshot.h"
#include "text/text.h"

namespace kivo {
namespace {

constexpr double kDegreesPerRadian = 57.29578;
constexpr double kYardsPerDegree = 120000;  // the datum correction's unit

bool ReadNumber(std::string_view text, double& v) {
  if (text.empty() || text.size() > 24) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(v);
}

std::string Coordinate(double lonEast, double lat) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "[%.5f,%.5f]", lonEast, lat);
  return buf;
}

std::string Colour(uint32_t rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
  return buf;
}

// How far a view or a map reaches, as the map index measures it: nautical
// miles of latitude from the centre, longitude counted at the view's latitude.
struct Reach {
  double lat = 0;     // centre
  double lonW = 0;    // centre, west positive
  double cosLat = 1;  // of the view's centre
  double range = 0;
};

Reach ViewReach(const ViewBox& b) {
  Reach r;
  r.lat = (b.south + b.north) / 2;
  r.lonW = -(b.west + b.east) / 2;
  r.cosLat = std::max(0.01, std::cos(r.lat / kDegreesPerRadian));
  r.range = std::max((b.north - b.south) / 2 * 60, (b.east - b.west) / 2 * 45 * r.cosLat);
  return r;
}

// As the map index chooses: the map reaches beyond the whole view.
bool Covers(const MapIndexEntry& e, const Reach& view) {
  return std::fabs(e.lon - view.lonW) * 45 * view.cosLat + view.range < e.range &&
         std::fabs(e.lat - view.lat) * 60 + view.range < e.range;
}

bool Overlaps(const MapIndexEntry& e, const Reach& view) {
  return std::fabs(e.lat - view.lat) * 60 < e.range + view.range &&
         std::fabs(e.lon - view.lonW) * 45 * view.cosLat < e.range + view.range;
}

// A label's own symbol ("$" + code + colour, or "#" + table + code + colour
// in front of the text), as the window draws it beside the label.
struct LabelParts {
  std::string text;
  std::string symbol;
  int colour = -1;
};

LabelParts SplitLabel(std::string_view text) {
  LabelParts out;
  std::size_t k = 0;
  std::string t(text);
  if (!t.empty() && t[0] == '$') {
    t[0] = '/';
    k = 3;
  } else if (!t.empty() && t[0] == '#') {
    k = 4;
  }
  if (k > 0 && t.size() >= k) {
    out.symbol = t.substr(k - 3, 2);
    const char c = t[k - 1];
    out.colour = (c >= '0' && c <= '9') ? c - '0' : (static_cast<unsigned char>(c) - 55) & 15;
    t = t.substr(k);
  }
  out.text = std::string(text::TrimRight(t));
  return out;
}

}  // namespace

bool ReadViewBox(std::string_view text, ViewBox& box) {
  double v[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = i < 3 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return false;
    if (!ReadNumber(text.substr(0, comma), v[i])) return false;
    text.remove_prefix(std::min(text.size(), comma + 1));
  }
  ViewBox b{v[0], v[1], v[2], v[3]};
  if (b.west < -180 || b.east > 180 || b.south < -90 || b.north > 90) return false;
  if (!(b.west < b.east) || !(b.south < b.north)) return false;
  box = b;
  return true;
}

BaseLayer::BaseLayer(Files& files) : files_(files) {
  gfx::Screen colours;
  colours.SetMode(9);
  for (int c = 0; c < 16; ++c) rgb_[static_cast<std::size_t>(c)] = colours.Rgb(c);
}

BaseLayer::~BaseLayer() = default;

const MapSlot* BaseLayer::Slot(const std::string& fileName) {
  ++uses_;
  for (Kept& k : kept_) {
    if (k.fileName == fileName) {
      k.used = uses_;
      return k.slot.get();
    }
  }
  std::string bytes;
  if (files_.ReadBytes(fileName, bytes) != 0) return nullptr;
  auto slot = std::make_unique<MapSlot>();
  // Y as the file has it: the web map's degrees, not the screen's rows.
  if (!ParseMapFile(bytes, 1, *slot).ok) return nullptr;
  if (kept_.size() >= kMapsKept) {
    const auto oldest = std::min_element(
        kept_.begin(), kept_.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
    kept_.erase(oldest);
  }
  kept_.push_back(Kept{fileName, std::move(slot), uses_});
  return kept_.back().slot.get();
}

ConsoleQueue::Reply BaseLayer::Answer(const State& st, std::string_view question) {
  ViewBox box;
  if (!text::StartsWith(question, "bbox=") || !ReadViewBox(question.substr(5), box))
    return ConsoleQueue::Reply{400, "text/plain", "bbox: west,south,east,north in degrees"};
  const Reach view = ViewReach(box);
  const MapState& m = st.map;

  // The map the window would draw for this view (the last one whose reach
  // holds the whole view) and over it the imported street maps that reach
  // into the view; where no map holds the whole view, the maps near its
  // scale that reach into it, side by side. Larger maps would only repeat
  // the lines coarser, far smaller ones would be specks.
  const int count = std::clamp(m.mapIndexCount, 0, kMapIndexSize - 1);
  int previous = 0;
  const int chosen =
      ChooseMap(m.mapIndex, count, static_cast<float>(view.lat), static_cast<float>(view.lonW),
                static_cast<float>(view.range), static_cast<float>(view.cosLat), previous);
  auto usable = [&](int i) {
    const MapIndexEntry& e = m.mapIndex[static_cast<std::size_t>(i)];
    return e.range > 0 && e.range * 32 >= view.range && !e.name.Blank() && Overlaps(e, view);
  };
  const MapIndexEntry& chosenEntry = m.mapIndex[static_cast<std::size_t>(chosen)];
  const bool covered = usable(chosen) && Covers(chosenEntry, view);
  const float chosenRange = covered ? chosenEntry.range : 1e9f;
  struct Pick {
    int entry;
    double fit;
  };
  std::vector<Pick> picks;
  for (int i = 1; i <= count; ++i) {
    const MapIndexEntry& e = m.mapIndex[static_cast<std::size_t>(i)];
    if (!usable(i)) continue;
    const bool imported = IsImportedMap(e.name.Trimmed());
    const bool closer = e.range < chosenRange && (imported ? e.range * 8 >= view.range
                                                           : !covered && e.range * 2 >= view.range);
    if (i != chosen && !closer) continue;
    // The window's own choice first, then those nearest the view's scale.
    const double fit =
        i == chosen ? -1 : std::fabs(std::log2(e.range / std::max(view.range, 1e-6)));
    picks.push_back(Pick{i, fit});
  }
  std::stable_sort(picks.begin(), picks.end(),
                   [](const Pick& a, const Pick& b) { return a.fit < b.fit; });
  if (picks.size() > kMaxMaps) picks.resize(kMaxMaps);
  // The larger maps first, so the closer ones draw over them.
  std::stable_sort(picks.begin(), picks.end(), [&m](const Pick& a, const Pick& b) {
    return m.mapIndex[static_cast<std::size_t>(a.entry)].range >
           m.mapIndex[static_cast<std::size_t>(b.entry)].range;
  });

  // Polylines reaching into the view with a margin, so a pan shows no seam.
  const double marginLat = (box.north - box.south) / 4, marginLon = (box.east - box.west) / 4;
  auto near = [&](double lonE, double lat) {
    return lat >= box.south - marginLat && lat <= box.north + marginLat &&
           lonE >= box.west - marginLon && lonE <= box.east + marginLon;
  };
  const double offLat = st.settings.mapOffsetNorth / kYardsPerDegree;
  const double offLonW = st.settings.mapOffsetWest / kYardsPerDegree;

  std::string features, maps;
  auto add = [&features](const std::string& f) {
    features += features.empty() ? "\n" : ",\n";
    features += f;
  };
  for (const Pick& pick : picks) {
    const std::string name(m.mapIndex[static_cast<std::size_t>(pick.entry)].name.Trimmed());
    const MapSlot* slot = Slot(MapFileName(name));
    if (!slot || !(slot->scale > 0)) continue;
    maps += (maps.empty() ? "" : ",") + JsonString(name);
    const std::string about =
        "\"map\":" + JsonString(name) + ",\"imported\":" + (IsImportedMap(name) ? "true" : "false");
    const double lat0 = slot->originLat + offLat, lonW0 = slot->originLon + offLonW;
    const int points = std::clamp(slot->pointCount, 0, kMapPoints);
    int i = 1;
    while (i <= points) {
      const MapPoint header = slot->points[static_cast<std::size_t>(i++)];
      if (header.x != 0) continue;  // a point with no header before it: nothing says its colour
      std::string line;
      int inLine = 0;
      bool seen = false;
      for (; i <= points && slot->points[static_cast<std::size_t>(i)].x != 0; ++i) {
        const MapPoint p = slot->points[static_cast<std::size_t>(i)];
        const double lonE = -(lonW0 - p.x / slot->scale), lat = lat0 - p.y / slot->scale;
        seen = seen || near(lonE, lat);
        line += (inLine++ == 0 ? "" : ",") + Coordinate(lonE, lat);
      }
      if (inLine < 2 || !seen) continue;
      const int type = header.y;
      const uint32_t rgb = rgb_[static_cast<std::size_t>(((type % 16) + 16) % 16)];
      add("{\"type\":\"Feature\",\"geometry\":{\"type\":\"LineString\",\"coordinates\":[" + line +
          "]},\"properties\":{" + about + ",\"kind\":\"line\",\"type\":" + std::to_string(type) +
          ",\"colour\":\"" + Colour(rgb) + "\",\"dashed\":" + (type == 8 ? "true" : "false") +
          "}}");
    }
    const int labels = std::clamp(slot->labelCount, 0, kMapLabels);
    for (int l = 1; l <= labels; ++l) {
      const MapLabel& label = slot->labels[static_cast<std::size_t>(l)];
      const double lonE = -(label.lon + offLonW), lat = label.lat + offLat;
      // As the window shows a label: once the view is as close as its range.
      if (!near(lonE, lat) || view.range > label.range) continue;
      const LabelParts parts = SplitLabel(label.text.view());
      if (parts.text.empty() && parts.symbol.empty()) continue;
      std::string props = about + ",\"kind\":\"label\",\"text\":" + JsonString(parts.text);
      if (!parts.symbol.empty())
        props += ",\"symbol\":" + JsonString(parts.symbol) + ",\"colour\":\"" +
                 Colour(rgb_[static_cast<std::size_t>(parts.colour & 15)]) + "\"";
      add("{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":" +
          Coordinate(lonE, lat) + "},\"properties\":{" + props + "}}");
    }
  }
  return ConsoleQueue::Reply{
      200, "application/geo+json",
      "{\"type\":\"FeatureCollection\",\"maps\":[" + maps + "],\"features\":[" + features + "]}\n"};
}

}  // namespace kivo
