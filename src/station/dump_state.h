#pragma once

#include <string>

#include "station/state.h"

namespace kivo {

// Every table and named setting as text, one "<TableName>\t<row>\t<text>" line
// per row, then "<SettingName>\t<value>" lines; for bug reports and black-box tests.
std::string DumpState(const State& st);

}  // namespace kivo
