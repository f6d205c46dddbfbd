/*
 * Converts between Maidenhead locators and positions and draws the locator boundaries on the map.
 * parseGdSq turns a received locator into position text through FormatLatLon, while GridLocator
 * goes from degrees to six characters. GridPlot draws from the view it is handed and labels the
 * cursor with GridLocator. Longitude counts west as positive throughout, so the code subtracts
 * where a locator counts eastward.
 */
#include "core/grid.h"

#include <cmath>

#include "core/lat_lon_format.h"
#include "gfx/screen.h"
#include "text/text.h"

namespace kivo {

using text::At;
using text::Code;
using text::From;
using text::IsDigit;
using text::Mid;

// e.g. N0CALL>APRS:[FN20XR]Portable   or the destination of N0CALL>FN20XR:...
GridSquare parseGdSq(std::string_view line, int start, std::string_view key) {
  GridSquare out;
  // Received characters overwrite this template, so a line that ends early keeps its defaults:
  // [FN20 with nothing after it reads as FN20LL. The character at start + 1 is the one before the
  // locator, a bracket or the > of an address.
  std::string l = "[JJ55LL]";
  std::string_view src = Mid(line, start + 1, 8);
  for (std::size_t i = 0; i < src.size(); ++i) l[i] = text::Upper(src[i]);
  auto k = [&](int i) { return static_cast<double>(Code(At(key, i) ? At(key, i) : ' ')); };

  // The constants absorb the letter codes: F is 70, giving 1480 - 1400 = 80 west, and N is 78,
  // giving 780 - 740 = 40 north, the south-west corner of field FN.
  double lon = 1480 - 20.0 * Code(l[1]);
  double lat = 10.0 * Code(l[2]) - 740;
  bool square = IsDigit(l[3]) && IsDigit(l[4]);
  if (square) {
    lon -= 2.0 * (l[3] - '0');
    lat += l[4] - '0';
  }
  const bool six = l[5] != ']';
  if (six) {
    lon = lon - (5.0 * Code(l[5]) - 325) / 60 - 0.02;
    lat = lat + (Code(l[6]) - 65) * 2.5 / 60 + 0.01;
    // With key N0CA, FN20XR moves from 74.063 west, 40.718 north to 74.045, 40.725. Key characters
    // that are digits or capitals keep the point inside the 5 by 2.5 minute subsquare.
    lon -= (k(4) + k(3) - 110) / 1200;
    lat += (k(1) + k(2) - 110) / 2400;
    const int f = text::InStr(line, "^");
    if (f + 2 != text::Len(line)) {
      out.comment = "G" + std::string(From(line, start + 9));
    } else {
      // "^" and two characters: power and antenna of a meteor-scatter station.
      int i = Code(At(line, f + 1)) - 48;
      // Letters carry on from the digits: A arrives as 17 and becomes 10, Z becomes 35.
      if (i > 16) i -= 7;
      const int kk = Code(At(line, f + 2)) - 48;
      const int n = (i > 0 && i < 37) ? 10 * i : 0;
      const int m = (kk > 0 && kk < 10) ? 100 * kk * kk : 0;
      out.comment = "G" + PadNumber(n, 3) + "/" + PadNumber(m, 3) + " watts Meteor Scatter!";
    }
    out.precision = 8;
  } else {
    lon = lon - 0.5 - (k(4) + k(3) - 96) / 32;
    lat += (k(1) + k(2) - 110) / 96;
    out.comment = "q" + std::string(From(line, start + 7));
    out.precision = 128;
  }
  out.valid = square && std::fabs(lat) < 90 && std::fabs(lon) < 180;
  if (!out.valid) {
    out.comment = "c";
    out.precision = 0;
    return out;
  }
  out.position = FormatLatLon(lat, lon);
  out.morse = std::string(Mid(line, start + 2, 4));
  // Blanks replace digits one for one, so the text keeps its 18 characters: 4043.50N/07402.70W
  // becomes 4043.5 N/07402.7 W. A four-character locator loses both decimals.
  if (six) {
    out.position[6] = ' ';
    out.position[16] = ' ';
  } else {
    out.position.replace(4, 3, ".  ");
    out.position.replace(14, 3, ".  ");
  }
  out.comment.append(36, '.');
  return out;
}

std::string GridLocator(double lat, double lon) {
  auto frac = [](double x) { return x - std::floor(x); };
  const double a = std::floor((180 - lon) / 20);
  const double b = std::floor((lat + 90) / 10);
  const double c = std::floor(((180 - lon) - 20 * a) / 2);
  const double d = std::floor(lat - 10 * std::floor(lat / 10));
  const double half = lon / 2;
  // On an even longitude the formula would give 60 / 2.5 = 24, one past the last letter x,
  // although the point starts a new square.
  const double e = (half == std::floor(half)) ? 0 : std::floor(60 * (1 - frac(half)) / 2.5);
  const double f = std::floor(frac(lat) * 60 / 2.5);
  auto ch = [](int base, double v) {
    // Far-off points would give characters outside the alphabet: keep them printable.
    const double clamped = std::fmin(std::fmax(v, 0), 25);
    // For a NaN, fmax returns its other argument, so the cast gets a number from 0 to 25 whatever
    // comes in.
    return static_cast<char>(base + static_cast<int>(clamped));
  };
  std::string out;
  out += ch(65, a);
  out += ch(65, b);
  out += ch(48, std::fmin(c, 9));
  out += ch(48, std::fmin(d, 9));
  out += ch(97, e);
  out += ch(97, f);
  return out;
}

namespace {
// Screen coordinates of far-off points, kept inside what an int holds.
int ToPix(double x) {
  return static_cast<int>(std::fmin(std::fmax(x, -30000), 30000));
}
}  // namespace

std::string GridPlot(gfx::Screen& screen, const GridView& v, int lines) {
  if (lines != 0) {
    const double k = v.mapScaleK;
    const bool fields = v.mapRange >= 600;
    const double b = fields ? 10 : 1;
    const double lonUnits = fields ? v.centerLon / 10 : v.centerLon;
    const double latUnits = fields ? v.centerLat / 10 : v.centerLat;
    const double d = b * (lonUnits - std::floor(lonUnits));
    const double c = b * (latUnits - std::floor(latUnits));
    // Longitude boundaries lie on even units, so an odd one shifts the first pair: centre 73.5 has
    // d = 0.5 and e = 1, which puts lines at 72 and 74.
    double e = (std::fmod(std::floor(lonUnits), 2) != 0) ? b : 0;
    const int bottom = ToPix(350 * v.screenYScale);
    // A degenerate scale would never leave the screen: 400 degrees is past every boundary.
    double x1 = 0;
    while (x1 < 9999 && e <= 400) {
      x1 = 320 + (d + e) * k * v.aspectX;
      const double x2 = 320 + (d - e) * k * v.aspectX;
      screen.Line(ToPix(x1), 0, ToPix(x1), bottom, 1);
      screen.Line(ToPix(x2), 0, ToPix(x2), bottom, 1);
      e += 2 * b;
    }
    double a = 0;
    double y1 = 0;
    while (y1 < 9999 * v.screenYScale && a <= 200) {
      y1 = v.screenYCenter + (c + a) * k * v.screenYScale;
      const double y2 = v.screenYCenter + (c - a) * k * v.screenYScale;
      screen.Line(0, ToPix(y1), 640, ToPix(y1), 1);
      screen.Line(0, ToPix(y2), 640, ToPix(y2), 1);
      a += b;
    }
  }
  const std::string locator = GridLocator(v.cursorLat, v.cursorLon);
  screen.PrintAt(4, 2, "GS " + locator, 15);
  screen.Box(0, ToPix(3 * v.rowHeight), 83, ToPix(4 * v.rowHeight), 10);
  return locator;
}

}  // namespace kivo
