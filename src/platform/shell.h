#pragma once

#include <string>

namespace kivo {

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs the operator's shell in the terminal that started the program and
  // waits for it; false with a reason when there is no terminal.
  virtual bool Run(std::string& whyNot) = 0;
};

}  // namespace kivo
