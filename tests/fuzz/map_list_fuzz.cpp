// A map list read as at start-up, its centre taken, a map chosen and drawn,
// then the borders view of every entry.
#include "fuzz/fuzz_station.h"
#include "maps/map_index.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Station& station = fuzz::Station::Get();
  station.Reset();
  State& st = station.st();
  station.WriteFile("MAPLISTS\\MAPLIST.FUZ", fuzz::Text(data, size));
  st.settings.mapListExt = "FUZ";
  st.map.useListCenter = true;
  ReadMapIndex(st, station.p());
  SelectMap(st, station.p());
  st.screen.bordersView = -1;
  st.map.bordersFilled = size % 2 ? -1 : 0;
  SelectMap(st, station.p());
  return 0;
}

}  // namespace kivo
