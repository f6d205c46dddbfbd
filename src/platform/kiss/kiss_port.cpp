/*
 * Builds the serial back end for a KISS TNC from the port-map words, over TCP or a serial device.
 * The line is opened first and then handed to the KissTncPort, which goes to the caller only on
 * success. On failure out is left alone and whyNot holds the reason.
 */
#include "platform/kiss/kiss_port.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/kiss/kiss_tnc_port.h"
#include "platform/kiss/redial_tcp.h"
#include "platform/posix/serial_ports.h"
#include "platform/posix/tcp.h"
#include "text/text.h"

namespace kivo {
namespace {

// The first call may wait this long; later ones never hold the station up.
constexpr double kFirstCallSec = 5;

}  // namespace

int OpenKissPort(const std::vector<std::string>& words, std::unique_ptr<SerialBackend>& out,
                 std::string& whyNot, double firstCallSec) {
  const std::string kind = words.empty() ? std::string() : text::UpperText(words[0]);
  auto port = std::make_unique<kiss::KissTncPort>();
  if (kind == "TCP" && words.size() == 3) {
    int fd = -1;
    if (const int rc =
            ConnectTcp(words[1], words[2], std::min(firstCallSec, kFirstCallSec), fd, whyNot)) {
      whyNot = "KISS TNC: " + whyNot;
      return rc;
    }
    // The callbacks hold a bare pointer to the port. It stays good because the port owns the line,
    // and moving the unique_ptr to out does not move the port itself.
    kiss::KissTncPort* p = port.get();
    auto line = std::make_unique<kiss::RedialingTcp>(
        words[1], words[2], fd, nullptr, [p](const std::string& text) { p->Notice(text); });
    line->SetOnDrop([p] { p->LineDropped(); });
    port->SetLine(std::move(line));
  } else if (kind == "SERIAL" && (words.size() == 2 || words.size() == 3)) {
    char* end = nullptr;
    const long baud = words.size() == 3 ? std::strtol(words[2].c_str(), &end, 10) : 9600;
    // The whole word must be a number: "9600x" leaves end at the x and is refused. Without a third
    // word the speed is 9600.
    if (words.size() == 3 && (end == words[2].c_str() || *end != '\0')) {
      whyNot = "KISS TNC: bad speed " + words[2];
      return err::kDeviceUnavailable;
    }
    std::unique_ptr<SerialBackend> line;
    if (const int rc = OpenDevicePort(words[1], static_cast<int>(baud), line, whyNot)) {
      whyNot = "KISS TNC: " + whyNot;
      return rc;
    }
    port->SetLine(std::move(line));
  } else {
    whyNot = "KISS TNC: expected KISS TCP HOST PORT or KISS SERIAL DEVICE BAUD";
    return err::kDeviceUnavailable;
  }
  out = std::move(port);
  return err::kNone;
}

}  // namespace kivo
