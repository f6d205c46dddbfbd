#include "core/prompt.h"
#include "transmit/num_text.h"
#include "transmit/own_reports.h"
#include "transmit/tnc.h"

namespace kivo {

bool PositionEntry(State& st, Platform& p, std::string& text18) {
  // Overwrites from a 0-based index without growing the text.
  auto overwrite = [](std::string& s, std::size_t at, std::string_view with) {
    for (std::size_t i = 0; i < with.size() && at + i < s.size(); ++i) s[at + i] = with[i];
  };
  for (;;) {
    std::string prompt = "Latitude (" + text18.substr(0, 8) + ")";
    std::string lat;
    float value = 0;
    PromptText(st, p, prompt, lat, value);
    if (!lat.empty()) {
      overwrite(text18, 0, "0000.00");
      overwrite(text18, 0, lat);
    }
    prompt = "Longitude (" + (text18.size() > 9 ? text18.substr(9) : std::string()) + ")";
    std::string lon;
    PromptText(st, p, prompt, lon, value);
    if (!lon.empty()) {
      overwrite(text18, 9, "00000.00");
      overwrite(text18, 9, lon);
    }
    if (text18.size() == 18 && (text18[9] == '0' || text18[9] == '1')) return true;
    // Two empty answers would only ask the same question again.
    if ((lat.empty() && lon.empty()) || p.host.ShouldStop()) return false;
    ShowPromptLine(st, p, "BAD FORMAT! Pse include leading zeros...", 12);
    TncPause(st, p, 2);
  }
}

void OwnPositionEntry(State& st, Platform& p) {
  Record80& own = st.tables.stationRecord[0];
  std::string text(own.Get(19, 18));
  if (PositionEntry(st, p, text)) own.Put(Field{19, 18}, text);
}

}  // namespace kivo
