#pragma once

#include <string>

#include "platform/platform.h"
#include "ui/ui_parts.h"

namespace kivo {

// FILE: Append, DOS, Load, OrderLists, Print>, Replay, Save, Zero (and N, the shared backup).
void FileMenu(UiParts& st, Platform& p);
// INPUTS: AddOBJ, DF, Groups, MYdata>, PwrHtGain (ignored while Locked).
void InputsMenu(UiParts& st, Platform& p);
// OPERATIONS: COMM, Digipath, (E), Find, Ping, Query, ReplayTrks.
void OperationsMenu(UiParts& st, Platform& p);
// JUST: the station kinds the map and the restricted positions page show.
void JustMenu(UiParts& st, Platform& p);
// CMDS: Enter on a positions page, for the row under the list cursor.
void CmdsMenu(UiParts& st, Platform& p);
// L-LIST: Enter on the latest-status page, for the status row under the cursor.
void LListMenu(UiParts& st, Platform& p);
// Moves station row CurrentStation to the cursor through the station edit dialog.
void MoveStation(UiParts& st, Platform& p);
// The end of a Move: the row (CurrentStation, from the store buffer) goes on
// the air as the operator's own report at the next pass.
void PutOnAir(UiParts& st, Platform& p);
// Find by call prefix or "[" grid square; the result code (0 none, 1-7).
int Find(UiParts& st, Platform& p);
// Find's grid square on the map just drawn: the square boundaries and the cursor's locator.
void MarkGridSquare(UiParts& st, Platform& p);
// The save-view prompt (the MAPS menu's result 8).
void SaveViewPrompt(UiParts& st, Platform& p);
// The operator's shell, with the text rows kept as they were.
void DosShell(UiParts& st, Platform& p);

}  // namespace kivo
