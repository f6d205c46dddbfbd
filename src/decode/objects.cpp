#include "decode/objects.h"

#include "core/prompt.h"
#include "core/station_table.h"
#include "transmit/own_reports.h"

namespace kivo {

using text::PadTo;

std::string OwnObjectRecord(std::string_view name, std::string_view position18,
                            std::string_view zuluStamp) {
  // With a seven-character stamp the position starts at column 19 and the "/" lands on symbol
  // column 37.
  return PadTo(name, 9) + " +" + std::string(zuluStamp) + PadTo(position18, 18) + "/object" +
         std::string(30, ' ');
}

bool AddOwnObject(DecodeParts& st, Platform& p, std::string& text18, std::string& recordText) {
  if (st.screen.currentPage != "MAP") return false;
  if (!PositionEntry(st, p, text18)) return false;
  std::string prompt = "Enter callsign or object name to add";
  std::string answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  if (answer.empty()) return false;
  const std::string name = PadTo(answer, 9);
  recordText = OwnObjectRecord(name, text18, st.tables.zuluStamp);
  st.tables.currentStation = -1;
  // TODO(own objects): run the course-and-speed entry on the record once it exists.
  AddStation(st, p, name);
  return true;
}

}  // namespace kivo
