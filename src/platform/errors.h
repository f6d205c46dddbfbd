#pragma once

// Failure numbers every platform operation reports; the station's error trap
// acts on them by number, so they keep the classic values.
namespace kivo::err {
inline constexpr int kNone = 0;
inline constexpr int kSyntax = 2;
inline constexpr int kIllegalFunction = 5;  // display mode, text rows or page not supported
inline constexpr int kOutOfMemory = 7;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kDeviceUnavailable = 26;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kCommOverflow = 69;
inline constexpr int kPathNotFound = 76;
}  // namespace kivo::err
