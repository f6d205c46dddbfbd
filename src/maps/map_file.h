#pragma once

#include <string>
#include <string_view>

#include "maps/map_parts.h"

namespace kivo {

// The number at the start of a text (after blanks), 0 when there is none.
// end, when given, receives the index just past the number.
double LeadingNumber(std::string_view text, std::size_t* end = nullptr);

// Three characters of a compressed point: X = 16 (c1-27) + (c3-27) div 8,
// Y = 8 (c2-27) + (c3-27) mod 8. False when a character is below 27.
bool DecodePoint(std::string_view group, int& x, int& y);

struct MapParse {
  bool ok = false;
  std::string error;   // why the file was refused
  std::string notice;  // what was cut off, when the file was too long
  std::string format;  // the format line as written
};

// Reads a whole map file into a slot (name and use count left alone). Y is
// multiplied by the screen's vertical factor and rounded. A refused file
// leaves the slot as it was.
MapParse ParseMapFile(std::string_view bytes, float screenYScale, MapSlot& slot);

// The file behind an index entry name: ".MAP" added when the name has no "."
// from its third character on, "MAPS\" in front unless the name is rooted.
std::string MapFileName(std::string_view entryName);

// Points the redraw at the slot holding the chosen map, loading it when none does.
void FindMapSlot(MapParts& st, Platform& p);
// Loads the chosen index entry into a slot and makes it the current one.
void LoadMap(MapParts& st, Platform& p);
// Ends the program when it cannot run without its maps: the reason stays on
// the screen and in st.map.fatalMessage, and the run unwinds to the loop's end.
[[noreturn]] void EndWithoutMaps(MapParts& st, Platform& p, std::string_view why);

}  // namespace kivo
