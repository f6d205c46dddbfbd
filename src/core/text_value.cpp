/*
 * Turns text into numbers, numbers into text and keys into a fixed width. The functions share no
 * state, and Val reports no error: it returns what it could read, or 0.
 */
#include "core/text_value.h"

#include <cmath>
#include <cstdio>

namespace kivo {

double Val(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  double sign = 1;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') sign = -1;
    ++i;
  }
  double value = 0;
  bool any = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    any = true;
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      value += (text[i] - '0') * scale;
      scale /= 10;
      any = true;
      ++i;
    }
  }
  if (!any) return 0;
  // An exponent counts only when digits follow it, so "12E" and "12E+" both give 12, while "1.5E2"
  // gives 150.
  if (i + 1 < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    std::size_t j = i + 1;
    int expSign = 1;
    if (text[j] == '-' || text[j] == '+') {
      if (text[j] == '-') expSign = -1;
      ++j;
    }
    int exponent = 0;
    bool digits = false;
    // Stopping at 400 keeps a long run of digits from overflowing the int; exponent never passes
    // 3999.
    while (j < text.size() && text[j] >= '0' && text[j] <= '9' && exponent < 400) {
      exponent = exponent * 10 + (text[j] - '0');
      digits = true;
      ++j;
    }
    if (digits) value *= std::pow(10.0, expSign * exponent);
  }
  return sign * value;
}

std::string NumberText(double value) {
  const float v = static_cast<float>(value);  // numbers are single precision
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(std::fabs(v)));
  std::string digits = buf;
  // "1.5E+08" stays; "0.25" loses its leading zero as the classic form does.
  if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
  // The sign comes from the rounded v, so a negative value too small for single precision prints
  // as " 0 " without a minus.
  return std::string(v < 0 ? "-" : " ") + digits + " ";
}

std::string PadKey(std::string_view key) {
  std::string k(key.substr(0, 9));
  k.resize(9, ' ');
  return k;
}

}  // namespace kivo
