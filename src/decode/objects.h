#pragma once

#include <string>
#include <string_view>

#include "decode/decode_parts.h"
#include "decode/rcv_packet.h"
#include "platform/platform.h"

namespace kivo {

// The record of a new own object: name, "+", the time, the position text
// (18 characters, as FormatLatLon writes it) and the comment "object".
std::string OwnObjectRecord(std::string_view name, std::string_view position18,
                            std::string_view zuluStamp);

// The operator's "Add own object": edits the position (starting from
// text18), asks for the name and adds the row; recordText gets the row's
// text. False when no position was entered, the operator gave no name or
// the map is not shown; then no row is added.
bool AddOwnObject(DecodeParts& st, Platform& p, std::string& text18, std::string& recordText);

}  // namespace kivo
