#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivo::kiss {

inline constexpr char kFend = '\xC0';
inline constexpr char kFesc = '\xDB';
inline constexpr char kTfend = '\xDC';
inline constexpr char kTfesc = '\xDD';

// Longest frame kept; anything longer is a stream out of step and is dropped.
inline constexpr size_t kMaxKissFrame = 1024;

// One KISS frame: FEND, the type byte (port in the high nibble, command in
// the low one; 0 is data), the escaped bytes, FEND.
std::string KissWrap(std::string_view data, int port = 0, int command = 0);

struct KissFrame {
  int port = 0;
  int command = 0;
  std::string data;
};

// Cuts a KISS byte stream into frames as the bytes arrive. Whatever comes
// before the first FEND is the tail of a frame begun before we listened;
// a frame with a bad escape or too long is dropped whole.
class KissDecoder {
 public:
  void Feed(std::string_view bytes, std::vector<KissFrame>& out);
  // Forgets a frame in progress (the stream was cut).
  void Reset();
  int dropped() const { return dropped_; }

 private:
  void Drop();

  std::string frame_;
  bool synced_ = false;
  bool escape_ = false;
  bool bad_ = false;
  int dropped_ = 0;
};

}  // namespace kivo::kiss
