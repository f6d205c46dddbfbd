#include <string>

#include "core/heard_line.h"
#include "core/prompt.h"
#include "core/text_value.h"
#include "net/gate_settings.h"
#include "net/net_link.h"
#include "text/text.h"

namespace kivo {
namespace {

constexpr int kSavedColour = 10;
constexpr int kFailedColour = 12;

DigiMode NextMode(DigiMode m) {
  switch (m) {
    case DigiMode::kOff:
      return DigiMode::kOn;
    case DigiMode::kOn:
      return DigiMode::kFillIn;
    case DigiMode::kFillIn:
      return DigiMode::kIsDown;
    case DigiMode::kIsDown:
      break;
  }
  return DigiMode::kOff;
}

// A whole number typed on the prompt row; false for none or one out of range.
bool AskNumber(NetParts& st, Platform& p, const std::string& question, int low, int high,
               int& out) {
  std::string prompt = question, answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  if (answer.empty() || value < static_cast<float>(low) || value > static_cast<float>(high) ||
      value != static_cast<float>(static_cast<int>(value))) {
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

}  // namespace

std::string GateSummary(const GateSettings& g) {
  return "Digipeat " + DigiModeText(g.digipeat) + " WIDEn-N to " + std::to_string(g.digipeatMax) +
         " alias " + (g.digipeatAlias.empty() ? "none" : g.digipeatAlias) + ", to radio " +
         (g.igateToRf ? "on" : "off") + " within " + std::to_string(g.igateHops) + " hops";
}

void GateMenu(NetParts& st, Platform& p) {
  GateSettings& g = st.gate.settings;
  const std::string key = PromptKey(st, p, "GATES:  Digipeat, Max-n, Alias, Rf-gate, Hops");
  if (key == "D") {
    g.digipeat = NextMode(g.digipeat);
  } else if (key == "M") {
    AskNumber(st, p,
              "Enter the largest n of WIDEn-N to digipeat (1-7, now " +
                  std::to_string(g.digipeatMax) + ")",
              1, 7, g.digipeatMax);
  } else if (key == "A") {
    std::string prompt = "Enter the digipeater ALIAS (- for none)", answer;
    float value = 0;
    PromptText(st, p, prompt, answer, value);
    const std::string alias = text::UpperText(prompt);
    if (alias == "-") {
      g.digipeatAlias.clear();
    } else if (CallText(alias)) {
      g.digipeatAlias = alias;
    }
  } else if (key == "R") {
    g.igateToRf = !g.igateToRf;
  } else if (key == "H") {
    AskNumber(st, p,
              "Enter the most hops a station heard on the radio may be away (0-7, now " +
                  std::to_string(g.igateHops) + ")",
              0, 7, g.igateHops);
  } else {
    return;
  }
  const int rc = SaveGateSettings(p.files, g);
  ShowBottomLine(st, p,
                 rc == 0 ? " " + GateSummary(g)
                         : " SYSTEM\\KIVO.INI not written (error " + std::to_string(rc) + ")",
                 rc == 0 ? kSavedColour : kFailedColour);
}

}  // namespace kivo
