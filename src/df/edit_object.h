#pragma once

#include <string>
#include <string_view>

#include "df/df_parts.h"
#include "platform/platform.h"

namespace kivo {

// One extent digit pair of an area: floor(sqrt(degrees x 1500 + 1)), at most 99.
int AreaExtent(double degrees);

// Area shapes as the type digit of the extension.
inline constexpr char kAreaCircle = '0';
inline constexpr char kAreaLine = '1';
inline constexpr char kAreaTriangle = '3';
inline constexpr char kAreaBox = '4';
inline constexpr char kAreaLineEast = '6';  // a line whose far end lies east
// The filled shapes are the plain type digit + 5 ("5", "8", "9").

// The colour part of an area extension: "/" + digit for 0-9, two digits for 10-15.
std::string AreaColour(int colour);
// The 7-character area extension: type, yy, colour, xx.
std::string AreaExtension(char type, int yy, int colour, int xx);

// " POS: " + the first 74 characters of the record on the next-to-last row.
void ShowPosLine(DfParts& st, Platform& p, std::string_view record);

// The guided editor on a record text (row: the table row it belongs to, 0
// the own station, -1 a new object): symbol, course and speed or the area's
// shape, fill and colour, a DF bearing, the comment and the time stamp. The
// record changes only when the operator confirms; the answer ("Y" or "N",
// "" when none came) is left in LineBuffer.
bool EditObject(DfParts& st, Platform& p, std::string& record, int row);

// The INPUTS menu's new object at the cursor (cursorText: its position as a
// record text, 18 characters): position, name, then the editor. On a
// confirmation the row is added (currentStation) and stored holds its text;
// without a position entered nothing is added.
bool ObjectEntry(DfParts& st, Platform& p, std::string_view cursorText, std::string& stored);

}  // namespace kivo
