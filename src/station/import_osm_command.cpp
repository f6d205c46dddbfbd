#include "station/import_osm_command.h"

#include <unistd.h>

#include <cstdio>

#include "osm/import.h"
#include "platform/errors.h"
#include "platform/home.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/real_clock.h"

namespace kivo {

int RunImportOsm(const Options& o) {
  const std::string home = ChooseHome(o.home);
  std::string why;
  if (const int rc = PrepareHome(home, InstallDataDir(), why)) {
    std::fprintf(stderr, "kivo: cannot prepare the station home: %s\n", why.c_str());
    return rc;
  }
  const std::string name = OsmImportName(o.importName, o.importOsm);
  if (name.empty()) {
    std::fprintf(stderr, "kivo: give the import a NAME of letters and digits (see --help)\n");
    return err::kSyntax;
  }
  PosixFiles files(home);
  RealClock clock;
  const bool terminal = isatty(STDERR_FILENO) != 0;
  bool shown = false;
  auto status = [&](const std::string& line) {
    if (!terminal) return;
    std::fprintf(stderr, "\rkivo: %-74.74s", line.c_str());
    std::fflush(stderr);
    shown = true;
  };
  const OsmImportResult r = ImportOsm(files, clock, o.importOsm, name, status);
  if (shown) std::fprintf(stderr, "\n");
  std::fprintf(r.code == 0 ? stdout : stderr, "kivo: %s\n", r.message.c_str());
  return r.code;
}

}  // namespace kivo
