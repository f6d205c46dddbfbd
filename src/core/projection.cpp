#include "core/projection.h"

#include <cmath>

namespace kivo {

float Xval(const Projection& pr, float lon) {
  // West is positive, so a smaller longitude lies to the right of column 320.
  float d = pr.centerLon - lon;
  float ratio = d / pr.mapRange;
  if (ratio > 2) return kFarOff;
  if (ratio < -2) return -kFarOff;
  return 320 + d * pr.mapScaleK * pr.aspectX;
}

float Yval(const Projection& pr, float lat) {
  float d = pr.centerLat - lat;
  float ratio = d / pr.mapRange;
  if (ratio > 2) return kFarOff;
  if (ratio < -2) return -kFarOff;
  return pr.screenYCenter + d * pr.mapScaleK * pr.screenYScale;
}

Projection CurrentProjection(const CoreParts& st) {
  Projection pr;
  pr.centerLat = st.settings.centerLat;
  pr.centerLon = st.settings.centerLon;
  pr.mapRange = st.settings.mapRange > 0 ? st.settings.mapRange : 64;
  pr.mapScaleK = st.view.mapScaleK;
  pr.aspectX = st.view.aspectX;
  pr.screenYCenter = st.screen.screenYCenter;
  pr.screenYScale = st.screen.screenYScale;
  return pr;
}

float Xval(CoreParts& st, float lon) {
  st.error.traceText = "in Xval";
  return Xval(CurrentProjection(st), lon);
}

float Yval(CoreParts& st, float lat) {
  st.error.traceText = "in Yval";
  return Yval(CurrentProjection(st), lat);
}

float PowerOfTwoFloor(float value) {
  if (!(value > 0) || !std::isfinite(value)) return 256;
  // The small addend stops a logarithm that lands just under a whole number from halving an exact
  // power.
  double n = std::floor(std::log(static_cast<double>(value)) / std::log(2.0) + 0.000001);
  return static_cast<float>(std::pow(2.0, n));
}

float LimitMapRange(float range, float slotScale) {
  if (!(range > 0) || !std::isfinite(range)) return 64;
  if (range > 8192) return 8192;
  if (range < 0.125f && slotScale < 2400) return 0.125f;
  if (range < 0.03125f) return 0.03125f;
  return range;
}

}  // namespace kivo
