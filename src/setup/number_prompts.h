#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "setup/setup_parts.h"

namespace kivo {

// Hours from UTC that a clock can be set to.
inline constexpr float kLeastZone = -12;
inline constexpr float kMostZone = 14;

// A typed number: an optional sign, digits with an optional fraction, blanks
// around it; nothing for anything else ("9600x", "EST", "").
std::optional<float> NumberText(std::string_view answer);
// One of the rates a serial port runs at (300 ... 115200), as typed.
bool IsBaudRate(std::string_view answer);

// A number at the line prompt. An answer that is no number or lies outside
// least..most is refused on the prompt row (what names the value) and asked
// again, so it is never kept. False when Enter alone left out as it was.
bool AskNumber(SetupParts& st, Platform& p, std::string_view question, float& out, float least,
               float most, std::string_view what);
// A baud rate at the line prompt, refused and asked again until it is one a
// port runs at; Enter alone keeps now.
std::string AskBaud(SetupParts& st, Platform& p, std::string_view question, const std::string& now);
// What is wrong with a call sign as the TNC's MYCALL (a base call of up to
// six letters and digits with at least one digit, then an optional SSID
// "-0".."-15"), or "" when it is good. NOCALL, the station without one, is good.
std::string CallSignProblem(std::string_view call);
// The call sign at the line prompt, upper-cased; a call that is not one is
// refused (what is wrong is said) and asked again; an answer shorter than
// three characters is taken as it is. "" when Enter alone.
std::string AskCallSign(SetupParts& st, Platform& p, std::string_view question);
// A one-key answer among keys (upper case); any other key is refused ("BAD "
// what, the key, "! " hint) and asked again. Enter alone (or no key in time)
// gives otherwise.
struct KeyChoice {
  std::string_view keys, what, hint;
};
std::string AskKey(SetupParts& st, Platform& p, std::string_view question, const KeyChoice& choice,
                   std::string_view otherwise);
// A one-key port answer "1".."4" or "N" (for none); any other key is refused
// and asked again. Enter alone (or no key in time) gives otherwise.
std::string AskPort(SetupParts& st, Platform& p, std::string_view question,
                    std::string_view otherwise);

}  // namespace kivo
