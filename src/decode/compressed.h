#pragma once

#include <string>
#include <string_view>

namespace kivo {

// The base-91 compressed position of the protocol's version 1.0 and later:
// symbol table or overlay, four latitude and four longitude characters,
// symbol code, the "cs" pair and the compression type, 13 characters (or
// 10 when the text ends after the symbol code).
// Whether text begins with one (the table is "/", "\", "A"-"Z" or "a"-"j";
// a digit there starts an uncompressed latitude).
bool IsCompressedPosition(std::string_view text);

// The same report as the uncompressed form writes it: DDMM.mmN, the table
// (an overlay "a"-"j" as its digit), DDDMM.mmW, the symbol code, then
// course/speed "CCC/SSS" or the range "RNGrrrr" in the extension's place,
// an altitude "/A=" + 6 digits leading the comment, and the comment after
// the 13 characters. Text that is no compressed position comes back as it is.
std::string ExpandCompressed(std::string_view text);

// Applies a "!DAO!" of the comment (from 1-based column commentFrom of a
// station record) to the record's latitude and longitude where its
// hundredths of minutes can take it, and takes the "!DAO!" out.
void ApplyDao(std::string& record, int commentFrom);

}  // namespace kivo
