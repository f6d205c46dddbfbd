#pragma once

#include "platform/platform.h"
#include "setup/setup_parts.h"

namespace kivo {

// The single-key menu trees; each redraws the status rows at the end.
// SETUP: Gates>, KepsTrak, Modes>, NET>, Other>, SAVE, TNC.
void SetupMenu(SetupParts& st, Platform& p);
// CONTROLS: Bands>, Cw, DR, Filters>, Metric, Log, Xmt, Uplnks.
void ControlsMenu(SetupParts& st, Platform& p);
// WX: Displays>, Log, Metric, Query.
void WxMenu(SetupParts& st, Platform& p);

// A flag toggle: the bitwise NOT of the value (-1 <-> 0).
inline void Toggle(int& flag) {
  flag = ~flag;
}

}  // namespace kivo
