#include "setup/change_path.h"

#include "core/prompt.h"
#include "setup/status_rows.h"
#include "text/text.h"
#include "transmit/num_text.h"
#include "transmit/paths.h"
#include "transmit/tnc.h"

namespace kivo {

namespace {

// Operator text going into a TNC command line: no control characters, so it
// cannot end the command early or slip in another.
std::string CommandSafe(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Without the cast, bytes from 128 up would be negative where char is signed, and would be
    // dropped.
    if (static_cast<unsigned char>(c) >= 32 && c != 127) out += c;
  }
  return out;
}

}  // namespace

void ChangePath(SetupParts& st, Platform& p) {
  WriteTnc(st, p, "\x03");
  StatusRows(st, p);
  QueryPath(st, p);
  ShowPromptLine(st, p, " Current digipeater path is" + st.settings.digiPath, 14);
  std::string prompt = "Enter a new path, or NONE";
  std::string answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  answer = CommandSafe(answer);
  if (st.transmit.unprotoCmd.empty()) st.transmit.unprotoCmd = BuildUnprotoCmd(st);
  if (text::UpperText(answer) == "NONE") {
    WriteTnc(st, p, st.transmit.unprotoCmd);
    TncPause(st, p, 0.05);
  } else if (!answer.empty()) {
    WriteTnc(st, p, st.transmit.unprotoCmd + " VIA " + answer);
    TncPause(st, p, 0.05);
  }
  TncPause(st, p, 0.2);
  TncPause(st, p, static_cast<double>(answer.size()) * 0.003);
  QueryPath(st, p);
  TncPause(st, p, 0.02);
  WriteTnc(st, p, "conv");
  TncPause(st, p, 0.05);
  StatusRows(st, p);
  FlushTnc(st, p);
}

}  // namespace kivo
