/*
 * Builds the text of a map file in one of three encodings: header lines, polylines, an end marker
 * and then the labels. WriteMapFile checks each polyline with CheckPoint before appending it, uses
 * EncodePoint for the two packed encodings and leaves the labels to AppendLabels. Everything
 * collects in a local string, so the caller's bytes change only when the whole map could be
 * written.
 */
#include "maps/map_writer.h"

#include <cmath>
#include <cstdio>

namespace kivo {
namespace {

std::string Num(double v, const char* format = "%.6g") {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

bool CheckPoint(int x, int y, bool compressed, std::string& error) {
  if (x == 0) {
    error = "a point has X = 0, which marks a header";
    return false;
  }
  if (compressed) {
    if (x < 0 || x > kMaxCompressedX || y < 0 || y > kMaxCompressedY) {
      error =
          "point " + std::to_string(x) + "," + std::to_string(y) + " does not fit three characters";
      return false;
    }
  } else if (x < -32768 || x > 32767 || y < -32768 || y > 32767) {
    error = "point " + std::to_string(x) + "," + std::to_string(y) + " does not fit 16 bits";
    return false;
  }
  return true;
}

bool AppendLabels(const MapData& map, std::string& out, std::string& error) {
  for (const MapLabelData& l : map.labels) {
    // The text is the first of four comma-separated fields on one line, so a comma or line end
    // inside it would shift or split the fields behind it.
    if (l.text.find_first_of(",\r\n") != std::string::npos || l.text.size() > 12) {
      error = "label \"" + l.text + "\" has a comma, a line end or more than 12 characters";
      return false;
    }
    if (!std::isfinite(l.lat) || !std::isfinite(l.lon) || !std::isfinite(l.range)) {
      error = "label \"" + l.text + "\" has no position";
      return false;
    }
    out +=
        l.text + "," + Num(l.lat, "%.4f") + "," + Num(l.lon, "%.4f") + "," + Num(l.range) + "\r\n";
  }
  return true;
}

}  // namespace

std::string EncodePoint(int x, int y) {
  // X of 0 is refused along with the out-of-range values because it marks a header record.
  if (x <= 0 || x > kMaxCompressedX || y < 0 || y > kMaxCompressedY) return {};
  std::string s(3, ' ');
  // For 100,50 the characters are 27+6, 27+6 and 27+4*8+2, that is 33, 33 and 61. No character
  // falls below 27, so a point can never contain a CR or LF, and the largest X and Y give exactly
  // 255.
  s[0] = static_cast<char>(27 + x / 16);
  s[1] = static_cast<char>(27 + y / 8);
  s[2] = static_cast<char>(27 + (x % 16) * 8 + y % 8);
  return s;
}

int MapRecordCount(const MapData& map) {
  int n = 1;  // the end marker
  // Two polylines of 5 and 3 points need 1 + 6 + 4 = 11 records.
  for (const MapPolyline& pl : map.lines) n += 1 + static_cast<int>(pl.points.size());
  return n;
}

bool WriteMapFile(const MapData& map, MapEncoding encoding, std::string& bytes,
                  std::string& error) {
  // Written as a negation so that a NaN scale is refused too.
  if (!(map.scale > 0)) {
    error = "the scale must be above 0";
    return false;
  }
  std::string out;
  out += Num(map.originLat, "%.6f") + " origin latitude, north positive" +
         (map.title.empty() ? "" : " - " + map.title) + "\r\n";
  out += Num(map.originLon, "%.6f") + " origin longitude, west positive\r\n";
  out += Num(map.scale, "%.6f") + " map units per degree\r\n";
  for (int i = 0; i < 4; ++i) out += "0 unused\r\n";
  const bool compressed = encoding != MapEncoding::kPlain;
  switch (encoding) {
    case MapEncoding::kPlain:
      out += "Plain\r\n";
      break;
    case MapEncoding::kCompressed:
      out += "Compressed\r\n";
      break;
    case MapEncoding::kLineFormat:
      out += "LineFormat\r\n";
      break;
  }
  for (const MapPolyline& pl : map.lines) {
    if (pl.type < 0 || pl.type > 15) {
      error = "type code " + std::to_string(pl.type) + " is not a colour";
      return false;
    }
    for (auto [x, y] : pl.points) {
      if (!CheckPoint(x, y, compressed, error)) return false;
    }
    switch (encoding) {
      case MapEncoding::kPlain:
        out += "0,0\r\n" + std::to_string(pl.type) + "\r\n";
        for (auto [x, y] : pl.points) out += std::to_string(x) + "," + std::to_string(y) + "\r\n";
        break;
      case MapEncoding::kCompressed:
        out += " 0,0\r\n" + std::to_string(pl.type) + "\r\n";
        for (auto [x, y] : pl.points) out += EncodePoint(x, y) + "\r\n";
        break;
      case MapEncoding::kLineFormat:
        out += std::to_string(pl.type) + " ";
        for (auto [x, y] : pl.points) out += EncodePoint(x, y);
        out += "\r\n";
        break;
    }
  }
  switch (encoding) {
    case MapEncoding::kPlain:
      out += "0,-1\r\n0 end of lines, labels follow\r\n";
      break;
    case MapEncoding::kCompressed:
      out += " 0,-1\r\n0 end of lines, labels follow\r\n";
      break;
    case MapEncoding::kLineFormat:
      // Type codes are limited to 0 to 15 above, so -1 cannot be taken for another polyline.
      out += "-1\r\n";
      break;
  }
  if (!AppendLabels(map, out, error)) return false;
  bytes = std::move(out);
  return true;
}

}  // namespace kivo
