#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/drop_counts.h"
#include "platform/serial.h"

namespace kivo {

// Lines a port lost in a burst, by why.
struct LineLosses {
  long long skipped = 0;   // undecoded, so a live port catches up
  long long cut = 0;       // the connection closed before the line's end
  long long timedOut = 0;  // too long, or silent past the limit
  double since = 0;        // the clock's Elapsed at the burst's first loss
  bool Any() const;
};

// One port's line in the making. Bytes are taken as they come, however
// slowly, and a line is handed on only when its carriage return came; the
// station never waits for one.
struct LineAssembly {
  // Longer than any line a TNC or an APRS-IS server sends.
  static constexpr std::size_t kLongestLine = 2048;
  // A line that grew by nothing for this long is given up.
  static constexpr double kSilenceSec = 120;

  // What one gathering takes from the port at most: large, so a fast feed
  // costs few reads, and small beside what the driver keeps, so what still
  // waits there tells how far behind the station is.
  static constexpr int kGatherBytes = 256 * 1024;

  std::string partial;    // from `taken`: complete lines not yet taken, then the line in the making
  std::size_t taken = 0;  // bytes of partial already handed out
  double lastByteAt = 0;  // the clock's Elapsed when a byte last came
  long long waitingBehind = 0;  // bytes still waiting on the port after the last gathering
  bool skipToEnd = false;       // an over-long line is dropped through its end
  LineLosses unsaid;            // the burst of losses not yet in the log
};

// What one gathering found.
struct Gathered {
  bool bytes = false;  // something came
  int error = 0;       // the failure code the channel raised, else 0
  int cut = 0;         // lines dropped: the connection closed before their end
  int timedOut = 0;    // lines dropped: too long, or silent past the limit
};

// Takes one read's worth of what a channel has waiting, never waiting for
// more. Losses are counted in drops as well as in the result.
Gathered GatherLine(LineAssembly& a, Serial& serial, int channel, double now, DropCounts& drops);

// True when a complete line waits in the assembly.
bool HasLine(const LineAssembly& a);

// What the assembly holds and has not handed out: complete lines, then the
// line in the making.
std::string_view Pending(const LineAssembly& a);

// Bytes received and not yet handed out, in the assembly and on the port.
long long Backlog(const LineAssembly& a);

// The next complete line, without its CR and without leading control
// characters (code 2 stays); false when none is complete.
bool TakeAssembledLine(LineAssembly& a, std::string& line);

// The line in the making, also when no CR ended it yet (an answer a TNC
// gives without one), after the complete lines.
std::string TakeUnfinished(LineAssembly& a);

}  // namespace kivo
