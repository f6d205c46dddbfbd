#include "core/heard_line.h"

#include <cctype>
#include <vector>

#include "text/text.h"

namespace kivo {
namespace {

std::vector<std::string_view> Elements(std::string_view path) {
  std::vector<std::string_view> out;
  while (!path.empty()) {
    const std::size_t comma = path.find(',');
    out.push_back(path.substr(0, comma));
    if (comma == std::string_view::npos) break;
    path.remove_prefix(comma + 1);
  }
  return out;
}

// "WIDE2" or "TRACE3" alone: a New-N element whose count is used up.
bool SpentGeneric(std::string_view e) {
  for (std::string_view head : {"WIDE", "TRACE"}) {
    if (e.size() == head.size() + 1 && text::UpperText(e.substr(0, head.size())) == head &&
        std::isdigit(static_cast<unsigned char>(e.back()))) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool CallText(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  }
  return true;
}

HeardLine SplitHeard(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  const std::string_view header = line.substr(0, colon);
  const std::size_t arrow = header.find('>');
  if (arrow == 0 || arrow == std::string_view::npos || arrow + 1 == header.size() ||
      header.find(' ') != std::string_view::npos) {
    return {};
  }
  HeardLine h;
  h.header = header;
  h.source = header.substr(0, arrow);
  const std::string_view rest = header.substr(arrow + 1);
  const std::size_t comma = rest.find(',');
  h.dest = rest.substr(0, comma);
  if (comma != std::string_view::npos) h.path = rest.substr(comma + 1);
  h.payload = line.substr(colon + 1);
  if (h.dest.empty()) return {};
  return h;
}

bool PathHolds(std::string_view path, std::initializer_list<std::string_view> words) {
  for (std::string_view e : Elements(path)) {
    while (!e.empty() && e.back() == '*') e.remove_suffix(1);
    const std::string upper = text::UpperText(e);
    for (std::string_view w : words) {
      if (upper == w) return true;
    }
  }
  return false;
}

std::string PacketKey(std::string_view line) {
  const HeardLine h = SplitHeard(line);
  if (h.header.empty()) return std::string(line);
  return text::UpperText(h.source) + ">" + text::UpperText(h.dest) + ":" + std::string(h.payload);
}

int HopsOf(std::string_view path) {
  const std::vector<std::string_view> elements = Elements(path);
  std::size_t used = 0;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (!elements[i].empty() && elements[i].back() == '*') used = i + 1;
  }
  int hops = 0;
  for (std::size_t i = 0; i < used; ++i) {
    std::string_view e = elements[i];
    while (!e.empty() && e.back() == '*') e.remove_suffix(1);
    if (e.empty() || (e.size() >= 2 && (e[0] == 'q' || e[0] == 'Q') && e[1] == 'A')) continue;
    if (SpentGeneric(e) && i > 0 && !SpentGeneric(elements[i - 1])) continue;
    ++hops;
  }
  return hops;
}

}  // namespace kivo
