#pragma once

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// Y on the map: the hooked station's positions of the last 24 hours, read
// from the archive and drawn as a track, with a line saying how many.
void ShowArchivedDay(State& st, Platform& p);

}  // namespace kivo
