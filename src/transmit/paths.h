#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "transmit/transmit_parts.h"

namespace kivo {

// Asks the TNC for its UNPROTO setting and keeps the " VIA ..." part in DigiPath.
void QueryPath(TransmitParts& st, Platform& p);
// The saved-path menu: Enter, List, Save, Del, Alt or a saved name (left in LastCommand).
void PathMenu(TransmitParts& st, Platform& p);
// The page of saved paths with the alternate-path shares.
void ShowSavedPaths(TransmitParts& st, Platform& p);

struct SavedPath {
  bool found = false;
  std::string path;  // the row from character 3, trailing blanks removed
};
SavedPath FindSavedPath(const Settings& s, std::string_view name);

// The path part of the TNC's answer to "UN ", or "" when there is none.
std::string PathFromUnprotoAnswer(std::string_view line);
// Stores "NN VIA ..." into the saved paths: over the same name, else the
// highest free row, else row 12.
void SavePath(Settings& s, std::string_view entry);
// Frees every row saved under a name.
void DeletePath(Settings& s, std::string_view name);
// Entry 0's share: what the alternates leave.
float PrimaryPathPercent(const Settings& s);
// The BANDS choice's effect on the path: HF drops a RELAY path, VHF gives an
// empty path " VIA RELAY".
void BandPathChange(Settings& s, bool toHf);

}  // namespace kivo
