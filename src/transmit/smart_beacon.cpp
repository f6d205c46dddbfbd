/*
 * Loads and saves the SmartBeaconing settings as text lines, and judges from speed, course and
 * elapsed time whether a position is due. Reading and writing both walk the settings table through
 * one name filter, so they cover the same settings. The timing functions keep no state: the caller
 * supplies the last course and the seconds since the last beacon.
 */
#include "transmit/smart_beacon.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/settings_table.h"
#include "platform/errors.h"
#include "transmit/num_text.h"

namespace kivo {
namespace {

bool IsSmartSetting(std::string_view name) {
  return name == "SmartBeacon" || name.substr(0, 2) == "Sb";
}

}  // namespace

int ReadSmartBeacon(Settings& s, Files& files) {
  std::vector<std::string> lines;
  const int rc = files.ReadLines(kSmartBeaconFile, lines);
  if (rc == err::kFileNotFound || rc == err::kPathNotFound) return err::kNone;
  if (rc != 0) return rc;
  for (const std::string& line : lines) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    const std::string_view name(line.data(), blank);
    const char* text = line.c_str() + blank + 1;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value)) continue;  // an unreadable value keeps the default
    ForEachSetting(s, [&](const SettingInfo& f, auto& member) {
      using T = std::decay_t<decltype(member)>;
      if constexpr (std::is_arithmetic_v<T>) {
        // The filter matters here: a line naming an ordinary setting is ignored instead of
        // changing it.
        if (f.name == name && IsSmartSetting(f.name)) member = static_cast<T>(value);
      }
    });
  }
  return err::kNone;
}

int WriteSmartBeacon(const Settings& s, Files& files) {
  std::vector<std::string> lines;
  ForEachSetting(s, [&](const SettingInfo& f, const auto& member) {
    using T = std::decay_t<decltype(member)>;
    if constexpr (std::is_arithmetic_v<T>) {
      if (IsSmartSetting(f.name)) {
        std::string number = transmit::NumText(static_cast<float>(member));
        if (!number.empty() && number.front() == ' ') number.erase(0, 1);
        lines.push_back(std::string(f.name) + " " + number);
      }
    }
  });
  return files.WriteLines(kSmartBeaconFile, lines, Files::Write::kReplace);
}

double SmartInterval(const Settings& s, double mph) {
  if (mph >= s.sbFastSpeed) return s.sbFastRate;
  // Testing for zero as well keeps the division below valid even if the slow speed is set
  // negative.
  if (mph <= s.sbSlowSpeed || mph <= 0) return s.sbSlowRate;
  // With a fast rate of 180 s at 60 MPH, 30 MPH gives 180 * 60 / 30 = 360 s.
  return static_cast<double>(s.sbFastRate) * s.sbFastSpeed / mph;
}

bool SmartBeaconDue(const Settings& s, double mph, double course, double lastCourse,
                    double sinceLastSec) {
  if (sinceLastSec >= SmartInterval(s, mph)) return true;
  if (mph <= s.sbSlowSpeed || mph <= 0) return false;
  double turn = std::fabs(std::fmod(course - lastCourse, 360.0));
  // Takes the shorter way round: from 350 to 10 degrees the difference is 340, so the turn is 20.
  if (turn > 180) turn = 360 - turn;
  // Slower travel needs a sharper turn: angle 30 and slope 240 give 34 degrees at 60 MPH, 42 at
  // 20.
  const double threshold = s.sbMinTurnAngle + s.sbTurnSlope / mph;
  return turn > threshold && sinceLastSec >= s.sbMinTurnTime;
}

}  // namespace kivo
