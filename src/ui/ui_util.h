#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "text/text.h"
#include "ui/ui_parts.h"

namespace kivo::ui {

inline bool On(int flag) {
  return flag != 0;
}

// The row is a station row in use (0..StationCount).
inline bool StationRowValid(const UiParts& st, int row) {
  return row >= 0 && row <= st.tables.stationCount && row < st.tables.StationCapacity();
}

}  // namespace kivo::ui
