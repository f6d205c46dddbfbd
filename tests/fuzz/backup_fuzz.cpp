// A backup file loaded as FILE Load does, then appended again onto the
// tables it filled (full tables included), then saved and loaded back.
#include "files/backup.h"
#include "fuzz/fuzz_station.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Station& station = fuzz::Station::Get();
  station.Reset();
  State& st = station.st();
  Platform& p = station.p();
  station.WriteFile("BAKS\\FUZZ.BK", fuzz::Text(data, size));
  st.screen.lastCommand = "L";
  st.error.fileName = "FUZZ";
  LoadBackup(st, p);
  for (int i = 0; i < 3; ++i) {
    st.screen.lastCommand = "A";
    st.error.fileName = "FUZZ";
    LoadBackup(st, p);
    station.CheckTables();
  }
  SaveBackupAs(st, p, "BAKS\\FUZZOUT.BK");
  st.screen.lastCommand = "L";
  st.error.fileName = "FUZZOUT";
  LoadBackup(st, p);
  station.CheckTables();
  return 0;
}

}  // namespace kivo
