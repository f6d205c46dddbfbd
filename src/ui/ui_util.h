#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "station/state.h"

namespace kivo::ui {

inline std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

inline bool On(int flag) {
  return flag != 0;
}

// The row is a station row in use (0..StationCount).
inline bool StationRowValid(const State& st, int row) {
  return row >= 0 && row <= st.tables.stationCount && row < kStationCapacity;
}

}  // namespace kivo::ui
