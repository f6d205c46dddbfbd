#include <cmath>
#include <string>

#include "core/lat_lon_format.h"
#include "core/station_table.h"
#include "core/text_value.h"
#include "gfx/screen.h"
#include "symbols/cursor.h"
#include "symbols/station_drawing.h"

namespace kivo {

bool TrackLeftView(SymbolParts& st, int row) {
  if (row < 0 || row >= st.tables.StationRows()) return false;
  // The report being stored is the one to follow, when it is this row's.
  const Record80& stored = st.tables.stationRecord[static_cast<std::size_t>(row)];
  const Record80 incoming(st.handover.newPositText);
  const Record80& r = incoming.Get(1, 9) == stored.Get(1, 9) ? incoming : stored;
  const RecordPosition pos = ReadRecordPosition(r.view());
  return AutoTrack(st, static_cast<float>(pos.lat), static_cast<float>(pos.lon));
}

bool AutoTrack(SymbolParts& st, float lat, float lon) {
  Settings& s = st.settings;
  const float cosLat = st.view.cosCenterLat != 0 ? st.view.cosCenterLat : 1;
  const float dLon = s.centerLon - lon;
  const float dLat = s.centerLat - lat;
  const float wLon = s.mapRange / (cosLat * 75);
  const float wLat = 0.7f * s.mapRange / 75;
  bool moved = false;
  float oLon = 0, oLat = 0;
  if (std::fabs(dLon) > wLon) {
    moved = true;
    oLon = std::copysign(wLon, dLon);
  }
  if (std::fabs(dLat) > wLat) {
    moved = true;
    oLat = std::copysign(wLat, dLat);
  }
  if (moved) {
    s.centerLon = lon - oLon;
    s.centerLat = lat - oLat;
  }
  return moved;
}

RangeBearingResult RangeBearing(SymbolParts& st, Platform& p, bool rings) {
  const Settings& s = st.settings;
  gfx::Screen& scr = p.screen;
  const int cx = 320, cy = gfx::ToPixel(st.screen.screenYCenter);
  if (rings) {
    for (int k = 1; k <= 4; ++k) {
      scr.Circle(cx, cy, gfx::ToPixel(k * st.view.mapScaleK * s.mapRange / 204), k == 4 ? 7 : 8);
    }
  }
  constexpr double kDeg = 57.29583;
  const double lat1 = s.centerLat / kDeg, lon1 = s.centerLon / kDeg;
  const double lat2 = st.view.cursorLat / kDeg, lon2 = st.view.cursorLon / kDeg;
  double x =
      std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(lon2 - lon1);
  x = std::clamp(x, -1.0, 1.0);
  // Rounding leaves a trace of an arc between coincident points, and its
  // direction is noise: closer than a few metres is no distance, bearing 0.
  const double root = std::sqrt(1 - x * x);
  const bool apart = root > 1e-6;
  double miles = 0, bearing = 0;
  if (apart || s.centerLon == st.view.cursorLon) {
    if (s.centerLon == st.view.cursorLon) {
      miles = std::fabs(s.centerLat - st.view.cursorLat) * 60;
    } else {
      miles = 60 * (90 - std::atan(x / root) * kDeg);
    }
    if (apart && std::cos(lat1) != 0) {
      const double y =
          std::clamp((std::sin(lat2) - std::sin(lat1) * x) / (std::cos(lat1) * root), -1.0, 1.0);
      bearing = 90 - std::atan(y / std::sqrt(1 - y * y)) * kDeg;
      if (std::sin(lon2 - lon1) > 0) bearing = 360 - bearing;
    }
  }
  miles *= 1.1508;
  if (s.metricUnits != 0) miles *= 1.609;
  RangeBearingResult out{static_cast<float>(bearing), static_cast<float>(miles)};

  const float rh = st.screen.rowHeight;
  const std::string dist = NumberText(out.distance).substr(0, 5);
  scr.PrintAt(4, 2, PadNumber(bearing, 3) + std::string(1, static_cast<char>(248)) + dist + "  ",
              s.foreColour);
  scr.Box(0, gfx::ToPixel(3 * rh), 83, gfx::ToPixel(4 * rh), 9);
  scr.Line(cx, cy, gfx::ToPixel(st.symbols.cursorX), gfx::ToPixel(st.symbols.cursorY), 7, 0x00FF);
  const ScreenPoint to = ProjectPoint(st, out.bearing, s.mapRange / 4, s.centerLon, s.centerLat);
  scr.Line(cx, cy, gfx::ToPixel(to.x), gfx::ToPixel(to.y), 14);
  return out;
}

}  // namespace kivo
