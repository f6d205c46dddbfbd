#include <cctype>
#include <string>
#include <vector>

#include "core/prompt.h"
#include "core/text_value.h"
#include "symbols/draw_symbol.h"
#include "symbols/symbol_pages.h"
#include "symbols/symbol_tables.h"

namespace kivo {

int LoadSymbolNames(SymbolParts& st, Platform& p) {
  SymbolState& ss = st.symbols;
  if (ss.symbolNames[0] == "//None") return 0;
  ShowPromptLine(st, p, "Loading SYM table...", 13);
  std::vector<std::string> lines;
  const int rc = p.files.ReadLines("system\\Symbols.sys", lines);
  if (rc != 0) {
    st.error.errorCode = rc;
    return rc;
  }
  ss.symbolNameCount = 0;
  for (const std::string& line : lines) {
    if (ss.symbolNameCount >= kSymbolNameRows - 1) break;
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    ss.symbolNames[static_cast<size_t>(++ss.symbolNameCount)] = line.substr(start);
  }
  ss.symbolNames[0] = "//None";
  return 0;
}

void ChooseSymbol(SymbolParts& st, Platform& p, std::string& symbol) {
  st.error.traceText = "Cant find SYSTEM\\SYMBOLS.SYS";
  if (LoadSymbolNames(st, p) != 0) return;
  SymbolState& ss = st.symbols;
  const std::string ask = "Enter first letter of Symbol name until found.  Then select choice";
  std::string key = "?";
  int matches = 0;
  int number = 0;
  while (!key.empty() && !(number >= 1 && number <= matches)) {
    if (key < "A" || key > "z") key = PromptKey(st, p, ask);
    if (key.empty()) break;
    matches = 0;
    std::string list;
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    for (int i = 1; i <= ss.symbolNameCount && i < kSymbolNameRows; ++i) {
      const std::string& name = ss.symbolNames[static_cast<size_t>(i)];
      if (name.size() < 3 || name[2] != first) continue;
      if (matches >= kSymbolMatchRows - 1) break;  // only nine fit the choice keys
      ss.symbolMatches[static_cast<size_t>(++matches)] = i;
      list += std::to_string(matches) + "." + name.substr(2) + " ";
    }
    key = PromptKey(st, p, matches > 6 ? list : "Select:" + list);
    number = static_cast<int>(Val(key));
  }
  if (key.empty()) return;
  const std::string& chosen =
      ss.symbolNames[static_cast<size_t>(ss.symbolMatches[static_cast<size_t>(number)])];
  char table = chosen.size() > 0 ? chosen[0] : '/';
  const char code = chosen.size() > 1 ? chosen[1] : ' ';
  if (table == '\\' && kOverlayCodes.find(code) != std::string_view::npos) {
    const std::string over = PromptKey(st, p, "Enter AlphaNumeric overlay character");
    if (!over.empty() && OverlayIndex(over[0]) >= 0) table = over[0];
  }
  symbol = std::string{table, code};
}

}  // namespace kivo
