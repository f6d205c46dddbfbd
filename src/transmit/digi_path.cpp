#include "core/prompt.h"
#include "station/main_loop.h"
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
    if (static_cast<unsigned char>(c) >= 32 && c != 127) out += c;
  }
  return out;
}

void RedrawStatusLine(State& st, Platform& p) {
  if (st.transmit.hooks.redrawStatusLine) st.transmit.hooks.redrawStatusLine(st, p);
}

}  // namespace

// e.g. "UNPROTO KIVK01 VIA RELAY,WIDE" gives " VIA RELAY,WIDE"
std::string PathFromUnprotoAnswer(std::string_view line) {
  const std::string upper = transmit::Upper(line);
  const std::size_t at = upper.size() > 6 ? upper.find("VIA", 6) : std::string::npos;
  if (at == std::string::npos) return {};
  const int v = static_cast<int>(at);  // 1-based column of the blank before "VIA"
  if (v > 11 && v < 21) return std::string(line.substr(static_cast<std::size_t>(v - 1)));
  return {};
}

void QueryPath(State& st, Platform& p) {
  FlushTnc(st, p);
  st.loop.tncPartial.clear();
  WriteTnc(st, p, "UN ");
  TncPause(st, p, 0.05);
  std::string line = ReadPortLine(st, p, kTncChannel, 1);
  if (line.size() < 8) line = ReadPortLine(st, p, kTncChannel, 1);
  st.settings.digiPath = PathFromUnprotoAnswer(line);
}

void ChangePath(State& st, Platform& p) {
  WriteTnc(st, p, "\x03");
  RedrawStatusLine(st, p);
  QueryPath(st, p);
  ShowPromptLine(st, p, " Current digipeater path is" + st.settings.digiPath, 14);
  std::string prompt = "Enter a new path, or NONE";
  std::string answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  answer = CommandSafe(answer);
  if (st.transmit.unprotoCmd.empty()) st.transmit.unprotoCmd = BuildUnprotoCmd(st);
  if (transmit::Upper(answer) == "NONE") {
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
  RedrawStatusLine(st, p);
  FlushTnc(st, p);
}

void BandPathChange(Settings& s, bool toHf) {
  if (toHf) {
    if (s.digiPath.size() >= 10 && s.digiPath.substr(5, 5) == "RELAY") s.digiPath.clear();
  } else if (s.digiPath.empty()) {
    s.digiPath = " VIA RELAY";
  }
}

}  // namespace kivo
