#include <string>
#include <vector>

#include "core/prompt.h"
#include "gfx/screen.h"
#include "symbols/station_drawing.h"
#include "symbols/symbol_pages.h"

namespace kivo {

void JustListPage(SymbolParts& st, Platform& p, std::string_view filter) {
  st.screen.lastCommand = "J";
  ClearForText(st, p);
  st.screen.currentPage = "POSITS-J";
  SymbolState& ss = st.symbols;
  const Tables& t = st.tables;
  const bool toFile = ss.justOutputName != "O";
  std::vector<std::string> out;
  const int pageRows = st.screen.textRows - 9;
  int printed = 0;
  bool pageBreak = false;
  int start = std::max(0, ss.justStartRow);
  for (int row = start; row <= t.stationCount && row < st.tables.StationRows(); ++row) {
    const Record80& r = t.stationRecord[static_cast<size_t>(row)];
    const std::string symbol{r.At(27), r.At(37)};
    // Here "latest" means heard within two hours, whatever the colour.
    const int colour = StationAgeHours(st, p, r.Get(11, 8)) > 2 ? 8 : 15;
    if (!JustMatch(symbol, filter, colour)) continue;
    p.screen.PrintAt(5 + printed, 1, r.Trimmed(), st.settings.foreColour);
    if (toFile) out.emplace_back(r.Trimmed());
    if (++printed > pageRows) {
      ss.justStartRow = row;
      pageBreak = true;
      break;
    }
  }
  if (toFile) p.files.WriteLines(ss.justOutputName, out, Files::Write::kReplace);
  if (!pageBreak) ss.justStartRow = 0;
  const int page = ss.justStartRow / std::max(1, st.screen.textRows - 8) + 1;
  p.screen.PrintAt(2, 3,
                   " Just the selected station/object types are shown... through page" +
                       std::to_string(page) + std::string(9, ' '),
                   st.settings.foreColour);
  p.screen.PrintAt(2, 3,
                   " JUST SELECTED STATIONS through page" + std::to_string(page) +
                       ".  Hit JUST command again for more...",
                   st.settings.foreColour);
}

}  // namespace kivo
