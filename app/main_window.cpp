// kivo: the station in a window, or headless with --headless.
#include "run_window.h"
#include "serve.h"
#include "station/launcher.h"

int main(int argc, char** argv) {
  kivo::Options options;
  if (const int status = kivo::ParseCommandLine(argc, argv, options); status >= 0) return status;
  if (options.servePort >= 0) return kivo::RunServed(options);
  if (options.headless) return kivo::RunHeadless(options);
  return kivo::RunWindow(options);
}
