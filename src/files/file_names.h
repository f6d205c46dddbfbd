#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

namespace kivo {

// The path builder every save and load uses: a name without a "." from its
// third character on gains "." + ext; unless it has a drive (second character
// ":") or begins with "\" or "..", it goes into dir. "FOO" with ("BAKS",
// "BK") gives "BAKS\FOO.BK"; "\SHARE\BACKUP.BK" and "BAKS\FOO.BK" stay as they are.
std::string BuildPath(std::string_view name, std::string_view dir, std::string_view ext);

// A dated name: prefix + LocalStamp (DDHHMM), e.g. "TK211633".
std::string DatedName(std::string_view prefix, std::string_view localStamp);

// Case-insensitive test of a name's end ("baks\backup.bk" ends in "BACKUP.BK").
bool EndsWithNoCase(std::string_view text, std::string_view end);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace kivo
