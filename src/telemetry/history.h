#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "telemetry/definitions.h"
#include "telemetry/report.h"
#include "telemetry/weather_point.h"

namespace kivo {

// The bound of the recent history: 300 stations, each with 48 hours of at
// most one telemetry point and one weather point a minute (a later report in
// the same minute replaces the earlier). A station's rings grow with its
// points up to that, so the store costs nothing for stations that send none;
// at most 300 x 2880 x (40 + 48) bytes, about 73 MiB, when every slot is full
// (a station reporting every ten minutes holds about 25 KiB).
inline constexpr int kHistoryStations = 300;
inline constexpr int kHistoryHours = 48;
inline constexpr int kHistoryPoints = kHistoryHours * 60;

// Times are local (the station's time zone) seconds since 1970-01-01.
struct TelemetryPoint {
  int64_t time = 0;
  TelemetryReport report;
};
struct WeatherPoint {
  int64_t time = 0;
  WeatherValues values;
};

// A fixed ring of points, oldest first, one a minute at most.
template <typename Point>
class PointRing {
 public:
  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Point i, 0 the oldest; i is held to the ring (an empty ring gives a blank point).
  const Point& at(int i) const {
    static const Point kNone{};
    if (count_ == 0 || slots_.empty()) return kNone;
    const int k = (head_ + std::clamp(i, 0, std::max(count_ - 1, 0))) % kHistoryPoints;
    return slots_[static_cast<std::size_t>(k)];
  }
  const Point& newest() const { return at(count_ - 1); }
  // Adds a point; one in the newest point's minute replaces it, one older
  // than the newest is dropped (false).
  bool Add(const Point& p) {
    if (count_ > 0) {
      const Point& last = newest();
      if (p.time < last.time) return false;
      if (p.time / 60 == last.time / 60) {
        slots_[static_cast<std::size_t>((head_ + count_ - 1) % kHistoryPoints)] = p;
        return true;
      }
    }
    if (count_ < kHistoryPoints) {
      // Until the ring is full it only grows at its end (head_ stays 0), in
      // steps, so a station reporting every ten minutes holds a tenth of it.
      if (slots_.size() == slots_.capacity()) {
        slots_.reserve(std::min<std::size_t>(kHistoryPoints,
                                             std::max<std::size_t>(64, slots_.capacity() * 2)));
      }
      slots_.push_back(p);
      ++count_;
    } else {
      slots_[static_cast<std::size_t>(head_)] = p;
      head_ = (head_ + 1) % kHistoryPoints;
    }
    return true;
  }
  void Clear() {
    slots_.clear();
    head_ = count_ = 0;
  }

 private:
  std::vector<Point> slots_;  // at most kHistoryPoints; all of them once the ring wraps
  int head_ = 0;
  int count_ = 0;
};

struct StationHistory {
  std::string key;  // the station's 9-character key; empty: a free slot
  TelemetryNames names;
  PointRing<TelemetryPoint> telemetry;
  PointRing<WeatherPoint> weather;
  int64_t lastTime = 0;  // the last report of any kind, for giving the slot up
};

// Every station's telemetry definitions and recent points, by key.
struct TelemetryState {
  std::array<StationHistory, kHistoryStations> stations;
  // The station the telemetry pages show, and the graphs' span in hours.
  std::string pageKey;
  int graphHours = 24;
};

// The slot of a key (blank padded to 9 or not), or nullptr.
const StationHistory* FindHistory(const TelemetryState& t, std::string_view key);
// The slot of a key, made when new: a full store gives up the slot heard
// from longest ago.
StationHistory& HistorySlot(TelemetryState& t, std::string_view key, int64_t now);

// Filing, as the decoders find them.
void FileTelemetry(TelemetryState& t, std::string_view key, const TelemetryReport& r, int64_t now);
void FileWeather(TelemetryState& t, std::string_view key, const WeatherValues& w, int64_t now);
// False when the text is no definition.
bool FileDefinition(TelemetryState& t, std::string_view key, std::string_view text, int64_t now);
void ClearHistory(TelemetryState& t);

// The 9-character station key of a call.
std::string HistoryKey(std::string_view call);

}  // namespace kivo
