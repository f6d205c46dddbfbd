#pragma once

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Plugs the PHG and DF entries, the object editor and the DF plot into the
// command keys and the station drawing.
void InstallDfHooks(State& st);

// The DF plot's drawing of one row: only stations with a "DFS" report of the
// chosen kind (any, heard, not heard), each as a disk in the colour of its
// signal strength. Rows it leaves out still count as drawn.
bool DfPlotUnit(State& st, Platform& p, int row, int mode);

}  // namespace kivo
