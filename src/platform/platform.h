#pragma once

#include "platform/client_port.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/serial.h"
#include "platform/shell.h"
#include "platform/speaker.h"

namespace kivo {

namespace gfx {
class Screen;
}
class ConsoleQueue;

// The devices the station runs on, handed to it with the station state. The screen
// is the software framebuffer that gfx/ draws into; the display shows it.
struct Platform {
  gfx::Screen& screen;
  Display& display;
  Keyboard& keyboard;
  Mouse& mouse;
  Serial& serial;
  Speaker& speaker;
  Clock& clock;
  Files& files;
  Printer& printer;
  Shell& shell;
  Host& host;
  // The local APRS-IS port, when the operator asked for one (--aprs-server).
  ClientPort* clients = nullptr;
  // The web console, when one serves: its orders are carried out where keys are.
  ConsoleQueue* console = nullptr;
};

}  // namespace kivo
