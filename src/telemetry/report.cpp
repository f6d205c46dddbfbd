#include "telemetry/report.h"

#include <cmath>
#include <cstdlib>

namespace kivo {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A plain decimal number such as "199", "13.2" or "-4.5"; nothing else.
std::optional<float> Number(std::string_view s) {
  s = Trim(s);
  if (s.empty() || s.size() > 16) return std::nullopt;
  std::size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
  int digits = 0;
  int dots = 0;
  for (std::size_t k = i; k < s.size(); ++k) {
    if (IsDigit(s[k])) {
      ++digits;
    } else if (s[k] == '.' && ++dots == 1) {
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  const std::string text(s);
  const double v = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return std::nullopt;
  return static_cast<float>(v);
}

int Base91Pair(char a, char b) {
  return (static_cast<unsigned char>(a) - 33) * 91 + (static_cast<unsigned char>(b) - 33);
}

bool Base91Char(char c) {
  return c >= '!' && c <= '{';
}

}  // namespace

std::optional<TelemetryReport> ParseTelemetryReport(std::string_view payload) {
  if (payload.size() < 3 || payload[0] != 'T' || payload[1] != '#') return std::nullopt;
  std::string_view rest = payload.substr(2);
  TelemetryReport r;
  // The sequence: "MIC" (with or without its comma) or up to five digits.
  std::size_t n = 0;
  if (rest.substr(0, 3) == "MIC") {
    n = 3;
  } else {
    while (n < rest.size() && n < 5 && IsDigit(rest[n])) ++n;
    if (n == 0) return std::nullopt;
    r.sequence = std::atoi(std::string(rest.substr(0, n)).c_str());
  }
  rest = rest.substr(n);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (!rest.empty() && rest.front() == ',') rest.remove_prefix(1);

  int field = 0;
  while (field < kAnalogChannels && !rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view value = rest.substr(0, comma);
    if (const auto v = Number(value)) {
      r.values[static_cast<std::size_t>(field)] = *v;
      r.present |= static_cast<uint8_t>(1u << field);
    } else if (Trim(value).find_first_not_of('-') != std::string_view::npos) {
      // Not a number nor a "---" placeholder: the comment begins here.
      rest = {};
      break;
    }
    ++field;
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  }
  if (field == kAnalogChannels && rest.size() >= 1) {
    std::size_t k = 0;
    uint8_t bits = 0;
    while (k < rest.size() && k < kDigitalBits && (rest[k] == '0' || rest[k] == '1')) {
      if (rest[k] == '1') bits |= static_cast<uint8_t>(1u << k);
      ++k;
    }
    if (k == kDigitalBits) {
      r.bits = bits;
      r.hasBits = true;
    }
  }
  if (r.present == 0 && !r.hasBits) return std::nullopt;
  return r;
}

std::optional<CommentTelemetry> FindCommentTelemetry(std::string_view comment) {
  for (std::size_t at = comment.find('|'); at != std::string_view::npos;
       at = comment.find('|', at + 1)) {
    // The longest sound block first: the sequence, up to five values, the bits.
    for (std::size_t len = 14; len >= 4; len -= 2) {
      const std::size_t end = at + 1 + len;
      if (end >= comment.size() || comment[end] != '|') continue;
      const std::string_view body = comment.substr(at + 1, len);
      bool sound = true;
      for (char c : body) sound = sound && Base91Char(c);
      if (!sound) continue;
      CommentTelemetry out;
      out.at = at;
      out.length = len + 2;
      const int pairs = static_cast<int>(len / 2);
      out.report.sequence = Base91Pair(body[0], body[1]);
      const int values = std::min(pairs - 1, kAnalogChannels);
      for (int v = 0; v < values; ++v) {
        const std::size_t c = static_cast<std::size_t>(2 + 2 * v);
        out.report.values[static_cast<std::size_t>(v)] =
            static_cast<float>(Base91Pair(body[c], body[c + 1]));
        out.report.present |= static_cast<uint8_t>(1u << v);
      }
      if (pairs == 7) {
        out.report.bits = static_cast<uint8_t>(Base91Pair(body[12], body[13]) & 0xFF);
        out.report.hasBits = true;
      }
      return out;
    }
  }
  return std::nullopt;
}

std::optional<TelemetryReport> TakeCommentTelemetry(std::string& text, std::size_t from) {
  if (from >= text.size()) return std::nullopt;
  const auto found = FindCommentTelemetry(std::string_view(text).substr(from));
  if (!found) return std::nullopt;
  text.erase(from + found->at, found->length);
  return found->report;
}

}  // namespace kivo
