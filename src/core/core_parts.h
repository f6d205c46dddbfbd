#pragma once

#include "core/core_state.h"
#include "core/gate_state.h"
#include "core/map_view.h"
#include "core/settings.h"
#include "core/tables.h"

namespace kivo {

// The station's state at the core layer: the tables and what the loop and screen keep.
struct CoreParts {
  Tables tables;
  Settings settings;
  ScreenState screen;
  LoopState loop;
  Handover handover;
  ErrorState error;
  GateState gate;  // the igate both ways and the digipeater
  MapView view;
};

}  // namespace kivo
