// kivo_bench_home HOME: prepares a station home for the timed runs of
// bench/run: a configured station (so it starts on the map without the
// first-time questions) with its TNC on COM1:, looking at the corpus'
// stations in south-east England. The port map is bench/run's to write.
#include <cstdio>
#include <string>

#include "platform/home.h"
#include "platform/posix/posix_files.h"
#include "setup/config_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kivo_bench_home HOME\n");
    return 2;
  }
  const std::string home = argv[1];
  std::string why;
  if (kivo::PrepareHome(home, kivo::InstallDataDir(), why) != 0) {
    std::fprintf(stderr, "kivo_bench_home: %s\n", why.c_str());
    return 1;
  }
  kivo::ConfigImage image;
  image.settings.myCall = "N0CALL   ";
  image.settings.tncPresent = -1;
  image.settings.tncPortName = "COM1:";
  image.settings.telnetPresent = 0;
  image.settings.centerLat = 51.3F;
  image.settings.centerLon = -0.5F;  // west positive: half a degree east
  image.settings.mapRange = 64;
  image.ownRecord = "N0CALL    =010000z5118.00N/00030.00E-Bench station";
  image.ownStatus = "N0CALL   ";
  kivo::PosixFiles files(home);
  if (files.WriteLines("\\CFIGkeps.KIV", kivo::FormatConfig(image), kivo::Files::Write::kReplace) !=
      0) {
    std::fprintf(stderr, "kivo_bench_home: cannot write the configuration in %s\n", home.c_str());
    return 1;
  }
  return 0;
}
