#pragma once

#include <string>
#include <string_view>

namespace kivo {

// A bare sentence line of the own GPS ("$GPGGA,...", "$PGRMZ,..."): "$",
// five letters or digits, a comma.
bool IsBareNmea(std::string_view line);

// Moves position (1-based) past the next comma. error is set when there is
// no further comma or the next field is empty. Returns false (error set,
// position 1) when position was not inside the line at all.
bool NextField(std::string_view line, int& position, bool& error);

// The four position fields from the comma at or after position:
// DDMM.mm + N/S + "/" + DDDMM.mm + E/W. position ends on the hemisphere.
std::string NmeaLatLon(std::string_view line, int& position, bool& error);
// The same into text, whose room is kept from one call to the next.
void NmeaLatLon(std::string_view line, int& position, bool& error, std::string& text);

// "@" + the day of zuluStamp + the hour and minute of the time field after
// the next comma + "z"; position ends on the time field.
std::string NmeaTime(std::string_view line, int& position, std::string_view zuluStamp);

// Up to n characters of the field at position, cut at its end and filled
// with fill, so a short field never drags the next one into the record.
std::string FieldText(std::string_view line, int position, int n, char fill);

}  // namespace kivo
