#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/fixed_row.h"
#include "core/settings.h"

namespace kivo {

struct Platform;

inline constexpr int kMapIndexSize = 171;  // entries 0..170, entry 0 unused
inline constexpr int kMapSlots = 3;
inline constexpr int kMapPoints = 3000;  // records 1..3000
inline constexpr int kMapLabels = 199;   // labels 1..199
inline constexpr int kMapPresets = 11;   // digit-key views 0..10

using MapName = FixedRow<21>;
using LabelText = FixedRow<12>;

// One map of the index: where it is centred and how far it reaches (nautical miles).
struct MapIndexEntry {
  MapName name;
  float lat = 0;
  float lon = 0;
  float range = 0;
};

// A polyline record: X == 0 is a header whose Y is the next polyline's type code.
struct MapPoint {
  int16_t x = 0;
  int16_t y = 0;
};

struct MapLabel {
  LabelText text;
  float lat = 0;
  float lon = 0;
  float range = 0;
};

// One map held in memory.
struct MapSlot {
  std::string name;  // the index entry name it was loaded for
  float originLat = 0;
  float originLon = 0;
  float scale = 0;
  float useCount = 0;
  int pointCount = 0;
  std::array<MapPoint, kMapPoints + 1> points{};
  int labelCount = 0;
  std::array<MapLabel, kMapLabels + 1> labels{};
};

// What the maps subsystem keeps between calls.
struct MapState {
  // The map index.
  std::array<MapIndexEntry, kMapIndexSize> mapIndex{};
  int mapIndexCount = 0;
  float listRange = 0;  // the index's own range, unrounded (overview circle)
  std::array<MapPreset, kMapPresets> mapPresets{};
  int autoMapSelect = -1;
  int chosenMap = 1;
  int previousMap = 1;
  bool useListCenter = false;
  double selectTime = 0;
  bool showingMap = false;

  // Maps in memory.
  std::array<MapSlot, kMapSlots> mapSlots{};
  int currentSlot = -1;
  int nextSlot = 0;
  int lastScaleSlot = 0;  // slot drawn or loaded last, for the range limit
  bool mapFileOpened = false;

  // Drawing switches not kept in Settings: -1 on, 0 off.
  int showRoads = -1;
  int showWater = -1;
  int showLabels = -1;
  int dimMap = 0;
  int bordersFilled = 0;
  float borderRange = 64;
  int mapDrawMode = 0;
  double mapDrawTime = 0;

  // Menus.
  int background = 0;
  std::string overlayOtherName;
  float homeLat = 0;
  float homeLon = 0;
  float homeRange = 0;

  // Mouse.
  int mouseX = -1;
  int mouseY = -1;
  int mouseButtons = 0;
  bool zoomBarShown = false;
  bool cursorSaved = false;
  float savedCursorLat = 0;
  float savedCursorLon = 0;
  double lastClickTime = -100;
  // A left press on the map waits for its release: a drag pans, a click hooks.
  bool leftArmed = false;
  bool dragging = false;
  int pressX = 0;
  int pressY = 0;
  double lastTapTime = -100;  // the release of the last click, for a double-click
  int lastTapX = -100;
  int lastTapY = -100;

  // Why the program ended when it could not run without its maps; empty otherwise.
  std::string fatalMessage;
};

}  // namespace kivo
