#pragma once

#include "platform/options.h"

namespace kivo {

// kivo --import-osm: the import into the chosen home, with a progress line on
// a terminal and the summary at the end; the program's exit status.
int RunImportOsm(const Options& o);

}  // namespace kivo
