#include "core/line_assembly.h"

#include <algorithm>

namespace kivo {
namespace {

constexpr char kLineEnd = '\r';

// Where the line in the making begins.
std::size_t TailStart(const LineAssembly& a) {
  const std::size_t cr = a.partial.rfind(kLineEnd);
  return cr == std::string::npos || cr < a.taken ? a.taken : cr + 1;
}

// Forgets what was handed out, without moving the rest on every line.
void Compact(LineAssembly& a) {
  constexpr std::size_t kShrinkAbove = 1 << 20;
  if (a.taken == a.partial.size()) {
    if (a.partial.capacity() > kShrinkAbove) {
      std::string().swap(a.partial);  // a burst's room given back
    } else {
      a.partial.clear();
    }
    a.taken = 0;
  } else if (a.taken >= 64 * 1024 && a.taken >= a.partial.size() / 2) {
    a.partial.erase(0, a.taken);
    a.taken = 0;
  }
}

// A line end's LF and the like are no line.
bool Printable(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) > ' ') return true;
  }
  return false;
}

void StripLeadingControls(std::string& line) {
  std::size_t keep = 0;
  while (keep < line.size() && static_cast<unsigned char>(line[keep]) < 32 && line[keep] != 2) {
    ++keep;
  }
  line.erase(0, keep);
}

// Drops the line in the making; one that held anything is counted.
void DropUnfinished(LineAssembly& a, int& count, DropReason why, DropCounts& drops) {
  const std::size_t tail = TailStart(a);
  if (Printable(std::string_view(a.partial).substr(tail))) {
    ++count;
    drops.Count(why);
  }
  a.partial.erase(tail);
}

}  // namespace

bool LineLosses::Any() const {
  return skipped != 0 || cut != 0 || timedOut != 0;
}

Gathered GatherLine(LineAssembly& a, Serial& serial, int channel, double now, DropCounts& drops) {
  Gathered g;
  Compact(a);
  std::string in = serial.Read(channel, LineAssembly::kGatherBytes);
  g.error = serial.TakeError(channel);
  const bool cut = serial.TakeCut(channel);
  a.waitingBehind = in.empty() ? 0 : serial.Waiting(channel);
  if (!in.empty()) {
    g.bytes = true;
    a.lastByteAt = now;
    if (a.skipToEnd) {
      const std::size_t cr = in.find(kLineEnd);
      if (cr == std::string::npos) {
        in.clear();
      } else {
        in.erase(0, cr + 1);
        a.skipToEnd = false;
      }
    }
    // A cancel drops the line it cuts; complete lines before it stay.
    for (std::size_t at = in.find(kLineCancel); at != std::string::npos;
         at = in.find(kLineCancel)) {
      a.partial.append(in, 0, at);
      in.erase(0, at + 1);
      DropUnfinished(a, g.cut, DropReason::kLineCut, drops);
      a.skipToEnd = false;
    }
    if (a.taken == a.partial.size()) {
      a.partial.swap(in);  // the usual case: nothing was left over
      a.taken = 0;
    } else {
      a.partial += in;
    }
  }
  const std::size_t unfinished = a.partial.size() - TailStart(a);
  if (cut) {
    a.skipToEnd = false;
    DropUnfinished(a, g.cut, DropReason::kLineCut, drops);
  } else if (unfinished > LineAssembly::kLongestLine) {
    DropUnfinished(a, g.timedOut, DropReason::kLineTimeout, drops);
    a.skipToEnd = true;  // the rest of it is no line either
  } else if (!g.bytes && unfinished > 0 && now - a.lastByteAt > LineAssembly::kSilenceSec) {
    DropUnfinished(a, g.timedOut, DropReason::kLineTimeout, drops);
  }
  return g;
}

bool HasLine(const LineAssembly& a) {
  return a.partial.find(kLineEnd, a.taken) != std::string::npos;
}

std::string_view Pending(const LineAssembly& a) {
  return std::string_view(a.partial).substr(std::min(a.taken, a.partial.size()));
}

long long Backlog(const LineAssembly& a) {
  return static_cast<long long>(Pending(a).size()) + a.waitingBehind;
}

bool TakeAssembledLine(LineAssembly& a, std::string& line) {
  const std::size_t cr = a.partial.find(kLineEnd, a.taken);
  if (cr == std::string::npos) return false;
  line.assign(a.partial, a.taken, cr - a.taken);
  a.taken = cr + 1;
  StripLeadingControls(line);
  return true;
}

std::string TakeUnfinished(LineAssembly& a) {
  std::string line;
  if (!TakeAssembledLine(a, line)) {
    line.assign(Pending(a));
    a.partial.clear();
    a.taken = 0;
    StripLeadingControls(line);
  }
  return line;
}

}  // namespace kivo
