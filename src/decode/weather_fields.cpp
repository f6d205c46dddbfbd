#include "decode/weather_fields.h"

#include <cmath>

#include "core/lat_lon_format.h"
#include "core/text_value.h"
#include "decode/mic_e_fields.h"
#include "text/text.h"

namespace kivo {

using text::At;
using text::InStr;
using text::Left;
using text::Len;
using text::Mid;
using text::Right;

namespace {

constexpr char kDegree = '\xF8';
constexpr char kInch = '"';

std::string Pad3(double value) {
  return PadNumber(value, 3);
}

std::string RightAligned(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// A temperature text of 3 characters, in Celsius for the metric readout.
std::string Temperature(std::string_view value, bool metric) {
  if (!metric) return std::string(value);
  return std::to_string(static_cast<long>(std::floor(Val(value) * 0.555 - 17.26)));
}

}  // namespace

int RawWeatherForm(std::string_view payload, int& payloadLength) {
  int length = Len(payload);
  char first = At(payload, 1);
  if (first == '*') first = '#';
  if (length == 46 || length == 50) length = 42;
  if (length == 53 || length == 57) length = 49;
  payloadLength = length;
  if (first == '#' && length == 14) return 0;
  if (Left(payload, 4) == "$ULT" && length == 49) return 3;
  if (Left(payload, 2) == "!!" && length == 42) return 0;
  return -1;
}

// e.g. ":!!008A000F029300002782032C--------00DD034F00000062" (Peet Bros data logger)
//      ":$ULTW0000000002361F6727C90006B9EA000102C7003600B400000000" read from "LTW..."
std::string WxTextOf(std::string_view t, int payloadLength, double* speedOut) {
  const int length = Len(t);
  std::string gust = "g...";
  std::string rainHour = "r...";
  std::string rainDay = "p...";
  std::string humidity;
  std::string pressure;
  std::string tag;
  double direction = 0;
  double speed = 0;
  double temperature = 0;

  if (length == 15) {
    tag = "dUII";
    direction = std::floor(HexValue(t, 3, 1) * 22.5);
    speed = HexValue(t, 4, 2);
    if (At(t, 2) == '#') speed = std::floor(speed / 1.6);
    temperature = HexValue(t, 6, 2) - 56;
    const int counter = HexValue(t, 12, 4);
    if (counter != 0) rainHour = "#" + PadNumber(counter, 4);
    if (payloadLength == 14) tag = "dUIIr";
  } else if (length == 43 || length == 47 || length == 51 || length == 55) {
    tag = "dU2k";
    speed = std::nearbyint(HexValue(t, 4, 4) / 16.0);
    direction = std::floor(HexValue(t, 10, 2) * 1.40625);
    temperature = std::nearbyint(HexValue(t, 12, 4) / 10.0);
    const int counter = HexValue(t, 16, 4);
    pressure = "b" + RightAligned(std::to_string(HexValue(t, 20, 4)), 5);
    int humidityCol = 28;
    if (payloadLength != 0) {
      tag = "dU2kr";
      rainHour.clear();
      rainDay = "#" + PadNumber(counter, 4);
    }
    if (payloadLength == 49) {
      tag = "dUpkm";
      rainHour = "P" + Pad3(HexValue(t, 48, 4));
      gust = "g" + Pad3(speed);
      speed = std::nearbyint(HexValue(t, 52, 4) / 16.0);
      humidityCol = 36;
    }
    humidity = "h" + std::string(Right(Pad3(HexValue(t, humidityCol, 4) / 10.0), 2));
  }

  std::string directionText = Pad3(direction);
  if (directionText == "000") directionText = "360";
  if (temperature > 3200) temperature -= 6553;
  if (speedOut != nullptr) *speedOut = speed;
  return "_" + directionText + "/" + Pad3(speed) + gust + "t" + Pad3(temperature) + rainHour +
         rainDay + "...." + humidity + pressure + tag;
}

WxSummaryText WxSummary(std::string_view r, bool metric) {
  WxSummaryText out;
  const std::string u = text::UpperText(r);
  std::string speed(Mid(r, 6, 3));
  std::string unit = "mph ";
  if (metric) {
    speed = PadNumber(Val(speed) * 1.61 + 0.5, 3);
    unit = "kph ";
  }

  if (const int k = InStr(9, u, "T"); k > 0) {
    out.temperature = Temperature(Mid(r, k + 1, 3), metric) + kDegree + (metric ? "C  " : "F ");
  }
  if (const int k = InStr(u, "D"); k > 0 && k < 30) {
    out.dewRain = "Dew" + Temperature(Mid(r, k + 1, 3), metric) + kDegree;
  }
  const int rain = InStr(u, "R");
  const int counter = InStr(u, "#");
  const int day = InStr(u, "P");
  if (rain > 0 && rain < 18 && Mid(r, rain + 1, 3) != "000") {
    out.dewRain +=
        "R0" + std::string(Mid(r, rain + 1, 1)) + "." + std::string(Mid(r, rain + 2, 2)) + kInch;
  } else if (counter > 0 && counter < 20) {
    out.dewRain += "#" + std::string(Mid(r, counter + 1, 2)) + "." +
                   std::string(Mid(r, counter + 3, 2)) + kInch;
  } else if (day > 0 && day < 27) {
    out.dewRain +=
        "P0" + std::string(Mid(r, day + 1, 1)) + "." + std::string(Mid(r, day + 2, 2)) + kInch;
  }

  if (const int k = InStr(u, "B"); k > 0 && k < 33) {
    const char fifth = At(r, k + 5);
    std::string value;
    char tenths = '0';
    if (fifth == '/') {
      value = std::string(Mid(r, k + 1, 3));
    } else if (fifth == 'h' || fifth == 'g') {
      value = std::string(Mid(r, k + 1, 3));
      tenths = At(r, k + 4);
    } else {
      value = std::string(Mid(r, k + 1, 4));
      tenths = At(r, k + 5);
    }
    if (value.size() == 3) value.insert(0, value[0] <= '1' ? "1" : " ");
    if (tenths == '\0') tenths = ' ';
    out.pressure = value + "." + tenths;
  }

  const int g = InStr(u, "G");
  const std::string gust = g > 0 ? std::string(Mid(r, g, 4)) : "g...";
  if (At(r, 5) == '/') out.summary = std::string(Mid(r, 2, 3)) + ":" + speed + gust + unit;
  return out;
}

}  // namespace kivo
