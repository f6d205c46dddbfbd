#include "symbols/sprite_cache.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <tuple>

#include "symbols/symbol_tables.h"

namespace kivo {
namespace {

// The turn of a picture drawn the same at every course.
constexpr int kAnyTurn = 1023;
// Pictures stay well inside this distance of their centre; one that comes
// near it (or touches the edge of the canvas) is drawn each time.
constexpr int kReach = 60;
// The part of the canvas looked at after a recording.
constexpr int kScan = 80;

// Where a picture is the same wherever it is put.
constexpr int kAnyPlace = 15;
// Pen positions between the pixels drawn stay this close to them.
constexpr int kPenSlack = 4;

uint64_t Key(char table, char code, int colour, int turnField, int px = kAnyPlace,
             int py = kAnyPlace) {
  return uint64_t(uint8_t(table)) | uint64_t(uint8_t(code)) << 8 | uint64_t(colour & 15) << 16 |
         uint64_t(turnField) << 20 | uint64_t(px) << 30 | uint64_t(py) << 34;
}

// The power of two at or below a coordinate (1..10 on the screen), 0 below 1:
// doubles in one such band round the same after a shift by whole pixels.
int Band(int v) {
  int k = 0;
  while (k < 11 && v >= (2 << k)) ++k;
  return v >= 1 ? k + 1 : 0;
}
int BandLow(int band) {
  return 1 << (band - 1);
}

// The grid squares and the DX ring take their size from the map range.
bool FollowsRange(char code) {
  return code == 'G' || code == 'q' || code == 'd';
}

bool Near(int d) {
  return d > -kReach && d < kReach;
}

void StartCanvas(SpriteCache& cache, int mode, float yScale) {
  cache.Clear();
  cache.mode = mode;
  cache.yScale = yScale;
  if (!cache.canvas) {
    cache.canvas = std::make_unique<gfx::Screen>();
    cache.canvas->UseFonts(nullptr);  // nothing printed, so frames paint every pixel
  }
  cache.canvas->SetMode(mode);
  std::memset(cache.canvas->activePixels(), kUntouched,
              size_t(gfx::kWidth) * size_t(cache.canvas->height()));
}

// Draws the picture on the untouched canvas and keeps what it did.
// The middle of a band within the canvas (0: the middle of the canvas).
int BandMiddle(int band, int side) {
  if (band <= 0) return side / 2;
  const int lo = BandLow(band), hi = std::min(2 * lo, side);
  return (lo + hi) / 2;
}

// A picture drawn this far from the canvas edges is drawn whole.
constexpr int kEdgeRoom = 44;

bool RoomInBand(int band, int side) {
  const int m = BandMiddle(band, side);
  return band > 0 && m >= kEdgeRoom && side - 1 - m >= kEdgeRoom;
}

SymbolSprite Record(SymbolParts& st, gfx::Screen& c, std::string_view symbol, int turn, int colour,
                    int bandX, int bandY, SpriteRecording* out) {
  const int cx = BandMiddle(bandX, gfx::kWidth), cy = BandMiddle(bandY, c.height());
  c.Draw("TA0S4");
  SpriteRecording& rec = *out;
  DrawSymbolPicture(st, c, symbol, turn, cx, cy, colour, &rec);

  SymbolSprite s;
  bool inside = !rec.refused;
  int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
  auto touch = [&](int dx, int dy) {
    if (!Near(dx) || !Near(dy)) inside = false;
    // A picture cut by the canvas edge lost pixels that the screen may show.
    if (cx + dx <= 0 || cx + dx >= gfx::kWidth - 1 || cy + dy <= 0 || cy + dy >= c.height() - 1) {
      inside = false;
    }
    left = std::min(left, dx), right = std::max(right, dx);
    top = std::min(top, dy), bottom = std::max(bottom, dy);
  };
  uint8_t* px = c.activePixels();
  const int x0 = std::max(0, cx - kScan), x1 = std::min(gfx::kWidth - 1, cx + kScan);
  for (int y = std::max(0, cy - kScan); y <= std::min(c.height() - 1, cy + kScan); ++y) {
    uint8_t* row = px + size_t(y) * gfx::kWidth;
    for (int x = x0; x <= x1;) {
      const uint8_t v = row[x];
      if (v == kUntouched) {
        ++x;
        continue;
      }
      int end = x + 1;
      while (end <= x1 && row[end] == v) ++end;
      s.runs.push_back({int16_t(y - cy), int16_t(x - cx), int16_t(end - x), v});
      touch(x - cx, y - cy);
      touch(end - 1 - cx, y - cy);
      x = end;
    }
    std::memset(row + x0, kUntouched, size_t(x1 - x0 + 1));
  }

  std::vector<std::tuple<int, int, int>> reads;  // border, dy, dx
  for (const auto& r : rec.reads) reads.emplace_back(r.border, r.y - cy, r.x - cx);
  std::sort(reads.begin(), reads.end());
  reads.erase(std::unique(reads.begin(), reads.end()), reads.end());
  for (size_t i = 0; i < reads.size();) {
    const auto [border, dy, dx] = reads[i];
    size_t j = i + 1;
    while (j < reads.size() && std::get<0>(reads[j]) == border && std::get<1>(reads[j]) == dy &&
           std::get<2>(reads[j]) == dx + int(j - i)) {
      ++j;
    }
    touch(dx, dy);
    touch(dx + int(j - i) - 1, dy);
    s.probes.push_back({int16_t(dy), int16_t(dx), int16_t(j - i), uint8_t(border)});
    i = j;
  }

  std::sort(rec.frame.begin(), rec.frame.end());
  rec.frame.erase(std::unique(rec.frame.begin(), rec.frame.end()), rec.frame.end());
  for (const auto& [x, y] : rec.frame) {
    touch(x - cx, y - cy);
    s.frame.push_back({int16_t(x - cx), int16_t(y - cy)});
  }

  // Anything drawn beyond the part looked at (a shape that grows with
  // something else than the symbol): never copied, and wiped for the next.
  static const std::vector<uint8_t> kBlankRow(gfx::kWidth, kUntouched);
  for (int y = 0; y < c.height(); ++y) {
    uint8_t* row = px + size_t(y) * gfx::kWidth;
    if (std::memcmp(row, kBlankRow.data(), gfx::kWidth) != 0) {
      inside = false;
      std::memset(row, kUntouched, gfx::kWidth);
    }
  }

  touch(c.penX() - cx, c.penY() - cy);
  if (c.drawAngle() != 0 || c.drawScale() != 4) inside = false;
  if (!inside) return s;
  s.left = int16_t(left), s.right = int16_t(right);
  s.top = int16_t(top), s.bottom = int16_t(bottom);
  s.penDx = int16_t(c.penX() - cx), s.penDy = int16_t(c.penY() - cy);
  s.drawColour = uint8_t(c.drawColour());
  if (rec.fractional) {
    if (bandX <= 0 || bandY <= 0) return s;  // drawn in the middle: for no band
    const int lx = BandLow(bandX), ly = BandLow(bandY);
    s.minX = int16_t(lx + kPenSlack - left), s.maxX = int16_t(2 * lx - 1 - kPenSlack - right);
    s.minY = int16_t(ly + kPenSlack - top), s.maxY = int16_t(2 * ly - 1 - kPenSlack - bottom);
    if (cx < s.minX || cx > s.maxX || cy < s.minY || cy > s.maxY) return s;
  }
  s.usable = true;
  return s;
}

// Copies the sprite when everything beneath it lets the picture come out
// as it did on the canvas.
bool Put(gfx::Screen& scr, const SymbolSprite& s, int x, int y) {
  if (x < s.minX || x > s.maxX || y < s.minY || y > s.maxY) return false;
  if (x + s.left < 0 || x + s.right >= gfx::kWidth || y + s.top < 0 ||
      y + s.bottom >= scr.height()) {
    return false;
  }
  int probeTop = y, probeBottom = y;
  for (const auto& p : s.probes) {
    probeTop = std::min(probeTop, y + p.dy);
    probeBottom = std::max(probeBottom, y + p.dy);
  }
  const uint8_t* px = scr.pageRows(scr.activePage(), probeTop, probeBottom);
  for (const auto& p : s.probes) {
    const uint8_t* at = px + size_t(y + p.dy) * gfx::kWidth + size_t(x + p.dx);
    if (std::memchr(at, p.border, size_t(p.len))) return false;
  }
  if (scr.hasFonts()) {
    for (const auto& f : s.frame) {
      if (scr.GlyphInk(x + f.dx, y + f.dy)) return false;
    }
  }
  for (const auto& r : s.runs)
    scr.FillBox(x + r.dx, y + r.dy, x + r.dx + r.len - 1, y + r.dy, r.colour);
  scr.MovePen(x + s.penDx, y + s.penDy);
  scr.SetDrawColour(s.drawColour);
  return true;
}

}  // namespace

bool PutCachedSymbol(SymbolParts& st, gfx::Screen& scr, std::string_view symbol, int turn, int x,
                     int y, int colour) {
  SpriteCache& cache = st.symbols.sprites;
  const char table = symbol.size() > 0 ? symbol[0] : ' ';
  const char code = symbol.size() > 1 ? symbol[1] : ' ';
  if (FollowsRange(code) || scr.drawAngle() != 0 || scr.drawScale() != 4) {
    ++cache.redrawn;
    return false;
  }
  const float yScale = st.screen.screenYScale;
  if (!cache.canvas || cache.mode != scr.mode() || cache.yScale != yScale) {
    StartCanvas(cache, scr.mode(), yScale);
  }
  colour &= 15;
  const int turnField = turn + 512;
  const int bandX = Band(x), bandY = Band(y);
  auto& sprites = cache.sprites;
  auto it = sprites.find(Key(table, code, colour, kAnyTurn));
  if (it == sprites.end()) it = sprites.find(Key(table, code, colour, turnField));
  if (it == sprites.end()) it = sprites.find(Key(table, code, colour, turnField, bandX, bandY));
  if (it == sprites.end()) {
    if (sprites.size() >= SpriteCache::kMaxSprites) cache.Clear();
    ++cache.recorded;
    SpriteRecording rec;
    SymbolSprite s = Record(st, *cache.canvas, symbol, turn, colour, 0, 0, &rec);
    if (rec.turnUsed && rec.fractional) {
      gfx::Screen& c = *cache.canvas;
      const bool room = RoomInBand(bandX, gfx::kWidth) && RoomInBand(bandY, c.height());
      rec = SpriteRecording{};
      s = room ? Record(st, c, symbol, turn, colour, bandX, bandY, &rec) : SymbolSprite{};
      rec.turnUsed = rec.fractional = true;
    }
    const uint64_t key = !rec.turnUsed     ? Key(table, code, colour, kAnyTurn)
                         : !rec.fractional ? Key(table, code, colour, turnField)
                                           : Key(table, code, colour, turnField, bandX, bandY);
    it = sprites.emplace(key, std::move(s)).first;
  }
  if (!it->second.usable || !Put(scr, it->second, x, y)) {
    ++cache.redrawn;
    return false;
  }
  ++cache.copies;
  return true;
}

}  // namespace kivo
