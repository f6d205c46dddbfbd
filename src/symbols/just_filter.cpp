#include "core/prompt.h"
#include "symbols/draw_symbol.h"
#include "symbols/station_drawing.h"

namespace kivo {
namespace {

bool In(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

}  // namespace

bool JustMatch(std::string_view symbol, std::string_view filter, int colour) {
  // A missing character becomes a blank, and a blank table is judged by the sets for tables other
  // than '/'.
  const char table = symbol.size() > 0 ? symbol[0] : ' ';
  const char code = symbol.size() > 1 ? symbol[1] : ' ';
  const bool digi = table == '/' ? In("#&I", code) : In("#&I_W", code);
  const bool mobile = (table == '/' && In("'<=>/COPRSUXY[^abefgjkpsuv", code)) ||
                      (table != '/' && In("0>AS^nsuv", code));
  // 'I' counts as weather except in table '/', where it is only a digi.
  const bool weather =
      (In("$(*:<@BDEFGHIJTW_egptw{", code) || code == '"') && !(table == '/' && code == 'I');
  if (filter == "DoD") return digi;
  if (filter == "DoW") return weather;
  if (filter == "DoM") return mobile;
  if (filter == "DoN") return weather || mobile;
  if (filter == "DoL") return colour != 8;
  // An exact symbol must have two characters, so an empty filter matches nothing.
  return filter.size() == 2 && filter == symbol.substr(0, 2);
}

void JustBanner(SymbolParts& st, Platform& p) {
  const std::string& f = st.symbols.stationFilter;
  if (f == "DoL") {
    ShowTopLine(st, p, "ONLY LATEST  (within 2 hrs)", 14);
  } else if (f == "DoM") {
    ShowTopLine(st, p, "ONLY Mobiles", 14);
  } else if (f == "DoW") {
    ShowTopLine(st, p, "ONLY WEATHER Symbols", 14);
  } else if (f == "DoN") {
    ShowTopLine(st, p, "Only Mobiles and WX", 14);
  } else {
    ShowTopLine(st, p, "Displaying Just     Symbols", 14);
    if (!f.empty()) {
      const std::string sym{f.front(), f.back()};
      DrawSymbol(st, p.screen, sym, 0, 0, 276, 8, 15);
    }
  }
}

}  // namespace kivo
