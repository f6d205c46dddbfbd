#include "core/prompt.h"
#include "gfx/screen.h"
#include "text/text.h"
#include "transmit/num_text.h"
#include "transmit/paths.h"

namespace kivo {

namespace {

constexpr int kPathRows = 12;
constexpr std::size_t kPathWidth = 64;

std::string_view Name(std::string_view row) {
  return row.substr(0, 2);
}
// A free row holds "*" (or nothing yet).
bool Free(std::string_view row) {
  return transmit::TrimRight(row).empty() || transmit::TrimRight(row) == "*";
}

}  // namespace

SavedPath FindSavedPath(const Settings& s, std::string_view name) {
  // Just the first two characters count, so a longer answer still finds its row.
  const std::string_view key = Name(name);
  for (int i = 1; i <= kPathRows; ++i) {
    const std::string& row = s.savedPaths[static_cast<std::size_t>(i)];
    if (Name(row) == key) {
      return {true, std::string(transmit::TrimRight(row.size() > 2 ? std::string_view(row).substr(2)
                                                                   : std::string_view()))};
    }
  }
  return {};
}

// The two searches and the fallback run in order of preference, each one only while target is
// still 0. Row 0 is not used, which lets 0 mean "none yet".
void SavePath(Settings& s, std::string_view entry) {
  int target = 0;
  for (int i = 1; i <= kPathRows && target == 0; ++i) {
    if (Name(s.savedPaths[static_cast<std::size_t>(i)]) == Name(entry)) target = i;
  }
  // Counting down takes the highest free row: with 3 and 7 free, the entry goes to 7.
  for (int i = kPathRows; i >= 1 && target == 0; --i) {
    if (Free(s.savedPaths[static_cast<std::size_t>(i)])) target = i;
  }
  if (target == 0) target = kPathRows;
  // The limit of 64 characters includes the two-character name.
  s.savedPaths[static_cast<std::size_t>(target)] = std::string(entry.substr(0, kPathWidth));
}

void DeletePath(Settings& s, std::string_view name) {
  for (int i = 1; i <= kPathRows; ++i) {
    std::string& row = s.savedPaths[static_cast<std::size_t>(i)];
    // The whole name is compared here, so it must be exactly the two characters; a longer one
    // deletes nothing.
    if (Name(row) == name) row = "*";
  }
}

float PrimaryPathPercent(const Settings& s) {
  // Alternates of 20, 10 and 0 leave 70 for the primary path.
  return 100 - s.altPaths[1].percent - s.altPaths[2].percent - s.altPaths[3].percent;
}

void ShowSavedPaths(TransmitParts& st, Platform& p) {
  Settings& s = st.settings;
  st.screen.textScreen = false;
  st.screen.currentPage = "DIGipath";
  p.screen.Clear(s.backColour);
  p.screen.FillBox(0, 0, 639, static_cast<int>(2.3f * st.screen.rowHeight), 9);
  p.screen.PrintAt(2, 3, " DIGIPEATER PATHS SAVED ", 15);
  p.screen.PrintAt(2, 58, " AltPATH Usage (%) ", 15);
  s.altPaths[0].percent = PrimaryPathPercent(s);
  for (int i = 1; i <= kPathRows; ++i) {
    const std::string& row = s.savedPaths[static_cast<std::size_t>(i)];
    std::string line = std::string(std::string_view(row).substr(0, 58));
    for (const AltPath& alt : s.altPaths) {
      if (!alt.name.empty() && alt.name == Name(row)) line += transmit::PrintNum(alt.percent);
    }
    p.screen.PrintAt(3 + i, 1, line, s.foreColour);
  }
}

void PathMenu(TransmitParts& st, Platform& p) {
  Settings& s = st.settings;
  std::string prompt = "Enter/List/Save/Del/Alt,";
  for (int i = 1; i <= kPathRows; ++i) {
    if (i > 1) prompt += ",";
    prompt += " " + std::string(Name(s.savedPaths[static_cast<std::size_t>(i)]));
  }
  std::string answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  answer = text::UpperText(answer);
  st.screen.lastCommand = answer;  // as every menu leaves its choice

  if (answer == "L") {
    ShowSavedPaths(st, p);
  } else if (answer == "S") {
    ShowSavedPaths(st, p);
    ShowPromptLine(st, p,
                   " Enter TWO letter path NAME followed by  VIA  and then DIGI LIST (with commas)",
                   14);
    std::string q = "Path NAME, VIA and DIGIs";
    std::string entry;
    PromptText(st, p, q, entry, value);
    if (entry.size() > 4) SavePath(s, text::UpperText(entry));
  } else if (answer == "D") {
    ShowSavedPaths(st, p);
    std::string q = " Delete which TWO letter path name?";
    std::string name;
    PromptText(st, p, q, name, value);
    DeletePath(s, text::UpperText(name));
  } else if (answer == "A") {
    ShowSavedPaths(st, p);
    bool done = false;
    for (int i = 1; i <= 3; ++i) {
      AltPath& alt = s.altPaths[static_cast<std::size_t>(i)];
      std::string name;
      if (!done) {
        std::string q = "Enter up to 3 two character Alt paths (Hit ENTER when done) " + alt.name;
        PromptText(st, p, q, name, value);
        done = name.empty();
      }
      if (done) {
        alt.name.clear();
        alt.percent = 0;
        continue;
      }
      alt.name = text::UpperText(name).substr(0, 2);
      std::string q = "Enter PERCENTAGE for " + alt.name + " Path";
      std::string pct;
      float percent = 0;
      PromptText(st, p, q, pct, percent);
      alt.percent = percent > 50 ? 50 : percent;
    }
  } else if (!answer.empty() && answer != "E") {
    const SavedPath found = FindSavedPath(s, answer);
    if (found.found) {
      s.altPaths[0].name = answer.substr(0, 2);
      s.digiPath = s.homePath;
    } else {
      ShowPromptLine(st, p,
                     "NO Digipath saved under that name.  Use OPS-DIGI-S to save a Digipath.", 12);
    }
  }
  if (st.screen.currentPage == "DIGipath") ShowSavedPaths(st, p);
}

}  // namespace kivo
