#pragma once

#include "setup/row_layout.h"

namespace kivo {

// What the setup subsystem keeps between calls.
struct SetupState {
  // First-time setup ran in this start-up (the port set-up then shows the
  // default-map notice).
  bool setupJustRan = false;
  // Pixel rows of the text rows, from RowHeight and TextRows (RowGeometry).
  RowLayout layout;
};

}  // namespace kivo
