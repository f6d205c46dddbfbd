#pragma once

#include <string>
#include <vector>

#include "platform/options.h"

namespace kivo {

class Clock;
class ConsoleQueue;
class Display;
class Host;
class Keyboard;
class Mouse;
class Speaker;
namespace gfx {
class Screen;
}

// What a front end (window or headless) brings; the rest (files, serial
// ports, printer, shell) is the same for both and made by RunProgram.
struct FrontEnd {
  gfx::Screen& screen;
  Display& display;
  Keyboard& keyboard;
  Mouse& mouse;
  Speaker& speaker;
  Clock& clock;
  Host& host;
  bool terminalShell = true;        // false: no shell escape (headless runs)
  ConsoleQueue* console = nullptr;  // the web console's hand-over, when one serves
};

// Prepares the home, checks the fonts, runs the station, then takes the
// exit screenshot and the state dump. Returns the exit status: 0, or the
// failure code after one clear message on stderr.
int RunProgram(const Options& options, FrontEnd& frontEnd);

// The whole headless program: simulated clock (or --realtime), scripted keys;
// with a console, its keys and clicks come in and its frames go out too.
int RunHeadless(const Options& options, ConsoleQueue* console = nullptr);

// --export: the track histories and the backup's stations of the home (or
// the one track file named) written as GPX or KML. Returns the exit status.
int RunExport(const Options& options);
// --history: prints one station's archived lines, oldest first; 0 or the failure's code.
int RunHistory(const Options& options);

// Parses the command line; prints help or the reason for a bad line, or runs
// an export. Returns -1 to go on, else the exit status.
int ParseCommandLine(int argc, char** argv, Options& options);

}  // namespace kivo
