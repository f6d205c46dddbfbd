#include "core/text_page.h"

#include <string>
#include <vector>

namespace kivo {

void LeaveDoze(CoreParts& st, Platform& p) {
  if (!st.screen.textScreen) return;
  st.screen.textScreen = false;
  p.screen.SetMode(st.screen.screenMode);
  p.screen.SetTextRows(st.screen.textRows);
  st.screen.mapStale = true;
}

void ClearTextPage(CoreParts& st, Platform& p) {
  LeaveDoze(st, p);
  if (st.screen.twoPages) p.screen.SetPages(0, st.screen.visiblePage);
  p.screen.Clear();
  if (st.screen.twoPages) {
    p.screen.SetPages(0, 0);
    st.screen.visiblePage = 0;
  }
}

int ListFilesAt(CoreParts& st, Platform& p, std::string_view pattern, int row) {
  std::vector<std::string> names;
  p.files.List(pattern, names);
  // Four names to a row, so a full folder still leaves room below.
  for (std::size_t i = 0; i < names.size() && row < st.screen.textRows - 3; i += 4) {
    std::string text;
    for (std::size_t j = i; j < i + 4 && j < names.size(); ++j) {
      std::string name = names[j].substr(0, 19);
      name.resize(20, ' ');
      text += name;
    }
    p.screen.PrintAt(row++, 1, text, st.settings.foreColour);
  }
  return row;
}

}  // namespace kivo
