#pragma once

#include <string>
#include <string_view>

namespace kivo {

// |x| rounded to a whole number with leading zeros, cut to its last n
// characters; a negative x gets "-" as its first character.
std::string PadNumber(double x, int n);

// DDDMM.mm of |x| degrees (8 characters, no sign: the hemisphere carries it).
// Minutes that round to 60.00 carry into the degrees.
std::string FormatDegrees(double x);

// DDMM.mmN/DDDMM.mmW from decimal degrees, latitude north and longitude west
// positive; the "/" stands where the symbol table goes.
std::string FormatLatLon(double lat, double lon);

// The whole number that three base-91 characters stand for, from a 1-based
// column of text; characters outside the text count as blanks.
long Base91Value(std::string_view text, int start);

// The early compressed form of a position: "(" + three latitude and three
// longitude characters + " @$".
std::string CompressedText(double lat, double lon);

}  // namespace kivo
