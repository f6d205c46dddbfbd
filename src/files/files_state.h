#pragma once

namespace kivo {

// What the files subsystem keeps between calls.
struct FilesState {};

}  // namespace kivo
