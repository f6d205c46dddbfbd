#pragma once

#include <string>
#include <string_view>

namespace kivo {

// The numeric value of a text field: the number at its start (after blanks),
// 0 when there is none. "12.5abc" gives 12.5, "-.25" gives -0.25, "N0CALL" 0.
double Val(std::string_view text);

// The numeric print form: a blank (or "-") before the value, at most seven
// significant digits, a trailing blank: 5 gives " 5 ", -0.25 gives "-.25 ".
std::string NumberText(double value);

// A key as every lookup compares it: cut or blank-padded to 9 characters.
std::string PadKey(std::string_view key);

}  // namespace kivo
