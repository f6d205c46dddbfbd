#pragma once

namespace kivo {

// What the transmit subsystem keeps between calls.
struct TransmitState {};

}  // namespace kivo
