#pragma once

#include <string_view>

#include "net/net_parts.h"
#include "platform/platform.h"

namespace kivo {

// A line heard on the radio: where its source was heard, for the gate below.
void NoteHeardOnRadio(NetParts& st, Platform& p, std::string_view line);
// A line from the internet: its source noted as heard there; a message to a
// station heard on the radio goes to the TNC as a third-party packet, as
// DecideToRf allows, followed by the sender's latest position once in 30
// minutes. Every decision on a message is logged with its reason.
void InternetToRadio(NetParts& st, Platform& p, std::string_view line);

}  // namespace kivo
