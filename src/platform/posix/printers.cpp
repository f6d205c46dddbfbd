/*
 * Sends printed lines either to a file, by appending through Files, or to a command's standard
 * input. The command's pipe opens at the first line and stays open until an error or the
 * destructor.
 */
#include "platform/posix/printers.h"

#include <cstdio>

#include "platform/errors.h"

namespace kivo {

int FilePrinter::PrintLine(std::string_view line) {
  const int rc = files_.WriteLines(name_, {std::string(line)}, Files::Write::kAppend);
  return rc == 0 ? 0 : err::kDeviceFault;
}

CommandPrinter::~CommandPrinter() {
  if (pipe_) pclose(pipe_);
}

int CommandPrinter::PrintLine(std::string_view line) {
  if (!pipe_) pipe_ = popen(command_.c_str(), "w");
  if (!pipe_) return err::kDeviceUnavailable;
  const std::string text = std::string(line) + "\n";
  // Flushing each line passes it on at once and lets a broken pipe show up here.
  if (std::fwrite(text.data(), 1, text.size(), pipe_) != text.size() || std::fflush(pipe_) != 0) {
    pclose(pipe_);  // the command went away; the next line starts it again
    pipe_ = nullptr;
    return err::kDeviceFault;
  }
  return 0;
}

}  // namespace kivo
