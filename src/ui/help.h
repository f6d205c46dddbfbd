#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "ui/ui_parts.h"

namespace kivo {

// Where ShowTextFile looks: SYSTEM, README, or the name as given.
enum HelpDir { kHelpSystem = 0, kHelpReadme = 1, kHelpAsGiven = 99 };

// The file a help name stands for: ".TXT" added when the name has no "." in
// its last four characters (anywhere after the first for short names), in the
// directory of the mode.
std::string HelpFileName(std::string_view name, int mode);

// F1 and "?": Digi, Files, Help, Symbols, TELNET.
void HelpMenu(UiParts& st, Platform& p);
// What the pager showed: the lines on the page at each wait for a key.
struct PagerStats {
  std::vector<int> pageLines;
  bool found = false;
  bool timedOut = false;
};

// The pager: 23 lines a page, PgDn, Enter or Space for the next page, Down
// for one more line, Q to quit; 75 seconds without a key close it.
PagerStats ShowTextFile(UiParts& st, Platform& p, std::string_view name, int mode);
// The main help page with its frame.
void MainHelp(UiParts& st, Platform& p);

}  // namespace kivo
