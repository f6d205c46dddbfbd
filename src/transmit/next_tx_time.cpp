#include "transmit/next_tx_time.h"

#include <algorithm>

namespace kivo {

int HopCount(std::string_view digiPath) {
  // " VIA RELAY,WIDE" counts 2; an empty path counts 1.
  const std::string_view hops = digiPath.substr(0, digiPath.find('/'));
  return 1 + static_cast<int>(std::count(hops.begin(), hops.end(), ','));
}

void NextTxTime(const TransmitParts& st, double now, float& interval, float factor, float capFactor,
                int capSwitch, double& due) {
  const float ceiling = std::min(static_cast<float>(HopCount(st.settings.digiPath)) * 600.0f,
                                 st.settings.maxTxInterval);
  interval = interval * factor + 2.0f;
  if (capSwitch != 0 && interval > capFactor * ceiling) interval = capFactor * ceiling;
  due = now + static_cast<double>(interval);
}

}  // namespace kivo
