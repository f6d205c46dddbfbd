#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kivo::kiss {

// One AX.25 address: up to six letters or digits, an SSID 0-15, and the
// bit that says a digipeater has repeated the frame ("has been repeated").
struct Ax25Address {
  std::string call;
  int ssid = 0;
  bool repeated = false;

  bool operator==(const Ax25Address&) const = default;
};

inline constexpr int kMaxDigis = 8;
inline constexpr std::uint8_t kControlUi = 0x03;
inline constexpr std::uint8_t kPidNoLayer3 = 0xF0;

// "N0CALL-9" (any case) as an address; false when AX.25 cannot carry it.
bool ParseAddress(std::string_view text, Ax25Address& out);
// "N0CALL-9", or "N0CALL" for SSID 0.
std::string AddressText(const Ax25Address& a);

// The seven bytes of an address field. `commandBit` is the C bit of the
// destination and source and the "repeated" bit of a digipeater; `last`
// marks the end of the address list.
std::string EncodeAddress(const Ax25Address& a, bool commandBit, bool last);
// Reads seven bytes back; false for anything that is not a call sign.
bool DecodeAddress(std::string_view seven, Ax25Address& out, bool& commandBit, bool& last);

struct Ax25Frame {
  Ax25Address dest, source;
  std::vector<Ax25Address> digis;
  std::uint8_t control = kControlUi;
  std::uint8_t pid = kPidNoLayer3;
  std::string info;
};

// The frame's bytes as a KISS TNC takes them (no flags, no checksum).
std::string EncodeFrame(const Ax25Frame& f);
// Splits received bytes; false for a torn or malformed frame. The PID and
// information are read for UI frames only.
bool DecodeFrame(std::string_view bytes, Ax25Frame& out);
// A UI frame without layer 3, which is what carries APRS.
bool IsAprsFrame(const Ax25Frame& f);

// The monitor line a text-mode TNC shows for a frame, without its CR:
// e.g. N0CALL-9>APRS,WIDE1-1,WIDE2-1*:!4903.50N/07201.75W-Test
std::string MonitorLine(const Ax25Frame& f);
// The frame of a monitor line, every path element up to the last "*"
// marked repeated; false when a call cannot be carried or the path is too long.
bool FrameOfMonitorLine(std::string_view line, Ax25Frame& out);

}  // namespace kivo::kiss
