#include "core/prompt.h"
#include "decode/status.h"

namespace kivo {

void StatusEntry(DecodeParts& st, Platform& p) {
  const Record80& own = st.tables.statusTable[0];
  ShowPromptLine(st, p, " Status Text is: " + std::string(own.Get(18, 63)), 14);
  std::string prompt = "Enter your STATUS text (or NONE)";
  std::string answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  if (answer.empty()) return;
  // The prompt keeps the text as typed; the answer is upper-cased.
  std::string text = text::UpperText(answer) == "NONE" ? " " : prompt;
  if (st.settings.locked != 0) return;

  Record80 line = own;
  std::string call(st.tables.stationRecord[0].Get(rec::kCall));
  line.Put(Field{1, 17}, call + " " + st.tables.localStamp + " ");
  line.Put(Field{18, 8}, ">" + st.tables.zuluStamp);
  line.Put(Field{27, 54}, text);
  ShowPromptLine(st, p, " Status Text is: " + std::string(line.Get(18, 63)), 14);
  st.settings.statusInterval = 8;
  st.transmit.statusDue = p.clock.Seconds();
  StoreOwnStatus(st, p, line.view());
}

}  // namespace kivo
