#pragma once

#include "core/core_parts.h"

namespace kivo {

inline constexpr float kFarOff = 20000;
inline constexpr float kAspect = 1.3714286f;  // 48/35: the 640x350 screen's pixel shape

// The view and the screen as the projection sees them.
struct Projection {
  float centerLat = 0;
  float centerLon = 0;  // west positive
  float mapRange = 64;
  float mapScaleK = 10000.0f / 64;
  float aspectX = kAspect;
  float screenYCenter = 175;
  float screenYScale = 1;
};

// Longitude (west positive) to screen x; points beyond twice the range in
// degrees give +-20000 and are left to the clipping.
float Xval(const Projection& pr, float lon);
// Latitude to screen y, with the same far-off rule.
float Yval(const Projection& pr, float lat);

// The projection of the last plot.
Projection CurrentProjection(const CoreParts& st);
float Xval(CoreParts& st, float lon);
float Yval(CoreParts& st, float lat);

// 2 to the largest whole power not above the value (300 -> 256, 0.3 -> 0.25).
float PowerOfTwoFloor(float value);

// The range the map can be drawn at: 8192 at most, 0.125 at least on coarse
// maps (scale below 2400 units per degree), 0.03125 at least on fine ones.
float LimitMapRange(float range, float slotScale);

}  // namespace kivo
