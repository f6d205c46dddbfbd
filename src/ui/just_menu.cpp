#include "core/prompt.h"
#include "maps/map_index.h"
#include "pages/pages.h"
#include "symbols/symbol_pages.h"
#include "ui/dispatch_key.h"
#include "ui/menus.h"
#include "ui/ui_util.h"

namespace kivo {

void JustMenu(UiParts& st, Platform& p) {
  UiState& ui = st.ui;
  SymbolState& sym = st.symbols;
  std::string key;
  for (;;) {
    key = PromptKey(st, p,
                    "JUST:  All Calls Digis Latest Mobls NonQTH Onesym Print Spcl TCPIP or WX");
    if (key != "P") break;
    std::string prompt = "Print to <filename> or [LPT1]";
    std::string answer;
    float value = 0;
    PromptText(st, p, prompt, answer, value);
    // The name as typed: a file name keeps its case.
    ui.printTarget = answer.empty() ? "LPT1" : prompt;
  }
  if (key.empty()) {
    std::string prompt;
    std::string display = "X";
    float value = 0;
    PromptText(st, p, prompt, display, value);
    return;
  }
  if (key == "A") {
    sym.stationFilter.clear();
  } else if (key == "C") {
    sym.showAllStations = 0;
    st.screen.lastCommand = "*";
  } else if (key == "S") {
    sym.showAllStations = 0;
  } else if (key == "D" || key == "L" || key == "M" || key == "W" || key == "N") {
    sym.showAllStations = 0;
    sym.stationFilter = "Do" + key;
    if (key == "L") sym.ageGreying = -1;
  } else if (key == "T") {
    if (!OnMap(st)) {
      st.pages.tcpipOnly = true;
      ShowDigiPage(st, p);
    } else {
      sym.showAllStations = 0;
      sym.stationFilter = "DoD";
      SelectMap(st, p);
    }
    return;
  } else if (key == "O") {
    std::string symbol;
    ChooseSymbol(st, p, symbol);
    if (!symbol.empty()) {
      sym.showAllStations = 0;
      sym.stationFilter = symbol;
    }
  } else {
    return;  // a letter the menu does not offer
  }
  if (ui.printTarget != "O" || st.screen.currentPage.rfind("POSITS", 0) == 0) {
    sym.justOutputName = ui.printTarget;
    JustListPage(st, p, sym.stationFilter);
  } else {
    SelectMap(st, p);
  }
}

}  // namespace kivo
