#pragma once

namespace kivo {

// What the station does while a prompt or menu waits for the operator: it
// goes on reading, decoding and storing every port's lines, and its
// periodic work goes on, without drawing over the prompt.
class PromptWait {
 public:
  virtual ~PromptWait() = default;
  // One step of a wait: the station's own work, then the host's yield.
  virtual void Step() = 0;
};

}  // namespace kivo
