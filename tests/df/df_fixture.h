#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/projection.h"
#include "core/station_table.h"
#include "support/test_station.h"
#include "symbols/draw_symbol.h"

namespace kivo::test {

// A station whose prompts are answered by a key script, with a map view
// around 40 N 90 W.
inline void PrepareView(TestStation& t, float lat = 40, float lon = 90, float range = 64) {
  t.host.SetRunSeconds(3600);  // a prompt left unanswered ends the test, not hangs it
  ASSERT_TRUE(t.clock.Set("2026-01-01T12:00:00"));
  Settings& s = t.state.settings;
  s.centerLat = lat;
  s.centerLon = lon;
  s.mapRange = range;
  s.timeZone = 0;
  t.state.view.cosCenterLat = 1;
  t.state.view.mapScaleK = 10000 / range;
  t.state.view.aspectX = kAspect;
  t.state.tables.zuluStamp = "011200z";
  LoadCharGlyphs(t.state, t.platform);
}

inline void Keys(TestStation& t, const std::string& script) {
  std::string why;
  ASSERT_TRUE(t.keys.Type(script, &why)) << why;
}

}  // namespace kivo::test
