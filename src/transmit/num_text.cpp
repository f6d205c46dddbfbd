/*
 * Formats numbers at single precision with a sign or a blank in front, and trims trailing blanks
 * by narrowing the caller's view, without copying.
 */
#include "transmit/num_text.h"

#include <cstdio>

#include "text/text.h"

namespace kivo::transmit {

std::string NumText(double value) {
  const float v = static_cast<float>(value);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v < 0 ? -v : v));
  std::string digits = buf;
  return (v < 0 ? "-" : " ") + digits;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace kivo::transmit
