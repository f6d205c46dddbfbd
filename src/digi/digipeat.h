#pragma once

#include <string>
#include <string_view>

#include "core/gate_state.h"

namespace kivo {

inline constexpr double kDigiDupeSec = 30;
inline constexpr int kMaxPathElements = 8;  // what an AX.25 frame carries

struct DigiInput {
  std::string_view ownCall;
  std::string_view alias;  // "" none
  DigiMode mode = DigiMode::kOff;
  int maxN = 2;
  bool internetUp = false;
  bool canTransmit = false;
  double now = 0;
  double sameSentAt = -1;  // the same packet last repeated here; -1 never
};

// New-N digipeating of a heard monitor line: the first element not yet used
// must be the own call, the alias, or WIDEn-N with n within the limit (in
// fill-in modes WIDE1-1 only). The own call goes in, marked used; WIDEn-N
// counts down and is used up at 0. Never own packets, packets already
// repeated here, or the same packet again within 30 s.
// e.g. "N0CALL>APRS,WIDE1-1,WIDE2-1:>Hi" by K3DIG -> "N0CALL>APRS,K3DIG,WIDE1*,WIDE2-1:>Hi"
GateDecision DecideDigipeat(std::string_view line, const DigiInput& in);

}  // namespace kivo
