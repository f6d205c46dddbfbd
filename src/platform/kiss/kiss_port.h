#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/serial_backend.h"

namespace kivo {

// Opens a KISS TNC that behaves as a text-mode TNC, from the port-map words
// after "KISS": {"TCP", host, port} or {"SERIAL", device, baud}.
// 0 and the back end, or a failure code and a one-line reason. The first
// call over TCP waits at most firstCallSec (and never more than 5 s).
int OpenKissPort(const std::vector<std::string>& words, std::unique_ptr<SerialBackend>& out,
                 std::string& whyNot, double firstCallSec = 5);

}  // namespace kivo
