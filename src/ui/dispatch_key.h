#pragma once

#include <string>
#include <string_view>

#include "core/text_page.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "ui/ui_parts.h"

namespace kivo {

// Takes at most one key (a key kept by the map drawing first, then the
// pending LineBuffer, then the keyboard), acts on it and runs the after-key
// duties. With no key it returns at once.
void DispatchKey(UiParts& st, Platform& p);

// What follows every key, assigned or not.
void AfterKeyDuties(UiParts& st, Platform& p);

// A one-character key (already upper-cased, in LastCommand).
void OneCharKey(UiParts& st, Platform& p, char key);
// An extended key by its scan code.
void ExtendedKey(UiParts& st, Platform& p, int scanCode);
// PgUp, PgDn, their Ctrl forms and Home: the list side when a list page is
// shown, else the map's range and re-centring. True when the key was one of them.
bool PagingKeys(UiParts& st, Platform& p, int scanCode);

// The map range factor of a paging key on the map (0 when it is not one).
float MapPagingFactor(int scanCode);

// The list pages the paging keys and the list cursor work on.
bool IsPagedList(std::string_view page);
bool OnMap(const UiParts& st);

// Shows the page a letter names ("L", "D", "H", "P", "A", "B", "T", "V").
void ShowPageFor(UiParts& st, Platform& p, std::string_view letter);

// The ALL page; onlyStation keeps the lines of SelectedStation only.
void ShowAll(UiParts& st, Platform& p, bool onlyStation);
// The hooked display of SelectedStation, when one is hooked.
void ShowHookedDisplay(UiParts& st, Platform& p);
// Moves the map cursor by cursor steps north and west and shows the readout.
void StepMapCursor(UiParts& st, Platform& p, float stepsNorth, float stepsWest);
// Alt-E on the bulletin page: every bulletin goes.
void EraseBulletins(UiParts& st);

}  // namespace kivo
