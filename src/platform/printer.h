#pragma once

#include <string_view>

namespace kivo {

class Printer {
 public:
  virtual ~Printer() = default;
  // Prints one line (the line end is added); 0 or a device failure code (24-27).
  virtual int PrintLine(std::string_view line) = 0;
};

}  // namespace kivo
