#pragma once

namespace kivo {

// What the decode subsystem keeps between calls.
struct DecodeState {};

}  // namespace kivo
