#include "df/phg_entry.h"

#include <algorithm>
#include <cmath>

#include "core/prompt.h"
#include "core/text_value.h"

namespace kivo {

namespace {

int Clamp09(double v) {
  // The negated test sends NaN to 0 too, so the cast below sees only values up to 9.
  if (!(v > 0)) return 0;
  return static_cast<int>(std::min(9.0, std::floor(v)));
}

// Text answer of a line prompt; empty when the operator only pressed Enter.
struct Answer {
  std::string text;  // as typed
  float value = 0;
  bool empty() const { return text.empty(); }
};
Answer Ask(DfParts& st, Platform& p, std::string_view question) {
  std::string prompt(question);
  std::string upper;
  Answer a;
  PromptText(st, p, prompt, upper, a.value);
  if (!upper.empty()) a.text = prompt;
  return a;
}

}  // namespace

double Within360(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  if (degrees > 360) {
    degrees = std::fmod(degrees, 360);
    // A full turn stays 360 because 0 means omni: 720 is still north.
    if (degrees == 0) degrees = 360;
  }
  if (degrees < 0) degrees = std::fmod(degrees, 360) + 360;
  return degrees;
}

int PowerDigit(double watts) {
  // A negative power reads as the smallest transmitter.
  if (watts < 0) return 1;
  // From 81 W on the digit stays 9.
  return Clamp09(std::sqrt(watts));
}

int StrengthDigit(double value) {
  return Clamp09(value);
}

int HeightDigit(double feet) {
  if (!(feet > 0)) return 0;
  // Under 10 ft the logarithm goes negative: such antennas count as 10 ft.
  return Clamp09(std::log2(feet / 10) + 0.5);
}

int GainDigit(double db) {
  if (db < 1) return 0;
  return Clamp09(db);
}

int DirectivityDigit(double deg) {
  if (!(deg >= 1)) return 0;
  deg = Within360(deg);
  // Rounds to the nearest step: 90 gives 2, 360 gives 8, and 22 falls to 0.
  return Clamp09(deg / 45 + 0.5);
}

std::string PhgField(bool phg, int first, int height, int gain, int direction) {
  std::string f = phg ? "PHG" : "DFS";
  for (int d : {first, height, gain, direction}) f += static_cast<char>('0' + std::clamp(d, 0, 9));
  return f + "/";
}

void PutPhgField(Record80& record, std::string_view field) {
  // Here the columns from 38 hold the area's shape and size.
  if (record.At(37) == 'l') return;
  const std::string_view head = record.Get(38, 3);
  if (head != "PHG" && head != "DFS" && record.At(41) != '/') {
    // Only a plain comment moves; an old field or course is overwritten in place. rest is a copy
    // because the write at 46 overlaps the columns it came from.
    const std::string rest(record.From(38));
    record.Put(46, rest);
  }
  record.Put(Field{38, 8}, field);
}

std::string PhgEntry(DfParts& st, Platform& p, int mode, Record80& record) {
  const bool phg = mode != 0;
  int first = 0;
  if (phg) {
    const Answer a = Ask(st, p, "Enter your transmitter power in watts (10)");
    first = a.empty() ? 3 : PowerDigit(a.value);
  } else {
    const Answer a = Ask(st, p, "Enter relative signal strength 0-9 (0 means not heard)");
    first = StrengthDigit(a.value);
  }
  const Answer h = Ask(st, p, "Enter your antenna Height-Above-Average-Terrain in feet (20)");
  const int height = h.empty() ? 1 : HeightDigit(h.value);
  const Answer g = Ask(st, p, "Enter your antenna GAIN in dB (3)");
  const int gain = g.empty() ? 3 : GainDigit(g.value);
  const Answer d = Ask(st, p, "Enter the direction of your best horizon (0=omni, 360=north, etc)");
  const int direction = d.empty() ? 0 : DirectivityDigit(d.value);

  const std::string field = PhgField(phg, first, height, gain, direction);
  PutPhgField(record, field);
  st.df.lastField = field;
  return field;
}

std::string BeamText(double bearing, float mapRange, std::string_view qualityKey) {
  const int b = static_cast<int>(std::floor(Within360(bearing)));
  if (b <= 0) return {};
  char digits[4];
  std::snprintf(digits, sizeof digits, "%03d", std::clamp(b, 0, 360));
  char quality = '8';
  if (!qualityKey.empty()) {
    const char k = qualityKey[0];
    quality = (qualityKey.size() == 1 && k >= '0' && k <= '9') ? k : '?';
  }
  // The range figure: the first digit of log2 of the view's range.
  char range = '0';
  if (mapRange > 0) {
    // The small addend keeps a power of two from landing just under its whole number. A range of
    // 64 gives 6, so bearing 90 without a quality key reads "/090/968/DFreport"; 1024 gives 10,
    // cut to '1'.
    const std::string n = NumberText(std::floor(std::log2(mapRange) + 0.00001));
    for (char c : n) {
      if (c >= '0' && c <= '9') {
        range = c;
        break;
      }
    }
  }
  return std::string("/") + digits + "/9" + range + quality + "/DFreport";
}

void DfEntry(DfParts& st, Platform& p, Record80& record) {
  const Answer a = Ask(st, p, "DF Bearing (0=OMNI, 360=N)");
  if (a.empty()) return;
  if (a.text == "0") {
    PhgEntry(st, p, 0, record);
    record.Put(45, "/       /");
    return;
  }
  if (static_cast<int>(std::floor(Within360(a.value))) <= 0) return;
  const std::string quality = PromptKey(st, p, "Enter Quality (1 to 8) [8]");
  const std::string beam = BeamText(a.value, st.settings.mapRange, quality);
  record.SetAt(37, '\\');
  record.Put(45, beam);
  st.df.lastField = beam;

  const double now = p.clock.Seconds();
  st.transmit.dfBeamTime = now;
  st.transmit.positDue = now;
  st.settings.positInterval = 5;
}

}  // namespace kivo
