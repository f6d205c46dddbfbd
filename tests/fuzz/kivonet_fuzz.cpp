// \KIVONET.PAS, the pass code and filter file: read on first use, made into
// the login line, written back and read again.
#include "fuzz/fuzz_station.h"
#include "net/net_link.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Station& station = fuzz::Station::Get();
  station.Reset();
  State& st = station.st();
  station.WriteFile(kNetLoginFile, fuzz::Text(data, size));
  st.net.credentialsLoaded = false;
  LoadNetCredentials(st, station.p());
  const std::string login = LoginLine(st);
  (void)MaskedLoginLine(st);
  if (SaveNetCredentials(st, station.p()) == 0) {
    st.net.credentialsLoaded = false;
    LoadNetCredentials(st, station.p());
    // What was written reads back the same.
    if (LoginLine(st) != login) __builtin_trap();
  }
  return 0;
}

}  // namespace kivo
