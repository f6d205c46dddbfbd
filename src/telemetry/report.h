#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

inline constexpr int kAnalogChannels = 5;
inline constexpr int kDigitalBits = 8;

// One telemetry report as sent: the values before any scaling.
struct TelemetryReport {
  int sequence = -1;  // -1: "MIC" or none
  std::array<float, kAnalogChannels> values{};
  uint8_t present = 0;  // bit k: analog channel k + 1 was sent
  uint8_t bits = 0;     // bit k: digital bit B(k + 1)
  bool hasBits = false;

  bool Has(int channel) const { return channel >= 0 && channel < 5 && (present >> channel) & 1; }
  bool Bit(int k) const { return k >= 0 && k < 8 && (bits >> k) & 1; }
};

// e.g. "T#005,199,000,255,073,123,01101001" or "T#MIC,026,---,043,---,---";
// decimals and short reports (fewer values, no bits) are read as well. A
// comment may follow the bits. Nothing when the payload is no report.
std::optional<TelemetryReport> ParseTelemetryReport(std::string_view payload);

// Base-91 telemetry in a comment, e.g. "|!9'X$u|": the report and where its
// text stands (from the first "|", length with both bars).
struct CommentTelemetry {
  TelemetryReport report;
  std::size_t at = 0;
  std::size_t length = 0;
};
std::optional<CommentTelemetry> FindCommentTelemetry(std::string_view comment);

// Takes base-91 telemetry out of a text from a column on (0-based), as a
// "!DAO!" is taken out; the report when there was one.
std::optional<TelemetryReport> TakeCommentTelemetry(std::string& text, std::size_t from);

}  // namespace kivo
