#pragma once

#include <string>
#include <vector>

namespace kivo {

enum class MapEncoding { kPlain, kCompressed, kLineFormat };

// One polyline in map units: X east of the origin (never 0), Y south of it.
struct MapPolyline {
  int type = 0;  // the EGA colour it is drawn in
  std::vector<std::pair<int, int>> points;
};

struct MapLabelData {
  std::string text;  // at most 12 characters, no comma
  float lat = 0;
  float lon = 0;  // west positive
  float range = 0;
};

struct MapData {
  float originLat = 0;
  float originLon = 0;  // west positive
  float scale = 0;      // units per degree
  std::string title;    // comment on the first header line
  std::vector<MapPolyline> lines;
  std::vector<MapLabelData> labels;
};

// The largest X and Y a compressed point can carry.
inline constexpr int kMaxCompressedX = 16 * 228 + 15;
inline constexpr int kMaxCompressedY = 8 * 228 + 7;

// Three characters for a compressed point; empty when it cannot be encoded.
std::string EncodePoint(int x, int y);

// The map file's bytes (CR LF lines) in an encoding. False, with the reason,
// when a point or label cannot be written (X of 0, out of range, comma in a label).
bool WriteMapFile(const MapData& map, MapEncoding encoding, std::string& bytes, std::string& error);

// Records a map file needs: one header per polyline, its points, the end marker.
int MapRecordCount(const MapData& map);

}  // namespace kivo
