#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kivo {

// Why a line read from a port was not stored. Every reason has its counter,
// so what the station lost is said, never silent.
enum class DropReason {
  kTooLong,      // over the longest frame the station keeps
  kBadHeader,    // no source call, ">" or ":" where a header needs them
  kFiltered,     // refused by the operator's own filters
  kDuplicate,    // the same packet again within the dupe time
  kNoPosition,   // a report that needs a position and has none
  kNotAprs,      // no APRS data type the station reads
  kCatchUp,      // skipped undecoded so a live port catches up
  kLineCut,      // the connection closed before the line ended
  kLineTimeout,  // a partial line that never ended within its limit
  kOwnEcho,      // the own station's packet heard back
  kCount,
};

constexpr std::array<std::string_view, static_cast<std::size_t>(DropReason::kCount)>
    kDropReasonNames{"too long", "bad header",          "filtered", "duplicate",    "no position",
                     "not APRS", "skipped to catch up", "line cut", "line timeout", "own echo"};

// The key of a reason in the state dump and the status JSON.
constexpr std::array<std::string_view, static_cast<std::size_t>(DropReason::kCount)>
    kDropReasonKeys{"tooLong", "badHeader", "filtered", "duplicate",   "noPosition",
                    "notAprs", "catchUp",   "lineCut",  "lineTimeout", "ownEcho"};

struct DropCounts {
  std::array<std::int64_t, static_cast<std::size_t>(DropReason::kCount)> counts{};

  void Count(DropReason r) { ++counts[static_cast<std::size_t>(r)]; }
  std::int64_t Of(DropReason r) const { return counts[static_cast<std::size_t>(r)]; }
};

}  // namespace kivo
