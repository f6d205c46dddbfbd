#pragma once

#include <string>
#include <string_view>

// The item forms of the configuration file and the number texts of the
// status rows. Pure: no state, no platform.
namespace kivo::setup {

// The shortest decimal text that reads back as the same single-precision
// value, without blanks: 0, -1, .5, -.25, 1800, 123456.7, 1E+07.
std::string ConfigNumber(float v);

// A number as the station prints it inside texts: a blank or "-" in front,
// at most seven significant digits, no trailing blank (" 20", "-5", " .5").
std::string StrNumber(float v);
// The same followed by the trailing blank of a printed number (" 20 ").
std::string PrintNumber(float v);

// The number at the start of a text after blanks; 0 when there is none.
// Never gives an infinity or NaN (such texts read as 0).
float LeadingNumber(std::string_view s);

// A whole number from a stored single: rounded, 0 when out of range.
int WholeNumber(float v);

// Builds one line of comma-separated items.
class ItemWriter {
 public:
  ItemWriter& Num(float v);
  // A quoted text. A double quote inside would end the item early on
  // reading, so it is written as an apostrophe; line breaks are dropped.
  ItemWriter& Text(std::string_view s);
  const std::string& line() const { return line_; }

 private:
  void Separate();
  std::string line_;
  bool first_ = true;
};

// Reads the items of one line in order. Every read reports false when the
// line has no item left (a short or damaged line).
class ItemReader {
 public:
  explicit ItemReader(std::string_view line) : line_(line) {}
  bool Num(float& v);
  bool Int(int& v);
  // A quoted text up to its closing quote, or an unquoted one up to the
  // next comma with its outer blanks removed.
  bool Text(std::string& s);
  // Everything left on the line, leading blanks removed.
  bool Rest(std::string& s);

 private:
  bool Next(std::string_view& raw, bool quotedAllowed);
  std::string_view line_;
  std::size_t pos_ = 0;
  bool done_ = false;
  bool started_ = false;
};

}  // namespace kivo::setup
