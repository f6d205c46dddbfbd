#pragma once

#include "platform/platform.h"
#include "ui/ui_parts.h"

namespace kivo {

// Y on the map: the hooked station's positions of the last 24 hours, read
// from the archive and drawn as a track, with a line saying how many.
void ShowArchivedDay(UiParts& st, Platform& p);

}  // namespace kivo
