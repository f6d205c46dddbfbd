#pragma once

namespace kivo {

// What the net subsystem keeps between calls.
struct NetState {};

}  // namespace kivo
