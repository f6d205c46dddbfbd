// A map file as the view's redraw finds and loads it: the only map of a list
// that covers the view, read into a slot and drawn.
#include "fuzz/fuzz_station.h"
#include "maps/map_index.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Station& station = fuzz::Station::Get();
  station.Reset();
  State& st = station.st();
  station.WriteFile("MAPLISTS\\MAPLIST.FUZ",
                    "38.90 latitude\r\n77.03 longitude\r\n64 range\r\n0\r\n* BEGIN *\r\n"
                    "FUZZ,38.90,77.03,16384, the map under test\r\n");
  station.WriteFile("MAPS\\FUZZ.MAP", fuzz::Text(data, size));
  st.settings.mapListExt = "FUZ";
  for (MapSlot& slot : st.map.mapSlots) slot.name.clear();  // nothing cached
  ReadMapIndex(st, station.p());
  SelectMap(st, station.p());
  // Once more, nearer, from the slot it now sits in.
  st.settings.mapRange = 8;
  SelectMap(st, station.p());
  return 0;
}

}  // namespace kivo
