#pragma once

namespace kivo {

// How the last plot put the map on the screen, and where the map cursor
// points: what the layers below the maps need to place and measure things.
struct MapView {
  // Projection, refreshed at every plot.
  float mapScaleK = 625;
  float aspectX = 1.3714286f;
  float cosCenterLat = 1;
  // The map cursor's position.
  float cursorLat = 0;
  float cursorLon = 0;
};

}  // namespace kivo
