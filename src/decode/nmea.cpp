#include "decode/nmea.h"

#include <cmath>
#include <vector>

#include "core/error_trap.h"
#include "core/lat_lon_format.h"
#include "core/morse.h"
#include "core/prompt.h"
#include "core/station_table.h"
#include "core/text_value.h"
#include "decode/nmea_read.h"
#include "transmit/tnc.h"

namespace kivo {

using text::At;
using text::From;
using text::InStr;
using text::Left;
using text::Len;
using text::Mid;

namespace {

constexpr double kPairWindowSec = 2.2;
constexpr int kAltitudeCol = 63;
// Columns of a line the field scan may stand on; lines are never longer.
constexpr std::string_view kDestSymbols = "B-33,P00,M05,H08,L32,J74,O-33,A00,N05,D08,S32,Q74";

// Also turns away the -1 that marks no current station.
bool IsRow(const Tables& t, int row) {
  return row >= 0 && row < t.StationRows();
}

void Frame(DecodeParts& st, Platform& p, int row, int firstCol, int lastCol, int colour) {
  const float h = st.screen.rowHeight;
  p.screen.Box((firstCol - 1) * 8, static_cast<int>(static_cast<float>(row - 1) * h),
               lastCol * 8 - 1, static_cast<int>(static_cast<float>(row) * h) - 1, colour);
}

// The clock takes the minutes and seconds of a time field when the operator asked for them.
bool LockClock(DecodeParts& st, Platform& p, std::string_view field) {
  DecodeState& d = st.decode;
  if (d.clockSyncRequest && Len(field) == 6 && text::IsDigit(field[2]) && text::IsDigit(field[3]) &&
      text::IsDigit(field[4]) && text::IsDigit(field[5])) {
    const int minutes = (field[2] - '0') * 10 + (field[3] - '0');
    const int seconds = (field[4] - '0') * 10 + (field[5] - '0');
    if (minutes < 60 && seconds < 60) {
      d.clockSyncRequest = false;
      const int hour = static_cast<int>(std::floor(p.clock.Seconds() / 3600)) % 24;
      p.clock.SetTimeOfDay(hour, minutes, seconds);
      return true;
    }
  }
  return false;
}

// What the reader met, done in the order it read the fields; what it shows
// is kept for the act step.
void Replay(DecodeParts& st, Platform& p, const NmeaFound& f, int row, NmeaShown& shown) {
  for (const NmeaNotice& n : f.notices) {
    switch (n.kind) {
      case NmeaNotice::Kind::kNoComma:
        shown.topLines.push_back({" Can't find comma ", 0});
        break;
      case NmeaNotice::Kind::kBadLatLon:
        if (row == 0) shown.topLines.push_back({"BAD NMEA L/L: " + text::PadTo(n.text, 19), 11});
        break;
      case NmeaNotice::Kind::kTime:
        if (LockClock(st, p, n.text)) {
          shown.topLines.push_back({"* PC now locked to GPS mins *", 14});
          shown.clockLocked = true;
        }
        break;
    }
  }
}

}  // namespace

std::string GpsSymbol(const DecodeParts& st, int row, std::string_view destKey) {
  const Tables& t = st.tables;
  if (!IsRow(st.tables, row)) return "//";
  const Record80& r = t.stationRecord[static_cast<std::size_t>(row)];
  if (row == 0) return {r.At(rec::kTable.col), r.At(rec::kSymbol.col)};

  std::string symbol = "//";
  const std::string_view call = r.Get(rec::kCall);
  if (const int dash = InStr(call, "-"); dash > 0) {
    const int n = static_cast<int>(Val(From(call, dash + 1)));
    const char code = At(st.settings.mobileSymbolSet, n);
    if (n > 0 && code != '\0') symbol = {'/', code};
  }

  const int statusRows = std::min(t.statusCount, kStatusCapacity - 1);
  for (int s = 1; s <= statusRows; ++s) {
    const Record80& status = t.statusTable[static_cast<std::size_t>(s)];
    if (status.Get(1, 9) != call) continue;
    if (status.At(18) == '{') {
      if (status.At(20) == '}') symbol = {'/', status.At(19)};
      if (status.At(21) == '}') symbol = {status.At(19), status.At(20)};
    }
    break;
  }

  const std::string dest = text::PadTo(destKey, 9);
  if ((Left(dest, 3) == "GPS" || Left(dest, 3) == "SYM") && dest[3] != ' ') {
    const int at = InStr(kDestSymbols, std::string_view(&dest[3], 1));
    const int offset = at > 0 ? static_cast<int>(Val(Mid(kDestSymbols, at + 1, 3))) : 15;
    char table = at > 30 ? '\\' : '/';
    if (dest[5] != ' ') table = dest[5];
    const int code = text::Code(dest[4]) + offset;
    // Codes outside the printable set are no symbol; the default stays.
    if (code > 32 && code < 127) symbol = {table, static_cast<char>(code)};
  }
  return symbol;
}

NmeaShown FileNmea(DecodeParts& st, Platform& p, const RcvPacket& pkt, const NmeaFound& f) {
  Tables& t = st.tables;
  Handover& h = st.handover;
  LoopState& l = st.loop;
  DecodeState& d = st.decode;
  const Settings& s = st.settings;
  st.error.traceText = "In NMEA";
  bool fix = false;
  l.gpsCycle = false;

  const std::string_view line = pkt.line;
  const int he = pkt.headerEnd;
  const std::string origin = he > 4 ? "/raw*" : "/KIVO";
  const std::string key = PadKey(h.senderKey);
  // A bare line already knows its row (the own one, or the one waiting for its VTG).
  if (!(he == 0 && IsRow(st.tables, t.currentStation) &&
        t.stationRecord[static_cast<std::size_t>(t.currentStation)].Get(rec::kCall) == key)) {
    FindStation(st, p, key);
  }
  const bool added = t.currentStation < 0;
  if (added) AddStation(st, p, key);
  const int row = t.currentStation;
  NmeaShown shown;
  if (!IsRow(st.tables, row)) return shown;
  // A fix that waits for another station's VTG is stored as it stands when
  // this station's own fix comes.
  const bool otherWaiting = st.loop.gpsPairOpen && t.pendingGpsRow >= 0 && t.pendingGpsRow != row;
  // No fix: a new station is not kept at the row template's 0 N 0 W.
  auto takeBack = [&] {
    if (added && row == t.stationCount) {
      --t.stationCount;
      t.currentStation = -1;
    }
  };
  const std::string symbol = GpsSymbol(st, row, h.destKey);
  const std::string& type = f.type;
  if (h.dispositionTag != "LN2:") h.dispositionTag = type + ":";
  const double now = p.clock.Seconds();

  if (type == "RMZ" || type == "GLB") {
    Replay(st, p, f, row, shown);
    if (!f.altitude.empty())
      t.stationRecord[static_cast<std::size_t>(row)].Put(kAltitudeCol, f.altitude);
    takeBack();
    st.error.traceText = "Finished NMEA";
    return shown;
  }

  const bool ownRmcOnly = s.gpsSetting < 0 && row == 0;
  const bool ownPairOnly = s.gpsSetting > 0 && row == 0;
  std::string timeText;
  std::string positionText;
  std::string courseSpeed;
  std::string course;
  std::string speed;
  std::string fixText;
  std::string altitude;
  bool positionError = false;
  bool pair = false;
  // Own course for a moving own station; QRT stands in the speed.
  auto takeCourse = [&](bool error, std::string_view placeholder) {
    if (error) {
      courseSpeed = std::string(placeholder);
      course.clear();
      speed.clear();
      return;
    }
    courseSpeed = course + "/" + (s.qrtMode != 0 && row == 0 ? std::string("QRT") : speed);
    if (row == 0 && Val(speed) > 2) st.loop.ownCourse = static_cast<float>(Val(course));
  };

  // The fix as read, after what reading it showed.
  auto takeFix = [&] {
    Replay(st, p, f, row, shown);
    timeText = f.timeText;
    positionText = f.position;
    positionError = f.positionError;
    fixText = f.fixText;
  };

  if (type == "GGA" && (!st.loop.gpsPairOpen || otherWaiting) && !ownRmcOnly) {
    st.loop.gpsPairOpen = true;
    fix = pair = true;
    TncPause(st, p, 0.1);
    courseSpeed = "GGA/NUL";
    takeFix();
    altitude = f.altitude;
    if (positionError) st.loop.gpsPairOpen = false;
  } else if (type == "GLL" && (!st.loop.gpsPairOpen || otherWaiting) && !ownRmcOnly) {
    st.loop.gpsPairOpen = true;
    fix = pair = true;
    TncPause(st, p, 0.1);
    courseSpeed = "GLL/NUL";
    takeFix();
    fixText = f.loran ? "/Last LOR fix" : "/Last GLL fix";
    timeText = "@" + t.zuluStamp;
    if (f.loran) h.dispositionTag = "LOR:";
    if (positionError) st.loop.gpsPairOpen = false;
  } else if (type == "VTG" && st.loop.gpsPairOpen && !ownRmcOnly) {
    l.gpsCycle = true;
    if (row == t.pendingGpsRow && std::fabs(now - l.gpsWaitTime) < kPairWindowSec) {
      Replay(st, p, f, row, shown);
      course = f.course;
      speed = f.speed;
      takeCourse(f.fieldError, "VTG/ERR");
      Record80 waiting(l.pendingGpsText);
      waiting.Put(rec::kCourseSpeed, courseSpeed);
      l.pendingGpsText = std::string(waiting.Trimmed());
      l.gpsComplete = true;
    }
  } else if (type == "HDM") {
    // Only the own compass turns the own symbol.
    if (row == 0) {
      Replay(st, p, f, row, shown);
      if (!f.fieldError) {
        t.stationRecord[0].Put(Field{38, 3}, f.heading);
        st.loop.ownCourse = static_cast<float>(Val(f.heading));
      }
    }
  } else if (type == "RMC" && !ownPairOnly) {
    fix = true;
    l.gpsCycle = true;
    takeFix();
    speed = f.speed;
    course = f.course;
    takeCourse(f.fieldError || positionError, "NUL/NUL");
  }

  if (d.nmeaLog && (fix || l.gpsCycle)) {
    const int code = p.files.WriteLines(d.nmeaLogName, {key, std::string(From(line, he + 1))},
                                        Files::Write::kAppend);
    if (code != 0) ErrorTrap(st, p, code);
  }

  if (fix && !positionError && Len(positionText) == 18) {
    if (origin == "/raw*" && !timeText.empty()) timeText[0] = '/';
    positionText[8] = symbol[0];
    Record80 record(key + " " + text::PadTo(timeText, 8) + positionText);
    record.Put(rec::kSymbol.col,
               symbol.substr(1, 1) + text::PadTo(courseSpeed, 7) + origin + fixText + altitude);
    const std::string text(record.Trimmed());
    if (pair) {
      if (t.pendingGpsRow >= 0 && l.gpsWaitTime != 0) {
        l.deferredGpsText = l.pendingGpsText;
        l.deferredGpsRow = t.pendingGpsRow;
      }
      l.pendingGpsText = text;
      l.gpsWaitTime = now;
      t.pendingGpsRow = row;
    } else {
      h.newPositText = text;
      h.positReady = true;
    }
    st.loop.lastGpsTime = now;
    shown.goodFix = type;
  } else {
    takeBack();
  }

  if (s.hspMode != 0 && l.gpsCycle) {
    shown.handBack = true;
    shown.completeFix = type;
  }
  shown.statusFrame = true;

  if (row == 0 && l.gpsCycle) {
    double v = std::floor(Val(speed) * 1.151);
    std::string unit = "MPH ";
    if (s.metricUnits != 0) {
      v *= 1.609;
      unit = "KPH ";
    }
    if (v > 0) shown.readout = course + " @" + NumberText(v) + unit;
  }
  st.error.traceText = "Finished NMEA";
  return shown;
}

void ShowNmea(DecodeParts& st, Platform& p, const NmeaShown& shown) {
  for (const NmeaShown::TopLine& line : shown.topLines) ShowTopLine(st, p, line.text, line.colour);
  if (shown.clockLocked) SendCw(st, p, "OK");
  if (!shown.goodFix.empty()) ShowCorner(st, p, "Got good " + shown.goodFix + " fix...", 10);
  if (shown.handBack) {
    HspSwitch(st, p, false);
    ShowCorner(st, p, "Got complete " + shown.completeFix + " fix...", 10);
    FlushTnc(st, p);
  }
  if (st.screen.textScreen) return;
  if (shown.statusFrame) Frame(st, p, st.screen.textRows - 2, 1, 80, 3);
  if (!shown.readout.empty()) {
    p.screen.PrintAt(4, 2, shown.readout, st.settings.foreColour);
    Frame(st, p, 4, 2, 1 + Len(shown.readout), 14);
  }
}

}  // namespace kivo
