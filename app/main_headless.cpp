// kivo-headless: the station without a window, on a simulated clock.
#include "serve.h"
#include "station/launcher.h"

int main(int argc, char** argv) {
  kivo::Options options;
  if (const int status = kivo::ParseCommandLine(argc, argv, options); status >= 0) return status;
  options.headless = true;
  if (options.servePort >= 0) return kivo::RunServed(options);
  return kivo::RunHeadless(options);
}
