#include "archive/archive_line.h"

namespace kivo {
namespace {

constexpr std::size_t kMaxCall = 9;
constexpr std::size_t kAddresseeWidth = 9;

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

}  // namespace

bool ReadLineFields(std::string_view raw, ArchiveLine& out) {
  const std::size_t gt = raw.find('>');
  const std::size_t colon = raw.find(':');
  if (gt == 0 || gt == std::string_view::npos || colon == std::string_view::npos || gt > colon ||
      gt > kMaxCall)
    return false;
  const std::string_view source = raw.substr(0, gt);
  for (char c : source) {
    if (c <= ' ' || c > '~') return false;
  }
  out.source = std::string(source);
  std::string_view payload = raw.substr(colon + 1);
  // A third-party line carries the original sender's packet inside.
  if (!payload.empty() && payload[0] == '}') {
    const std::size_t innerColon = payload.find(':');
    if (innerColon != std::string_view::npos) payload = payload.substr(innerColon + 1);
  }
  out.kind = payload.empty() ? '\0' : payload[0];
  out.addressee.clear();
  if (out.kind == ':' && payload.size() > kAddresseeWidth + 1 &&
      payload[kAddresseeWidth + 1] == ':') {
    out.addressee = std::string(Trimmed(payload.substr(1, kAddresseeWidth)));
  }
  return true;
}

}  // namespace kivo
