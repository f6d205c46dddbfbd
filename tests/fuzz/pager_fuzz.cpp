// A text file in the pager, paged through to its end.
#include "fuzz/fuzz_station.h"
#include "ui/help.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Station& station = fuzz::Station::Get();
  station.Reset();
  station.WriteFile("README\\FUZZ.TXT", fuzz::Text(data, size));
  station.t().keys.Type("{Down}{PgDn}{Enter} {Down}{PgDn}{PgDn}{PgDn}{PgDn}Q");
  ShowTextFile(station.st(), station.p(), "FUZZ", kHelpReadme);
  return 0;
}

}  // namespace kivo
