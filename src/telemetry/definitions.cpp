#include "telemetry/definitions.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace kivo {
namespace {

// Printable text only, cut to a width, without blanks at either end.
std::string Field(std::string_view s, std::size_t width) {
  std::string out;
  for (char c : s) {
    if (out.size() >= width) break;
    const auto u = static_cast<unsigned char>(c);
    out += u >= 32 && u < 127 ? c : '?';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  const std::size_t first = out.find_first_not_of(' ');
  return first == std::string::npos ? std::string{} : out.substr(first);
}

std::vector<std::string_view> Split(std::string_view s) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t comma = s.find(',');
    out.push_back(s.substr(0, comma));
    if (comma == std::string_view::npos || out.size() > 40) break;
    s = s.substr(comma + 1);
  }
  return out;
}

// A message number ("{12", "{AB}CD") ends the text; it is no part of the definition.
std::string_view WithoutNumber(std::string_view text) {
  const std::size_t brace = text.rfind('{');
  if (brace != std::string_view::npos && text.size() - brace <= 12) text = text.substr(0, brace);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool NumberOr(std::string_view s, float fallback, float& out) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  out = fallback;
  if (s.empty() || s.size() > 24) return false;
  const std::string text(s);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e12) return false;
  out = static_cast<float>(v);
  return true;
}

}  // namespace

uint8_t DefinitionKind(std::string_view text) {
  const std::string_view word = text.substr(0, 5);
  if (word == "PARM.") return TelemetryNames::kParm;
  if (word == "UNIT.") return TelemetryNames::kUnit;
  if (word == "EQNS.") return TelemetryNames::kEqns;
  if (word == "BITS.") return TelemetryNames::kBits;
  return 0;
}

bool ApplyDefinition(std::string_view text, TelemetryNames& names) {
  const uint8_t kind = DefinitionKind(text);
  if (kind == 0) return false;
  const std::vector<std::string_view> fields = Split(WithoutNumber(text.substr(5)));
  const auto field = [&fields](std::size_t i) {
    return i < fields.size() ? fields[i] : std::string_view{};
  };
  switch (kind) {
    case TelemetryNames::kParm:
    case TelemetryNames::kUnit: {
      auto& target = kind == TelemetryNames::kParm ? names.names : names.units;
      for (std::size_t i = 0; i < target.size(); ++i)
        target[i] = Field(field(i), TelemetryNames::kFieldWidth);
      break;
    }
    case TelemetryNames::kEqns:
      for (std::size_t ch = 0; ch < names.eqns.size(); ++ch) {
        const float defaults[3] = {0, 1, 0};
        for (std::size_t k = 0; k < 3; ++k)
          NumberOr(field(ch * 3 + k), defaults[k], names.eqns[ch][k]);
      }
      break;
    case TelemetryNames::kBits: {
      const std::string_view sense = field(0);
      uint8_t bits = 0xFF;
      if (sense.size() >= kDigitalBits) {
        bits = 0;
        for (int k = 0; k < kDigitalBits; ++k) {
          if (sense[static_cast<std::size_t>(k)] == '1') bits |= static_cast<uint8_t>(1u << k);
        }
      }
      names.sense = bits;
      // The title is the rest of the text after the first comma, commas and all.
      const std::string_view rest = WithoutNumber(text.substr(5));
      const std::size_t comma = rest.find(',');
      names.title = comma == std::string_view::npos
                        ? ""
                        : Field(rest.substr(comma + 1), TelemetryNames::kTitleWidth);
      break;
    }
  }
  names.have |= kind;
  return true;
}

float ScaledValue(const TelemetryNames& names, int channel, float raw) {
  if (channel < 0 || channel >= kAnalogChannels) return raw;
  const auto& e = names.eqns[static_cast<std::size_t>(channel)];
  const double x = raw;
  const double v =
      static_cast<double>(e[0]) * x * x + static_cast<double>(e[1]) * x + static_cast<double>(e[2]);
  return std::isfinite(v) ? static_cast<float>(v) : 0.0F;
}

bool BitOn(const TelemetryNames& names, int bit, const TelemetryReport& report) {
  if (bit < 0 || bit >= kDigitalBits) return false;
  return report.Bit(bit) == (((names.sense >> bit) & 1) != 0);
}

std::string ChannelName(const TelemetryNames& names, int channel) {
  if (channel < 0 || channel >= TelemetryNames::kChannels) return {};
  const std::string& n = names.names[static_cast<std::size_t>(channel)];
  if (!n.empty()) return n;
  return channel < kAnalogChannels ? "A" + std::to_string(channel + 1)
                                   : "B" + std::to_string(channel - kAnalogChannels + 1);
}

}  // namespace kivo
