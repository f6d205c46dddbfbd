#pragma once

#include <ctime>
#include <string>

namespace kivo {

// The station's folders, created in every home.
inline constexpr const char* kHomeFolders[] = {"BAKS",     "HSTS", "LOGS",   "MAPS",
                                               "MAPLISTS", "POS",  "README", "SYSTEM"};

// The home to use: the option if given, else $KIVO_HOME, else ~/.local/share/kivo.
std::string ChooseHome(const std::string& option);

// The installation data to seed from: ../share/kivo beside the program when
// it is installed, else the source tree's data/ the program was built from.
std::string InstallDataDir();

// Creates the home and its folders and copies in every installation file the
// home does not have yet (names compared case-insensitively, so the operator's
// own "system\symbols.sys" is kept). 0, or a failure code and a reason.
int PrepareHome(const std::string& home, const std::string& dataDir, std::string& whyNot);

// Temporaries of replaced files that a killed save left behind (older than a
// minute before now, so another run's save in flight is spared), removed.
struct StaleFiles {
  int files = 0;
  long long bytes = 0;
};
StaleFiles RemoveStaleTemporaries(const std::string& home, std::time_t now);

}  // namespace kivo
