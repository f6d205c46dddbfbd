#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/kiss/ax25.h"
#include "platform/kiss/kiss_frame.h"

namespace kivo::test {

// The monitor lines of the AX.25 frames in a KISS byte stream.
inline std::vector<std::string> KissLines(std::string_view wire) {
  kiss::KissDecoder d;
  std::vector<kiss::KissFrame> frames;
  d.Feed(wire, frames);
  std::vector<std::string> out;
  for (const kiss::KissFrame& k : frames) {
    kiss::Ax25Frame f;
    out.push_back(k.command == 0 && kiss::DecodeFrame(k.data, f) ? kiss::MonitorLine(f) : "?");
  }
  return out;
}

// A KISS data frame of a monitor-form packet: "SRC>DST,DIGI*:payload".
inline std::string KissOf(const std::string& line) {
  kiss::Ax25Frame f;
  kiss::FrameOfMonitorLine(line, f);
  return kiss::KissWrap(kiss::EncodeFrame(f));
}

}  // namespace kivo::test
