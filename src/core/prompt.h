#pragma once

#include <string>
#include <string_view>

#include "core/core_parts.h"
#include "platform/platform.h"

namespace kivo {

// One step of a wait for the operator: the station's ports are served
// (st.loop.promptWait, which the program sets before anything prompts).
void PromptWaitStep(CoreParts& st);

// The key for the dispatcher: the pending loop.lineBuffer, else one key from
// the keyboard (extended keys as "\0" + scan code), else "".
std::string NextKey(CoreParts& st, Platform& p);

// One-key menu on the bottom row; "H" means "Hit any key to continue...".
// Upper-cased key, or "" on Enter or after 30 seconds.
std::string PromptKey(CoreParts& st, Platform& p, std::string_view text);
// Line entry above the prompt row. An answer of "X" on entry only shows the
// prompt. The typed answer (case kept) also goes into prompt; a non-empty
// answer is upper-cased and its number goes to value.
void PromptText(CoreParts& st, Platform& p, std::string& prompt, std::string& answer, float& value);

// Reads a typed line (Enter ends it), echoed from a row and column; Backspace
// edits, Escape clears, and Escape on an empty line ends it empty with
// screen.lineEscaped set. Ends as Enter would when the host stops.
std::string ReadKeyLine(CoreParts& st, Platform& p, int row, int col);

// Clears the screen for a text page: back to graphics from a text screen, on
// the shown page when there are two.
void ClearForText(CoreParts& st, Platform& p);

void ShowCorner(CoreParts& st, Platform& p, std::string_view text, int colour);
void ShowTopLine(CoreParts& st, Platform& p, std::string_view text, int colour);
void ShowInfoLine(CoreParts& st, Platform& p, std::string_view text, int colour);
void ShowPromptLine(CoreParts& st, Platform& p, std::string_view text, int colour);
void ShowBottomLine(CoreParts& st, Platform& p, std::string_view text, int colour);
// Busy wait on the clock (yielding), across midnight.
void PauseSeconds(CoreParts& st, Platform& p, double seconds);
void AlertSound(CoreParts& st, Platform& p, int kind);

}  // namespace kivo
