#pragma once

#include <string_view>

#include "pages/page_parts.h"
#include "platform/platform.h"

namespace kivo {

// The telemetry pages of one station (TelemetryState::pageKey):
// "TLM" its latest values, "TLMG" the curves of its channels and "WXG" of
// its weather, over TelemetryState::graphHours.
bool IsTelemetryPage(const PageParts& st);
void ShowTelemetryPage(PageParts& st, Platform& p, std::string_view key, std::string_view page);

// Y: on a telemetry page the TELEMETRY menu (another page or span); on a
// positions page the telemetry page of the row under the list cursor; on the
// map that of the hooked station (else of the weather station watched).
void TelemetryKey(PageParts& st, Platform& p);

// A page showing this station is drawn again with what just came.
void RefreshTelemetryPage(PageParts& st, Platform& p, std::string_view key);

}  // namespace kivo
