#include "station/web_symbols.h"

#include <algorithm>
#include <cstring>

#include "gfx/png.h"
#include "gfx/screen.h"
#include "symbols/draw_symbol.h"

namespace kivo {
namespace {

// The mark the canvas starts with: no glyph writes it, so what is left of it is background.
constexpr uint8_t kBlank = 255;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

ConsoleQueue::Reply Refusal(int status, std::string why) {
  return ConsoleQueue::Reply{status, "text/plain", std::move(why)};
}

}  // namespace

std::string SymbolFromHex(std::string_view hex) {
  if (hex.size() != 4) return {};
  std::string symbol;
  for (std::size_t i = 0; i < 4; i += 2) {
    const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return {};
    symbol += static_cast<char>(hi * 16 + lo);
  }
  const char table = symbol[0], code = symbol[1];
  const bool tableOk = table == '/' || table == '\\' || (table >= '0' && table <= '9') ||
                       (table >= 'A' && table <= 'Z');
  if (!tableOk || code < '!' || code > '~') return {};
  return symbol;
}

int FreshSymbolColour(std::string_view symbol) {
  const char table = symbol.size() > 0 ? symbol[0] : '/';
  const char code = symbol.size() > 1 ? symbol[1] : ' ';
  if (code == '_' || code == 'W') return code == '_' && table != '/' ? 10 : 9;
  if (code == '#' && table != '/') return 10;
  return 15;
}

SymbolPictures::SymbolPictures() = default;
SymbolPictures::~SymbolPictures() = default;

std::string SymbolPictures::Draw(const State& st, const std::string& symbol) {
  if (!pen_) pen_ = std::make_unique<SymbolParts>();
  pen_->symbols.charGlyphs = st.symbols.charGlyphs;
  pen_->symbols.charGlyphsLoaded = st.symbols.charGlyphsLoaded;
  pen_->settings.mapRange = st.settings.mapRange;
  pen_->screen.screenYScale = 1;  // the 350-line screen's pictures
  gfx::Screen canvas;
  canvas.SetMode(9);
  canvas.UseFonts(nullptr);
  std::memset(canvas.activePixels(), kBlank,
              std::size_t(gfx::kWidth) * std::size_t(canvas.height()));
  DrawSymbolDirect(*pen_, canvas, symbol, 0, 0, kWidth / 2, kHeight / 2, FreshSymbolColour(symbol));
  gfx::IndexedImage image = gfx::Capture(canvas, canvas.activePage(), 0, 0, kWidth, kHeight);
  // The background takes a colour the picture does not use, written see-through.
  std::array<bool, 16> used{};
  for (const uint8_t v : image.pixels)
    if (v < 16) used[v] = true;
  const auto free = std::find(used.begin(), used.end(), false);
  if (free == used.end()) return {};
  const auto see = static_cast<uint8_t>(free - used.begin());
  for (uint8_t& v : image.pixels)
    if (v >= 16) v = see;
  image.transparent = see;
  return gfx::PngBytes(image);
}

ConsoleQueue::Reply SymbolPictures::Answer(const State& st, std::string_view hex) {
  const std::string symbol = SymbolFromHex(hex);
  if (symbol.empty()) return Refusal(400, "a symbol is four hex digits of a table and a code");
  if (symbol == "\\l") return Refusal(404, "an area object is drawn by its shape");
  if (glyphsLoaded_ != st.symbols.charGlyphsLoaded) {
    made_.clear();  // the overlays came since: the old pictures lack them
    glyphsLoaded_ = st.symbols.charGlyphsLoaded;
  }
  auto it = made_.find(symbol);
  if (it == made_.end()) {
    std::string png = Draw(st, symbol);
    if (png.empty()) return Refusal(503, "the picture could not be made");
    it = made_.emplace(symbol, std::move(png)).first;
  }
  return ConsoleQueue::Reply{200, "image/png", it->second};
}

}  // namespace kivo
