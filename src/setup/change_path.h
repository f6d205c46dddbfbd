#pragma once

#include "platform/platform.h"
#include "setup/setup_parts.h"

namespace kivo {

// The OPS menu's Digipath: shows the TNC's path and sets a new one, the
// status line following what the TNC accepted.
void ChangePath(SetupParts& st, Platform& p);

}  // namespace kivo
