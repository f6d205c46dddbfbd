#include "core/prompt.h"
#include "satellite/orbit.h"
#include "transmit/num_text.h"

namespace kivo {

void SatUplinkSetup(SatelliteParts& st, Platform& p) {
  Settings& set = st.settings;
  std::string prompt = "Enter Satellite to Uplink";
  std::string answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  // The name is compared exactly with the element file's, so it keeps the case typed.
  if (!answer.empty()) set.satName = prompt;

  prompt = "Enter callsign and SSID as assigned (example:MIR-1)";
  answer.clear();
  PromptText(st, p, prompt, answer, value);
  if (!answer.empty()) set.satCall = answer;

  prompt = "Enter Satellite position transmit period in seconds [" +
           transmit::NumText(set.satPeriod) + "]";
  answer.clear();
  value = 0;
  PromptText(st, p, prompt, answer, value);
  if (!answer.empty()) set.satPeriod = value;

  const std::string port =
      PromptKey(st, p, "Enter transmission port: Internet, Radio, or None (I/R/N)");
  set.satPort = port == "I" ? 2 : port == "R" ? 1 : 0;

  const std::string format = PromptKey(st, p, "Enter Uplink format.  Grid-in-to, or L/Long");
  set.satFormat = format == "G" ? 2 : 1;
}

}  // namespace kivo
