// SYSTEM\PORTS.SYS as the launcher reads it: the map, the printer, and the
// entries the station opens that need no outside device.
#include "fuzz/fuzz_station.h"
#include "platform/port_map.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Station& station = fuzz::Station::Get();
  station.WriteFile(kPortMapName, fuzz::Text(data, size));
  Files& files = station.p().files;
  PortMap map;
  map.Load(files);
  std::string why;
  std::unique_ptr<Printer> printer = MakePrinter(files, map, why);
  (void)map.NoDevice("PRN");
  for (const char* port : {"COM1:", "COM2:", "COM3:", "COM4:"}) {
    const std::vector<std::string> words = map.WordsFor(port);
    if (words.empty()) continue;
    std::string kind = words[0];
    for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Devices, sockets and printer commands reach outside the process.
    if (kind != "SIM" && kind != "REPLAY") continue;
    std::unique_ptr<SerialBackend> backend;
    if (OpenPortEntry(words, port, 9600, files, station.p().clock, 0.1, backend, why) == 0) {
      std::string in;
      backend->Pump(in);
    }
  }
  return 0;
}

}  // namespace kivo
