#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"
#include "satellite/satellite_parts.h"

namespace kivo {

inline constexpr std::string_view kKepsFileName = "SYSTEM\\KIVOKEPS.ORB";
// Two-line element sets as downloaded, read after the element file's own records.
inline constexpr std::string_view kTleFileName = "SYSTEM\\KIVOKEPS.TLE";

// The number at the start of a text, as element files write it (blanks
// first, a sign, decimals, an exponent such as "2.788e-05"); 0 when there is none.
double KepsNumber(std::string_view text);

// The full year of an element set's two-digit year: 57-99 are 1957-1999,
// 00-56 are 2000-2056, the usual element-set rule.
int EpochFullYear(int twoDigits);

// MIR's elements of September 1995, the entry row 1 holds until the file replaces it.
SatRow BuiltInSatellite();

// Reads the records of an element file into rows 1..19 of the table, in
// file order; returns the number of records read. Rows past the count are
// left as they were. A record is either in the AMSAT verbose layout or a
// two-line element set (a name line, then lines 1 and 2, e.g.
//   ISS (ZARYA)
//   1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927
//   2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537
// ); a set whose line fails its checksum is not read, and its name goes to refused.
int ReadKeps(SatelliteState& sat, const std::vector<std::string>& lines,
             std::vector<std::string>* refused = nullptr);

// Fills the table on the first call of the run: the built-in entry, then the
// element file and the two-line sets beside it (refused sets leave a notice
// in state.satellite.kepsNotice). Returns 0, or the failure code of reading the file (then the
// table keeps no rows from it and the file is not tried again).
int SetUpSatTable(SatelliteParts& st, Files& files);
// The same, with a failure handed to the error trap.
void SetUpSatTable(SatelliteParts& st, Platform& p);

}  // namespace kivo
