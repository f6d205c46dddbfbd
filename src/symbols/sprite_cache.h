#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "gfx/screen.h"

namespace kivo {

// One symbol's picture as drawing it leaves the screen, around its centre:
// the pixels it writes, and what it must find beneath them for its fills
// and frames to come out the same as on the blank canvas it was drawn on.
struct SymbolSprite {
  struct Run {  // pixels written, along a row
    int16_t dy, dx, len;
    uint8_t colour;
  };
  struct Probe {  // background a fill looked at: none of it may be the border colour
    int16_t dy, dx, len;
    uint8_t border;
  };
  struct Spot {
    int16_t dx, dy;
  };
  std::vector<Run> runs;
  std::vector<Probe> probes;
  std::vector<Spot> frame;  // pixels a solid frame paints unless glyph ink lies there
  // Everything touched, relative to the centre.
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  int16_t penDx = 0, penDy = 0;  // where the pen is left
  uint8_t drawColour = 15;
  bool usable = false;  // false: the picture must be drawn each time
};

// Pictures drawn once per symbol, colour and turn and then copied. Derived
// data: a copy of the state starts with an empty cache.
class SpriteCache {
 public:
  // More pictures than this and the cache starts again.
  static constexpr size_t kMaxSprites = 2048;

  SpriteCache() = default;
  SpriteCache(const SpriteCache&) {}
  SpriteCache& operator=(const SpriteCache&) {
    Clear();
    return *this;
  }
  SpriteCache(SpriteCache&&) = default;
  SpriteCache& operator=(SpriteCache&&) = default;

  void Clear() { sprites.clear(); }
  size_t size() const { return sprites.size(); }

  std::unordered_map<uint64_t, SymbolSprite> sprites;
  int mode = -1;                        // screen mode the pictures were drawn for
  float yScale = 0;                     // screen y scale they were drawn with
  uint64_t copies = 0;                  // pictures put from the cache
  uint64_t redrawn = 0;                 // pictures drawn directly (not cacheable or refused)
  std::unique_ptr<gfx::Screen> canvas;  // blank page the pictures are recorded on
};

}  // namespace kivo
