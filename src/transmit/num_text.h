#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

namespace kivo::transmit {

// The numeric text of a value: "-" or a blank, then at most seven significant
// digits of its single-precision value, e.g. " 40.5", "-3".
std::string NumText(double value);
// The numeric print form: the numeric text and one trailing blank.
inline std::string PrintNum(double value) {
  return NumText(value) + " ";
}
// Text without trailing blanks.
std::string_view TrimRight(std::string_view text);

}  // namespace kivo::transmit
