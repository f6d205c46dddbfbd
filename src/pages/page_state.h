#pragma once

namespace kivo {

// What the pages subsystem keeps between calls.
struct PageState {};

}  // namespace kivo
