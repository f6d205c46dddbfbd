#include "platform/kiss/kiss_port.h"

#include "platform/errors.h"

namespace kivo {

// TODO(KISS adapter): replace with the real adapter.
int OpenKissPort(const std::vector<std::string>& /*words*/, std::unique_ptr<SerialBackend>& out,
                 std::string& whyNot) {
  out.reset();
  whyNot = "KISS TNCs are not supported yet";
  return err::kDeviceUnavailable;
}

}  // namespace kivo
