#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/serial_backend.h"

namespace kivo {

// SIM, the built-in TNC of a station with nothing attached.
// TODO(demo TNC): a quiet stand-in that takes every command and hears
// nothing; remove when the demo TNC with its scenario replaces it.
std::unique_ptr<SerialBackend> OpenSimTnc(const Clock& clock);

}  // namespace kivo
