#pragma once

#include "platform/platform.h"
#include "ui/ui_parts.h"

namespace kivo {

// The Q command: Escape ends at once without saving; "Q" or "X" says goodbye,
// logs off the internet link and saves; any other key resumes.
void Quit(UiParts& st, Platform& p);

}  // namespace kivo
