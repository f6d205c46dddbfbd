#include <cmath>
#include <cstdio>
#include <optional>

#include "core/prompt.h"
#include "transmit/num_text.h"
#include "transmit/own_reports.h"
#include "transmit/tnc.h"

namespace kivo {

namespace {

bool Digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// One typed coordinate as its text field ("3857.00N", "07629.00W"), or
// nothing when it is not a form the prompt accepts or out of range. Two forms:
// degrees and minutes with the leading zeros the prompt shows (the hemisphere
// letter may be left off, keeping the current one), and decimal degrees whose
// sign or letter gives the hemisphere.
std::optional<std::string> CoordinateText(std::string answer, int degDigits, char current) {
  const char plus = degDigits == 2 ? 'N' : 'E';
  const char minus = degDigits == 2 ? 'S' : 'W';
  const double most = degDigits == 2 ? 90 : 180;
  while (!answer.empty() && answer.back() == ' ') answer.pop_back();
  answer.erase(0, std::min(answer.size(), answer.find_first_not_of(' ')));
  char hemisphere = 0;
  if (!answer.empty() && (answer.back() == plus || answer.back() == minus)) {
    hemisphere = answer.back();
    answer.pop_back();
    while (!answer.empty() && answer.back() == ' ') answer.pop_back();
  }
  bool negative = false;
  if (!answer.empty() && (answer[0] == '-' || answer[0] == '+')) {
    negative = answer[0] == '-';
    // A sign and a letter could contradict each other.
    if (hemisphere != 0) return std::nullopt;
    answer.erase(0, 1);
  }
  const std::size_t dot = answer.find('.');
  const std::string whole = answer.substr(0, dot);
  const std::string fraction = dot == std::string::npos ? "" : answer.substr(dot + 1);
  if (!Digits(whole) || (dot != std::string::npos && !fraction.empty() && !Digits(fraction))) {
    return std::nullopt;
  }
  double degrees = 0;
  double minutes = 0;
  const bool sexagesimal = static_cast<int>(whole.size()) == degDigits + 2;
  if (sexagesimal) {
    if (negative) return std::nullopt;
    degrees = std::stod(whole.substr(0, static_cast<std::size_t>(degDigits)));
    minutes = std::stod(whole.substr(static_cast<std::size_t>(degDigits)) + "." + fraction + "0");
    if (minutes >= 60) return std::nullopt;
    if (hemisphere == 0) hemisphere = current == minus ? minus : plus;
  } else if (static_cast<int>(whole.size()) <= degDigits) {
    const double value = std::stod(whole + "." + fraction + "0");
    degrees = std::floor(value);
    minutes = (value - degrees) * 60;
    if (hemisphere == 0) hemisphere = negative ? minus : plus;
  } else {
    return std::nullopt;
  }
  // Minutes are kept to hundredths; rounding may carry into the degrees.
  long hundredths = std::lround((degrees * 60 + minutes) * 100);
  if (hundredths > std::lround(most * 6000)) return std::nullopt;
  const long deg = hundredths / 6000;
  hundredths %= 6000;
  char buf[32];  // room for any long, though the range check keeps it short
  std::snprintf(buf, sizeof buf, "%0*ld%02ld.%02ld%c", degDigits, deg, hundredths / 100,
                hundredths % 100, hemisphere);
  return std::string(buf);
}

// Says on the prompt row what was wrong, and waits the few seconds the
// operator needs to read it before the question comes again.
void Refuse(TransmitParts& st, Platform& p, const std::string& message) {
  ShowPromptLine(st, p, message, 12);
  AlertSound(st, p, 1);
  TncPause(st, p, 2);
}

bool Unset(std::string_view field) {
  return field.find_first_not_of("0.") >= field.size() - 1;
}

}  // namespace

std::optional<std::string> LatitudeText(const std::string& answer, char current) {
  return CoordinateText(answer, 2, current);
}

std::optional<std::string> LongitudeText(const std::string& answer, char current) {
  return CoordinateText(answer, 3, current);
}

bool PositionEntry(TransmitParts& st, Platform& p, std::string& text18) {
  if (text18.size() != 18) text18 = "0000.00N/00000.00W";
  for (;;) {
    std::string prompt = "Latitude (" + text18.substr(0, 8) + ")";
    std::string lat;
    float value = 0;
    PromptText(st, p, prompt, lat, value);
    if (p.host.ShouldStop() || st.screen.lineEscaped) return false;
    std::string latText = text18.substr(0, 8);
    if (!lat.empty()) {
      const auto typed = LatitudeText(lat, text18[7]);
      if (!typed) {
        Refuse(st, p, "BAD LATITUDE " + lat + "! Type 3857.00N, 38.95 or -38.95 (0-90 N/S)");
        continue;
      }
      latText = *typed;
    }
    prompt = "Longitude (" + text18.substr(9) + ")";
    std::string lon;
    PromptText(st, p, prompt, lon, value);
    if (p.host.ShouldStop() || st.screen.lineEscaped) return false;
    std::string lonText = text18.substr(9);
    if (!lon.empty()) {
      const auto typed = LongitudeText(lon, text18[17]);
      if (!typed) {
        Refuse(st, p, "BAD LONGITUDE " + lon + "! Type 07629.00W, 76.48 or -76.48 (0-180 E/W)");
        continue;
      }
      lonText = *typed;
    }
    const bool nothingTyped = lat.empty() && lon.empty();
    // A half that was never entered would put the station at the equator or
    // at Greenwich on the air.
    if ((lat.empty() && Unset(latText)) || (lon.empty() && Unset(lonText))) {
      if (nothingTyped) return false;
      Refuse(st, p, "POSITION INCOMPLETE! Enter both latitude and longitude");
      continue;
    }
    if (nothingTyped) {
      // The position shown is kept only when it is a real one.
      return LatitudeText(latText, latText[7]).has_value() &&
             LongitudeText(lonText, lonText[8]).has_value();
    }
    text18 = latText + text18[8] + lonText;
    return true;
  }
}

void OwnPositionEntry(TransmitParts& st, Platform& p) {
  Record80& own = st.tables.stationRecord[0];
  std::string text(own.Get(19, 18));
  if (PositionEntry(st, p, text)) own.Put(Field{19, 18}, text);
}

}  // namespace kivo
