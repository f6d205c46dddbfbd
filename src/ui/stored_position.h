#pragma once

#include <string_view>

#include "platform/platform.h"
#include "ui/ui_parts.h"

namespace kivo {

// Stores state.handover.newPositText into row currentStation: the station
// moves on a shown map (the view follows a tracked one), a move extends the
// track history (saved to its file when full), and the positions page shows
// the new line. During the internet server's connect-time burst only the row
// is written.
void StorePosition(UiParts& st, Platform& p);
// The same for another record text (a waiting or deferred GPS fix).
void StorePosition(UiParts& st, Platform& p, std::string_view text);

}  // namespace kivo
