#include "digi/digipeat.h"

#include <vector>

#include "core/heard_line.h"
#include "text/text.h"

namespace kivo {
namespace {

struct Element {
  std::string call;  // upper case, no "*"
  bool used = false;
};

// The path with every element up to the last "*" marked used, as the
// frame's has-been-repeated bits say.
std::vector<Element> Elements(std::string_view path) {
  std::vector<Element> out;
  std::size_t lastUsed = 0;
  while (!path.empty()) {
    const std::size_t comma = path.find(',');
    std::string_view e = path.substr(0, comma);
    Element el;
    while (!e.empty() && e.back() == '*') {
      e.remove_suffix(1);
      el.used = true;
    }
    el.call = text::UpperText(e);
    out.push_back(el);
    if (el.used) lastUsed = out.size();
    if (comma == std::string_view::npos) break;
    path.remove_prefix(comma + 1);
  }
  for (std::size_t i = 0; i < lastUsed; ++i) out[i].used = true;
  return out;
}

// "WIDE2-1" -> n 2, count 1; false for anything else.
bool WideNN(const std::string& e, int& n, int& count) {
  if (e.size() != 7 || e.compare(0, 4, "WIDE") != 0 || e[5] != '-') return false;
  if (e[4] < '1' || e[4] > '7' || e[6] < '0' || e[6] > '7') return false;
  n = e[4] - '0';
  count = e[6] - '0';
  return true;
}

// Monitor form: every element, "*" on the last used one only.
std::string PathText(const std::vector<Element>& elements) {
  std::size_t lastUsed = elements.size();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (elements[i].used) lastUsed = i;
  }
  std::string out;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    out += "," + elements[i].call;
    if (i == lastUsed) out += '*';
  }
  return out;
}

GateDecision Refuse(GateReason why, const std::string& reason, bool show) {
  return Decided(why, "not digipeated: " + reason, show);
}

}  // namespace

GateDecision DecideDigipeat(std::string_view line, const DigiInput& in) {
  if (in.mode == DigiMode::kOff) return {};
  const HeardLine h = SplitHeard(line);
  if (h.header.empty() || in.ownCall.empty()) return {};
  const std::string own = text::UpperText(in.ownCall);
  const std::string alias = text::UpperText(in.alias);
  std::vector<Element> path = Elements(h.path);
  std::size_t next = 0;
  while (next < path.size() && path[next].used) ++next;
  if (next == path.size()) return {};
  Element& e = path[next];
  int n = 0;
  int count = 0;
  const bool ours = e.call == own || (!alias.empty() && e.call == alias);
  const bool wide = !ours && WideNN(e.call, n, count) && count > 0;
  if (!ours && !wide) return {};
  if (text::UpperText(h.source) == own) return Refuse(GateReason::kNotDigiOwn, "own packet", false);
  for (std::size_t i = 0; i < next; ++i) {
    if (path[i].call == own)
      return Refuse(GateReason::kNotDigiDone, "already repeated here", false);
  }
  if (wide) {
    const bool fillIn = in.mode == DigiMode::kFillIn || in.mode == DigiMode::kIsDown;
    const int limit = fillIn ? 1 : in.maxN;
    if (n > limit || count > n || (fillIn && count != 1)) {
      return Refuse(GateReason::kNotDigiLimit,
                    e.call + " beyond " + (fillIn ? "WIDE1-1" : "WIDE" + std::to_string(limit)),
                    true);
    }
  }
  if (in.mode == DigiMode::kIsDown && in.internetUp) {
    return Refuse(GateReason::kNotDigiNetUp, "internet link is up", false);
  }
  if (in.sameSentAt >= 0 && in.now - in.sameSentAt < kDigiDupeSec) {
    const double ago = in.now - in.sameSentAt;
    return Refuse(
        GateReason::kNotDigiDupe,
        "dupe " + std::to_string(static_cast<long long>(ago < 0 ? 0 : ago + 0.5)) + " s ago", true);
  }
  if (ours) {
    e.call = own;
    e.used = true;
  } else {
    if (path.size() >= kMaxPathElements)
      return Refuse(GateReason::kNotDigiLimit, "path full", true);
    --count;
    e.call = "WIDE" + std::to_string(n) + (count > 0 ? "-" + std::to_string(count) : "");
    e.used = count == 0;
    path.insert(path.begin() + static_cast<std::ptrdiff_t>(next), Element{own, true});
  }
  if (!in.canTransmit) return Refuse(GateReason::kNotDigiNoTx, "transmitter off", true);
  return Decided(GateReason::kDigipeated, "digipeated", true,
                 std::string(h.source) + ">" + std::string(h.dest) + PathText(path) + ":" +
                     std::string(h.payload));
}

}  // namespace kivo
