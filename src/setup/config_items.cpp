/*
 * Turns single-precision numbers and texts into the comma-separated items of a configuration line
 * and back. ConfigNumber uses LeadingNumber, the reading side, to test each candidate text, so the
 * two must agree on number forms. ItemWriter joins items into one line; ItemReader moves a
 * position along such a line through Next. Items carry no names, so they must be read in the order
 * they were written.
 */
#include "setup/config_items.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kivo::setup {
namespace {

// "%g" text into the station's form: no zero before the point ("0.5" is
// ".5"), an upper-case exponent of at least two digits ("1E+07").
std::string Normalise(const char* text) {
  std::string s(text);
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) s.erase(0, 1);
  if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
  const auto e = s.find('e');
  if (e != std::string::npos) s[e] = 'E';
  return negative ? "-" + s : s;
}

std::string Digits(float v, int precision) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
  return Normalise(buf);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

// Tries 1 to 8 significant digits until the text reads back as v; failing that it uses 9, enough
// to identify any single. 1800 passes at two digits (1.8e+03), so exponent 3 leaves max(0, 2-1-3)
// = 0 decimals; .5 passes at one digit with exponent -1 and gets one decimal. 1E+07 lies outside
// the positional range and keeps its exponent. Infinity and NaN become 0.
std::string ConfigNumber(float v) {
  if (!std::isfinite(v) || v == 0) return "0";
  char buf[64];
  int precision = 1;
  for (; precision < 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(v));
    if (LeadingNumber(buf) == v) break;
  }
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(v));
  const char* e = std::strchr(buf, 'e');
  const int exponent = e != nullptr ? std::atoi(e + 1) : 0;
  // Positional within the range the station prints that way, as %g does.
  if (exponent >= -4 && exponent < 7) {
    const int decimals = std::max(0, precision - 1 - exponent);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  }
  return Normalise(buf);
}

std::string StrNumber(float v) {
  if (!std::isfinite(v) || v == 0) return " 0";
  std::string text = Digits(v, 7);
  return text[0] == '-' ? text : " " + text;
}

std::string PrintNumber(float v) {
  return StrNumber(v) + " ";
}

float LeadingNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  // The accepted characters are copied because strtof needs a terminated text and knows no D
  // exponent, which is stored as E: "12.5D1x" reads as 125.
  std::string number;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) number += s[i++];
  bool digits = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') number += s[i++], digits = true;
  if (i < s.size() && s[i] == '.') {
    number += s[i++];
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') number += s[i++], digits = true;
  }
  if (!digits) return 0;
  // An exponent counts only when digits follow it ("1E+07"; "1E" is 1).
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "E";
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) exponent += s[j++];
    if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      while (j < s.size() && s[j] >= '0' && s[j] <= '9' && exponent.size() < 8) exponent += s[j++];
      number += exponent;
    }
  }
  const float v = std::strtof(number.c_str(), nullptr);
  return std::isfinite(v) ? v : 0;
}

int WholeNumber(float v) {
  // The 2e9 limit lies inside the int range, so the cast cannot overflow. Halves round away from
  // zero: 2.5 gives 3, -2.5 gives -3.
  if (!std::isfinite(v) || std::fabs(v) > 2e9f) return 0;
  return static_cast<int>(std::lround(v));
}

void ItemWriter::Separate() {
  if (!first_) line_ += ',';
  first_ = false;
}

ItemWriter& ItemWriter::Num(float v) {
  Separate();
  line_ += ConfigNumber(v);
  return *this;
}

ItemWriter& ItemWriter::Text(std::string_view s) {
  Separate();
  line_ += '"';
  for (char c : s) {
    if (c == '\r' || c == '\n') continue;
    line_ += c == '"' ? '\'' : c;
  }
  line_ += '"';
  return *this;
}

// raw is a view into the line's text and lives no longer than that text. started_ tells an empty
// line, which has no item, from a trailing comma: in "5," the second call succeeds with an empty
// raw. Commas inside quotes belong to the item, and anything between the closing quote and the
// next comma is skipped.
bool ItemReader::Next(std::string_view& raw, bool quotedAllowed) {
  if (done_) return false;
  while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
  if (pos_ >= line_.size() && !started_) {
    done_ = true;  // an empty line holds no item
    return false;
  }
  started_ = true;
  std::size_t end;
  if (quotedAllowed && pos_ < line_.size() && line_[pos_] == '"') {
    const std::size_t close = line_.find('"', pos_ + 1);
    if (close == std::string_view::npos) {
      done_ = true;  // an unclosed quote: the line is damaged
      return false;
    }
    raw = line_.substr(pos_ + 1, close - pos_ - 1);
    end = line_.find(',', close + 1);
  } else {
    end = line_.find(',', pos_);
    raw = line_.substr(pos_, (end == std::string_view::npos ? line_.size() : end) - pos_);
    while (!raw.empty() && IsBlank(raw.back())) raw.remove_suffix(1);
  }
  if (end == std::string_view::npos) {
    done_ = true;
  } else {
    pos_ = end + 1;
  }
  return true;
}

// On false v is left alone; an item that is present but is no number succeeds and stores 0.
bool ItemReader::Num(float& v) {
  std::string_view raw;
  if (!Next(raw, false)) return false;
  v = LeadingNumber(raw);
  return true;
}

bool ItemReader::Int(int& v) {
  float f = 0;
  if (!Num(f)) return false;
  v = WholeNumber(f);
  return true;
}

bool ItemReader::Text(std::string& s) {
  std::string_view raw;
  if (!Next(raw, true)) return false;
  s = std::string(raw);
  return true;
}

// Unlike the other reads, this one succeeds with nothing left, giving an empty text.
bool ItemReader::Rest(std::string& s) {
  if (done_) {
    s.clear();
    return true;
  }
  while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
  s = std::string(line_.substr(pos_ < line_.size() ? pos_ : line_.size()));
  done_ = true;
  return true;
}

}  // namespace kivo::setup
