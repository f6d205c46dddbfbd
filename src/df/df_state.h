#pragma once

#include <string>

namespace kivo {

// What the df subsystem keeps between calls.
struct DfState {
  // The extension field the last power-height-gain or DF entry wrote
  // ("PHG3130/", "DFS0130/"), empty before the first.
  std::string lastField;
  // The last area extension the object editor wrote (7 characters).
  std::string lastArea;
};

}  // namespace kivo
