#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/web/console_queue.h"
#include "station/state.h"
#include "symbols/symbol_parts.h"

namespace kivo {

// The two characters of a symbol as the web map names its picture: four
// lowercase hex digits, e.g. "2f3e" for "/>"; empty when they are not a
// table ("/", "\", an overlay digit or capital) and a printable code.
std::string SymbolFromHex(std::string_view hex);

// The colour the map gives a symbol of a station freshly heard.
int FreshSymbolColour(std::string_view symbol);

// The pictures of APRS symbols for the web map, drawn with the station's own
// glyphs on a see-through background, each made once.
class SymbolPictures {
 public:
  SymbolPictures();
  ~SymbolPictures();
  static constexpr int kWidth = 32;
  static constexpr int kHeight = 24;  // the symbol's centre at (16, 12)

  // A PNG of the symbol named by four hex digits; 400 for another name, 404
  // for a symbol without a picture of its own (the area object).
  ConsoleQueue::Reply Answer(const State& st, std::string_view hex);

 private:
  std::string Draw(const State& st, const std::string& symbol);

  std::unique_ptr<SymbolParts> pen_;  // what the glyphs read while they draw, copied in
  std::map<std::string, std::string> made_;
  bool glyphsLoaded_ = false;  // the overlays the pictures were drawn with
};

}  // namespace kivo
