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

uint64_t Key(char table, char code, int colour, int turnField) {
  return uint64_t(uint8_t(table)) | uint64_t(uint8_t(code)) << 8 | uint64_t(colour & 15) << 16 |
         uint64_t(turnField) << 20;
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
SymbolSprite Record(State& st, gfx::Screen& c, std::string_view symbol, int turn, int colour,
                    bool* turnUsed) {
  const int cx = gfx::kWidth / 2, cy = c.height() / 2;
  c.Draw("TA0S4");
  SpriteRecording rec;
  DrawSymbolPicture(st, c, symbol, turn, cx, cy, colour, &rec);
  *turnUsed = rec.turnUsed;

  SymbolSprite s;
  bool inside = !rec.refused;
  int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
  auto touch = [&](int dx, int dy) {
    if (!Near(dx) || !Near(dy)) inside = false;
    left = std::min(left, dx), right = std::max(right, dx);
    top = std::min(top, dy), bottom = std::max(bottom, dy);
  };
  uint8_t* px = c.activePixels();
  for (int y = cy - kScan; y <= cy + kScan; ++y) {
    uint8_t* row = px + size_t(y) * gfx::kWidth;
    for (int x = cx - kScan; x <= cx + kScan;) {
      const uint8_t v = row[x];
      if (v == kUntouched) {
        ++x;
        continue;
      }
      int end = x + 1;
      while (end <= cx + kScan && row[end] == v) ++end;
      s.runs.push_back({int16_t(y - cy), int16_t(x - cx), int16_t(end - x), v});
      touch(x - cx, y - cy);
      touch(end - 1 - cx, y - cy);
      x = end;
    }
    std::memset(row + cx - kScan, kUntouched, size_t(2 * kScan + 1));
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
  s.usable = true;
  return s;
}

// Copies the sprite when everything beneath it lets the picture come out
// as it did on the canvas.
bool Put(gfx::Screen& scr, const SymbolSprite& s, int x, int y) {
  if (x + s.left < 0 || x + s.right >= gfx::kWidth || y + s.top < 0 ||
      y + s.bottom >= scr.height()) {
    return false;
  }
  const uint8_t* px = scr.page(scr.activePage());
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

bool PutCachedSymbol(State& st, gfx::Screen& scr, std::string_view symbol, int turn, int x, int y,
                     int colour) {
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
  auto it = cache.sprites.find(Key(table, code, colour, kAnyTurn));
  if (it == cache.sprites.end()) it = cache.sprites.find(Key(table, code, colour, turn + 512));
  if (it == cache.sprites.end()) {
    if (cache.sprites.size() >= SpriteCache::kMaxSprites) cache.Clear();
    bool turnUsed = false;
    SymbolSprite s = Record(st, *cache.canvas, symbol, turn, colour, &turnUsed);
    it = cache.sprites
             .emplace(Key(table, code, colour, turnUsed ? turn + 512 : kAnyTurn), std::move(s))
             .first;
  }
  if (!it->second.usable || !Put(scr, it->second, x, y)) {
    ++cache.redrawn;
    return false;
  }
  ++cache.copies;
  return true;
}

}  // namespace kivo
