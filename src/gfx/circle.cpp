#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/screen.h"

namespace kivo::gfx {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Halves go up: 2.5 becomes 3 and -2.5 becomes -2.
int64_t RoundHalfUp(double v) {
  return int64_t(std::floor(v + 0.5));
}

}  // namespace

void Screen::Circle(int cx, int cy, int radius, int colour) {
  Ellipse(cx, cy, radius, colour, defaultAspect());
}

void Screen::Arc(int cx, int cy, int radius, int colour, double startRad, double endRad) {
  EllipseArc(cx, cy, radius, colour, defaultAspect(), startRad, endRad);
}

void Screen::Ellipse(int cx, int cy, int radius, int colour, double aspect) {
  EllipseArc(cx, cy, radius, colour, aspect, 0, kTwoPi);
}

void Screen::EllipseArc(int cx, int cy, int radius, int colour, double aspect, double startRad,
                        double endRad) {
  SetPen(cx, cy);
  if (radius < 0) return;
  if (std::isnan(aspect)) aspect = defaultAspect();
  aspect = std::clamp(aspect, 1e-6, 1e6);
  const double r = radius;
  // The radius is the longer half-axis. Radius 100 gives 100 by 50 at aspect 0.5, and 50 by 100 at
  // aspect 2.
  const double rx = aspect <= 1 ? r : r / aspect;
  const double ry = aspect <= 1 ? r * aspect : r;
  // The sign is dropped here because it only asks for a radius line; sizes past a full turn are
  // cut to one and NaN counts as 0.
  auto angle = [](double a) { return std::isnan(a) ? 0.0 : std::min(std::fabs(a), kTwoPi); };
  const double a0 = angle(startRad), a1 = angle(endRad);
  const bool arc = !(a0 == 0 && a1 == kTwoPi);
  const uint8_t c = uint8_t(Colour(colour));
  EllipsePixels(cx, cy, rx, ry, c, arc, a0, a1);
  // A negative angle also draws the radius to that end of the arc.
  for (double a : {startRad, endRad}) {
    if (!(a < 0)) continue;
    double t = angle(a);
    Line(cx, cy, ToPixel(cx + rx * std::cos(t)), ToPixel(cy - ry * std::sin(t)), colour);
  }
  // The pen ends at the centre, whatever radius lines were drawn.
  SetPen(cx, cy);
}

// The outline is sampled by columns where it is flatter than 45 degrees and
// by rows where it is steeper, so it stays connected at any size; only the
// screen's own rows and columns are visited, whatever the radius.
void Screen::EllipsePixels(int cx, int cy, double rx, double ry, uint8_t c, bool arc, double a0,
                           double a1) {
  auto inArc = [&](int64_t dx, int64_t dy) {
    if (!arc) return true;
    double t = std::atan2(-double(dy) * rx, double(dx) * ry);
    if (t < 0) t += kTwoPi;
    if (a0 <= a1) return (t >= a0 && t <= a1) || t + kTwoPi <= a1;
    return t >= a0 || t <= a1;
  };
  uint8_t* px = activeRaw();
  auto plot = [&](int64_t dx, int64_t dy) {
    int64_t x = cx + dx, y = cy + dy;
    if (x < 0 || x >= kWidth || y < 0 || y >= height_) return;
    if (inArc(dx, dy)) {
      Touch(y);
      px[size_t(y) * kWidth + size_t(x)] = c;
    }
  };
  const double norm = std::hypot(rx, ry);
  if (norm == 0) {
    plot(0, 0);
    return;
  }
  const int64_t xSplit = int64_t(std::floor(rx * rx / norm));
  const int64_t ySplit = int64_t(std::floor(ry * ry / norm));
  const int64_t xFrom = std::max<int64_t>(0, int64_t(cx) - xSplit);
  const int64_t xTo = std::min<int64_t>(kWidth - 1, int64_t(cx) + xSplit);
  for (int64_t x = xFrom; x <= xTo; ++x) {
    int64_t dx = x - cx;
    double u = rx > 0 ? double(dx) / rx : 0;
    int64_t dy = RoundHalfUp(ry * std::sqrt(std::max(0.0, 1 - u * u)));
    plot(dx, dy);
    plot(dx, -dy);
  }
  const int64_t yFrom = std::max<int64_t>(0, int64_t(cy) - ySplit);
  const int64_t yTo = std::min<int64_t>(height_ - 1, int64_t(cy) + ySplit);
  for (int64_t y = yFrom; y <= yTo; ++y) {
    int64_t dy = y - cy;
    double v = ry > 0 ? double(dy) / ry : 0;
    int64_t dx = RoundHalfUp(rx * std::sqrt(std::max(0.0, 1 - v * v)));
    plot(dx, dy);
    plot(-dx, dy);
  }
}

}  // namespace kivo::gfx
