#pragma once

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// The single-key menu trees; each redraws the status rows at the end.
// SETUP: Gates>, KepsTrak, Modes>, NET>, Other>, SAVE, TNC.
void SetupMenu(State& st, Platform& p);
// CONTROLS: Bands>, Cw, DR, Filters>, Metric, Log, Xmt, Uplnks.
void ControlsMenu(State& st, Platform& p);
// WX: Displays>, Log, Metric, Query.
void WxMenu(State& st, Platform& p);

// A flag toggle: the bitwise NOT of the value (-1 <-> 0).
inline void Toggle(int& flag) {
  flag = ~flag;
}

}  // namespace kivo
