#pragma once

#include <string>

#include "df/df_parts.h"
#include "platform/platform.h"

namespace kivo {

// The digits of a "PHG"/"DFS" field, each 0..9 so the field keeps its 8
// characters.
int PowerDigit(double watts);      // floor(sqrt(watts)), 10 W gives 3
int StrengthDigit(double value);   // the DF signal strength 0..9
int HeightDigit(double feet);      // floor(log2(feet / 10) + 0.5), 20 ft gives 1
int GainDigit(double db);          // the gain in whole dB
int DirectivityDigit(double deg);  // 45 degrees a step, 0 omni
// A direction or bearing brought into 0..360 (370 gives 10, -90 gives 270).
double Within360(double degrees);

// "PHG" (phg true) or "DFS" + the four digits + "/".
std::string PhgField(bool phg, int first, int height, int gain, int direction);
// Writes an 8-character field into columns 38-45 of a record, first moving a
// plain comment that starts at column 38 eight columns on. Area objects keep
// their record as it is.
void PutPhgField(Record80& record, std::string_view field);

// Asks for power (mode not 0) or signal strength (mode 0), height, gain and
// direction, writes the field into the record and returns it.
std::string PhgEntry(DfParts& st, Platform& p, int mode, Record80& record);

// The DF entry on a record: a bearing of 0 makes an omni "DFS" report, any
// other bearing a beam heading "/BBB/9RQ/DFreport" from column 45 with the DF
// symbol, which goes out at the next pass and expires after 2 hours.
void DfEntry(DfParts& st, Platform& p, Record80& record);

// The beam heading's text from column 45 for a bearing, the map range and a
// quality key ("" means 8).
std::string BeamText(double bearing, float mapRange, std::string_view qualityKey);

}  // namespace kivo
