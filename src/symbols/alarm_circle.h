#pragma once

#include "platform/platform.h"
#include "symbols/symbol_parts.h"

namespace kivo {

// The circle of the alarm radius (degrees) around the own position, in
// colour 12; nothing when the radius is 0, the screen is in text mode or the
// circle would be too large to draw.
void DrawAlarmCircle(SymbolParts& st, Platform& p);

}  // namespace kivo
