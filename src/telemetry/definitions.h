#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "telemetry/report.h"

namespace kivo {

// What a telemetry station says its channels mean, from the four messages
// it sends to its own call. Channels 0-4 are the analog values, 5-12 the bits.
struct TelemetryNames {
  static constexpr int kChannels = kAnalogChannels + kDigitalBits;
  static constexpr std::size_t kFieldWidth = 20;  // longer names and units are cut
  static constexpr std::size_t kTitleWidth = 40;

  std::array<std::string, kChannels> names;
  std::array<std::string, kChannels> units;  // units, then the bits' labels
  // value = a * x * x + b * x + c
  std::array<std::array<float, 3>, kAnalogChannels> eqns{
      {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}};
  uint8_t sense = 0xFF;  // bit k: B(k + 1) is "on" when it reads 1
  std::string title;
  uint8_t have = 0;  // which of the messages came (kParm... bits)

  static constexpr uint8_t kParm = 1, kUnit = 2, kEqns = 4, kBits = 8;
};

// The kind of a definition message text, 0 when it is none: kParm for
// "PARM.", kUnit for "UNIT.", kEqns for "EQNS.", kBits for "BITS.".
uint8_t DefinitionKind(std::string_view text);

// e.g. "PARM.Battery,Temp,,,,Door"  "UNIT.V,C"  "EQNS.0,0.1,0,0,0.5,-40"
//      "BITS.11111111,Solar site"
// Files one message; a later message of a kind replaces all of that kind
// (fields it leaves out read as unnamed, or as the default 0,1,0 equation).
// False when the text is no definition.
bool ApplyDefinition(std::string_view text, TelemetryNames& names);

// A channel's value through its equation.
float ScaledValue(const TelemetryNames& names, int channel, float raw);

// A bit reads "on" when it matches its sense.
bool BitOn(const TelemetryNames& names, int bit, const TelemetryReport& report);

// "A1".."A5", "B1".."B8" when the station named none.
std::string ChannelName(const TelemetryNames& names, int channel);

}  // namespace kivo
