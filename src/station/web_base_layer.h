#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "maps/map_state.h"
#include "platform/files.h"
#include "platform/web/console_queue.h"
#include "station/state.h"

namespace kivo {

// A view of the web map in degrees, east and north positive.
struct ViewBox {
  double west = 0;
  double south = 0;
  double east = 0;
  double north = 0;
};

// "WEST,SOUTH,EAST,NORTH": four numbers on the globe, west below east and
// south below north; false for anything else.
bool ReadViewBox(std::string_view text, ViewBox& box);

// The station's own map files as GeoJSON for one view of the web map: the
// map the window would draw for the view and the street maps an import from
// OpenStreetMap wrote that reach into it (where no map holds the whole
// view, the maps near its scale side by side), at most kMaxMaps, each
// polyline in its type's colour and each place label the view is near
// enough for. Empty where no map covers the view. The maps are read through
// the files as the window reads them, and the last ones read are kept.
class BaseLayer {
 public:
  static constexpr int kMaxMaps = 8;  // so an answer holds at most 8 x 3000 points
  static constexpr int kMapsKept = 16;

  explicit BaseLayer(Files& files);
  ~BaseLayer();

  // The answer for "bbox=WEST,SOUTH,EAST,NORTH".
  ConsoleQueue::Reply Answer(const State& st, std::string_view question);

 private:
  const MapSlot* Slot(const std::string& fileName);

  struct Kept {
    std::string fileName;
    std::unique_ptr<MapSlot> slot;
    uint64_t used = 0;
  };
  Files& files_;
  std::vector<Kept> kept_;
  uint64_t uses_ = 0;
  std::array<uint32_t, 16> rgb_{};  // the screen's colours at start
};

}  // namespace kivo
