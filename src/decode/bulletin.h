#pragma once

#include <string>
#include <string_view>

#include "decode/decode_parts.h"
#include "platform/platform.h"

namespace kivo {

// The 12-character key of a bulletin: sender + ">" + an identifier made from
// the addressee ("BLN1", or "BLNAWX" for group bulletins).
std::string BulletinKey(std::string_view sender, std::string_view addressee);

// True when a group bulletin's addressee names one of the operator's groups
// (plain bulletins always pass).
bool BulletinWanted(const DecodeParts& st, std::string_view addressee);

// Keeps a bulletin in the sorted bulletin list; text is the payload from its
// ":" on. Replaces an older one with the same key, ignores exact copies.
// False when a group bulletin is not for us.
bool StoreBulletin(DecodeParts& st, Platform& p, std::string_view sender,
                   std::string_view addressee, std::string_view text);

// Keeps a message between two other stations in the MAIL ring; text is the
// payload from its ":" on. Acknowledgements and repeats are not kept.
void StoreMail(DecodeParts& st, Platform& p, std::string_view sender, std::string_view addressee,
               std::string_view text);

}  // namespace kivo
