#pragma once

#include "core/settings.h"
#include "platform/files.h"

namespace kivo {

// The SmartBeaconing settings live in a small file of their own in the home,
// one "NAME VALUE" a line, so the configuration file keeps its layout for
// every other copy of the station. No file: SmartBeaconing is off.
inline constexpr const char* kSmartBeaconFile = "SMARTBCN.KIV";

// Reads the file into the settings; a missing file leaves them as they are
// (off by default). 0 or the failure code of a file that is there.
int ReadSmartBeacon(Settings& s, Files& files);
int WriteSmartBeacon(const Settings& s, Files& files);

// Seconds between beacons at a speed (MPH): the fast rate at or above the
// fast speed, the slow rate at or below the slow speed, in between the fast
// rate scaled by fast speed / speed.
double SmartInterval(const Settings& s, double mph);

// True when the own position should go out now: the interval for the speed
// has passed since the last one, or a corner (a course change over min turn
// angle + slope / speed) came at least min turn time after it.
bool SmartBeaconDue(const Settings& s, double mph, double course, double lastCourse,
                    double sinceLastSec);

}  // namespace kivo
