#include "setup/number_prompts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

#include "core/prompt.h"
#include "setup/config_items.h"

namespace kivo {
namespace {

constexpr int kRefusedColour = 12;
constexpr int kRowFrameColour = 12;  // the frame the prompt row has between questions

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string Shown(float v) {
  return std::string(Trimmed(setup::PrintNumber(v)));
}

// Says on the prompt row what was wrong; it stays there while the question
// is asked again.
void Refuse(SetupParts& st, Platform& p, const std::string& message) {
  ShowPromptLine(st, p, message, kRefusedColour);
  AlertSound(st, p, 1);
}

// A taken answer clears the refusal that was shown for it.
void Taken(SetupParts& st, Platform& p, bool refused) {
  if (refused) ShowPromptLine(st, p, "", kRowFrameColour);
}

// A key as it may be shown in a message: printable, or nothing.
std::string Printable(const std::string& key) {
  for (char c : key) {
    if (!std::isprint(static_cast<unsigned char>(c))) return {};
  }
  return key;
}

}  // namespace

std::optional<float> NumberText(std::string_view answer) {
  const std::string_view s = Trimmed(answer);
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  // Twelve digits are more than any question here needs, and stay finite.
  if (digits == 0 || digits > 12 || i != s.size()) return std::nullopt;
  return static_cast<float>(std::strtod(std::string(s).c_str(), nullptr));
}

bool IsBaudRate(std::string_view answer) {
  static constexpr std::string_view kRates[] = {"300",  "600",   "1200",  "2400",  "4800",
                                                "9600", "19200", "38400", "57600", "115200"};
  const std::string_view typed = Trimmed(answer);
  for (std::string_view rate : kRates) {
    if (typed == rate) return true;
  }
  return false;
}

namespace {

// Asks until an answer is taken: check() says whether it is, or else what to
// say about it. An empty answer keeps what was there.
template <typename Check>
bool AskUntil(SetupParts& st, Platform& p, std::string_view question, std::string& taken,
              Check check) {
  bool refused = false;
  for (;;) {
    std::string prompt(question);
    std::string answer;
    float value = 0;
    PromptText(st, p, prompt, answer, value);
    if (p.host.ShouldStop() || Trimmed(answer).empty()) {
      Taken(st, p, refused);
      return false;
    }
    const std::string why = check(answer);
    if (why.empty()) {
      Taken(st, p, refused);
      taken = std::string(Trimmed(answer));
      return true;
    }
    Refuse(st, p, why);
    refused = true;
  }
}

}  // namespace

bool AskNumber(SetupParts& st, Platform& p, std::string_view question, float& out, float least,
               float most, std::string_view what) {
  std::optional<float> number;
  std::string taken;
  const bool ok = AskUntil(st, p, question, taken, [&](const std::string& answer) {
    number = NumberText(answer);
    if (number && *number >= least && *number <= most) return std::string();
    const std::string range = most >= std::numeric_limits<float>::max()
                                  ? "of at least " + Shown(least)
                                  : "from " + Shown(least) + " to " + Shown(most);
    return "BAD " + std::string(what) + " " + answer + "! Type a number " + range +
           " (ENTER keeps " + Shown(out) + ")";
  });
  if (ok) out = *number;
  return ok;
}

std::string AskBaud(SetupParts& st, Platform& p, std::string_view question,
                    const std::string& now) {
  std::string taken;
  const bool ok = AskUntil(st, p, question, taken, [](const std::string& answer) {
    if (IsBaudRate(answer)) return std::string();
    return "BAD BAUD RATE " + answer + "! Type 300, 1200, 2400, 4800, 9600, 19200 ... 115200";
  });
  return ok ? taken : now;
}

std::string CallSignProblem(std::string_view call) {
  call = Trimmed(call);
  if (call == "NOCALL") return {};
  const std::size_t dash = call.find('-');
  const std::string_view base = call.substr(0, dash);
  bool digit = false;
  for (char c : base) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      return "Only letters and digits before the -SSID, e.g. K1ABC or K1ABC-9";
    }
    digit = digit || std::isdigit(static_cast<unsigned char>(c));
  }
  if (base.empty() || base.size() > 6) return "The call has 1 to 6 letters and digits, e.g. K1ABC";
  if (!digit) return "A call has at least one digit, e.g. K1ABC";
  if (dash == std::string_view::npos) return {};
  const std::string_view ssid = call.substr(dash + 1);
  const bool number =
      !ssid.empty() && ssid.size() <= 2 && std::all_of(ssid.begin(), ssid.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      });
  if (!number || std::atoi(std::string(ssid).c_str()) > 15) {
    return "The SSID after the - is 0 to 15, e.g. K1ABC-9";
  }
  return {};
}

std::string AskCallSign(SetupParts& st, Platform& p, std::string_view question) {
  std::string taken;
  AskUntil(st, p, question, taken, [](const std::string& answer) {
    // PromptText upper-cases the answer; one too short for a call stands for none.
    if (Trimmed(answer).size() < 3) return std::string();
    const std::string why = CallSignProblem(answer);
    return why.empty() ? why : "BAD CALL " + answer + "! " + why;
  });
  return taken;
}

std::string AskKey(SetupParts& st, Platform& p, std::string_view question, const KeyChoice& choice,
                   std::string_view otherwise) {
  bool refused = false;
  for (;;) {
    const std::string key = PromptKey(st, p, question);
    if (p.host.ShouldStop() || key.empty()) {
      Taken(st, p, refused);
      return std::string(otherwise);
    }
    if (key.size() == 1 && choice.keys.find(key[0]) != std::string_view::npos) {
      Taken(st, p, refused);
      return key;
    }
    const std::string shown = Printable(key);
    Refuse(st, p,
           "BAD " + std::string(choice.what) + (shown.empty() ? "" : " " + shown) + "! " +
               std::string(choice.hint));
    refused = true;
  }
}

std::string AskPort(SetupParts& st, Platform& p, std::string_view question,
                    std::string_view otherwise) {
  return AskKey(st, p, question, {"N1234", "PORT", "Type 1, 2, 3, 4 or N for none"}, otherwise);
}

}  // namespace kivo
