// SYSTEM\CHARS.SYS: the overlay glyphs loaded as at start-up, then every
// overlay drawn as a received station's symbol would be.
#include "fuzz/fuzz_station.h"
#include "symbols/draw_symbol.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Station& station = fuzz::Station::Get();
  station.Reset();
  station.WriteFile("SYSTEM\\CHARS.SYS", fuzz::Text(data, size));
  State& st = station.st();
  if (LoadCharGlyphs(st, station.p()) != 0) return 0;
  const std::string tables = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ\\";
  float x = 20;
  for (char table : tables) {
    for (const char* code : {"#", ">", "&"}) {
      DrawSymbol(st, station.p().screen, std::string(1, table) + code, 45, 0, x, 100, 14);
    }
    x += 16;
  }
  return 0;
}

}  // namespace kivo
