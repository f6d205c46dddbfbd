#include "decode/nmea.h"

#include <cmath>
#include <vector>

#include "core/error_trap.h"
#include "core/lat_lon_format.h"
#include "core/morse.h"
#include "core/prompt.h"
#include "core/station_table.h"
#include "core/text_value.h"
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
constexpr double kMetresToFeet = 3.2804;
constexpr int kAltitudeCol = 63;
// Columns of a line the field scan may stand on; lines are never longer.
constexpr std::string_view kDestSymbols = "B-33,P00,M05,H08,L32,J74,O-33,A00,N05,D08,S32,Q74";

bool IsRow(const Tables& t, int row) {
  return row >= 0 && row < t.StationRows();
}

// The altitude of a field in feet ("M" after it: metres) as "/A=" + 6
// characters; below sea level the first is "-" (-30.4 m gives -00100).
std::string AltitudeText(std::string_view value, char unit) {
  double feet = Val(value);
  if (text::Upper(unit) == 'M') feet *= kMetresToFeet;
  return "/A=" + PadNumber(std::floor(feet), 6);
}

void Frame(State& st, Platform& p, int row, int firstCol, int lastCol, int colour) {
  const float h = st.screen.rowHeight;
  p.screen.Box((firstCol - 1) * 8, static_cast<int>(static_cast<float>(row - 1) * h),
               lastCol * 8 - 1, static_cast<int>(static_cast<float>(row) * h) - 1, colour);
}

struct Sentence {
  State& st;
  Platform& p;
  std::string_view line;
  int row;

  bool Next(int& position, bool& error) {
    if (!NextField(line, position, error)) ShowTopLine(st, p, " Can't find comma ", 0);
    return !error;
  }

  std::string LatLon(int& position, bool& error) {
    std::string text = NmeaLatLon(line, position, error);
    if (error && row == 0) ShowTopLine(st, p, "BAD NMEA L/L: " + text::PadTo(text, 19), 11);
    return text;
  }

  // The time field, and the clock's minutes and seconds when the operator asked for them.
  std::string Time(int& position) {
    std::string text = NmeaTime(line, position, st.tables.zuluStamp);
    DecodeState& d = st.decode;
    const std::string_view field = Mid(line, position, 6);
    if (d.clockSyncRequest && Len(field) == 6 && text::IsDigit(field[2]) &&
        text::IsDigit(field[3]) && text::IsDigit(field[4]) && text::IsDigit(field[5])) {
      const int minutes = (field[2] - '0') * 10 + (field[3] - '0');
      const int seconds = (field[4] - '0') * 10 + (field[5] - '0');
      if (minutes < 60 && seconds < 60) {
        d.clockSyncRequest = false;
        const int hour = static_cast<int>(std::floor(p.clock.Seconds() / 3600)) % 24;
        p.clock.SetTimeOfDay(hour, minutes, seconds);
        ShowTopLine(st, p, "* PC now locked to GPS mins *", 14);
        SendCw(st, p, "OK");
      }
    }
    return text;
  }
};

}  // namespace

std::string GpsSymbol(const State& st, int row, std::string_view destKey) {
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

// e.g. N0CALL>GPS:$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
//      $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47  (own GPS)
void DecodeNmea(State& st, Platform& p, RcvPacket& pkt) {
  Tables& t = st.tables;
  Handover& h = st.handover;
  LoopState& l = st.loop;
  DecodeState& d = st.decode;
  const Settings& s = st.settings;
  st.error.traceText = "In NMEA";
  bool fix = false;
  l.gpsCycle = false;

  const std::string line = pkt.line;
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
  if (!IsRow(st.tables, row)) return;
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
  const std::string type(Mid(line, he + 4, 3));
  const std::string_view talker = Mid(line, he + 2, 2);
  if (h.dispositionTag != "LN2:") h.dispositionTag = type + ":";
  const int start = he + 7;
  const double now = p.clock.Seconds();
  Sentence sen{st, p, line, row};

  if (type == "RMZ" || type == "GLB") {
    const int shift = type == "GLB" ? 3 : 0;
    const int first = start + 1 + shift;
    int position = first;
    bool error = false;
    if (sen.Next(position, error) && position - 1 > first) {
      const std::string text =
          AltitudeText(Mid(line, first, position - 1 - first), At(line, position));
      t.stationRecord[static_cast<std::size_t>(row)].Put(kAltitudeCol, text);
    }
    takeBack();
    st.error.traceText = "Finished NMEA";
    return;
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

  if (type == "GGA" && (!st.loop.gpsPairOpen || otherWaiting) && !ownRmcOnly) {
    st.loop.gpsPairOpen = true;
    fix = pair = true;
    TncPause(st, p, 0.1);
    courseSpeed = "GGA/NUL";
    int position = start;
    timeText = sen.Time(position);
    positionText = sen.LatLon(position, positionError);
    if (positionError) {
      st.loop.gpsPairOpen = false;
      fixText = "/Bad Lat/Long";
    } else {
      fixText = At(line, position + 2) == '1' ? "/good GGA FIX" : "/Last gps fix";
      int field = position + 7;
      if (field <= Len(line)) {
        bool error = false;
        sen.Next(field, error);
        const int valueCol = field;
        if (!error) {
          sen.Next(field, error);
          const int end = InStr(valueCol, line, ",");
          if (end > valueCol)
            altitude = AltitudeText(Mid(line, valueCol, end - valueCol), At(line, end + 1));
        }
      } else {
        fixText = "/PACCOMM  3.1";
      }
    }
  } else if (type == "GLL" && (!st.loop.gpsPairOpen || otherWaiting) && !ownRmcOnly) {
    st.loop.gpsPairOpen = true;
    fix = pair = true;
    TncPause(st, p, 0.1);
    fixText = "/Last GLL fix";
    timeText = "@" + t.zuluStamp;
    courseSpeed = "GLL/NUL";
    if (talker == "LC") {
      fixText = "/Last LOR fix";
      h.dispositionTag = "LOR:";
    }
    int position = start;
    positionText = sen.LatLon(position, positionError);
    if (positionError) st.loop.gpsPairOpen = false;
  } else if (type == "VTG" && st.loop.gpsPairOpen && !ownRmcOnly) {
    l.gpsCycle = true;
    if (row == t.pendingGpsRow && std::fabs(now - l.gpsWaitTime) < kPairWindowSec) {
      int position = start;
      bool error = false;
      sen.Next(position, error);
      course = FieldText(line, position, 3, ' ');
      for (int i = 0; i < 4; ++i) sen.Next(position, error);
      speed = FieldText(line, position, 3, ' ');
      takeCourse(error, "VTG/ERR");
      Record80 waiting(l.pendingGpsText);
      waiting.Put(rec::kCourseSpeed, courseSpeed);
      l.pendingGpsText = std::string(waiting.Trimmed());
      l.gpsComplete = true;
    }
  } else if (type == "HDM") {
    // Only the own compass turns the own symbol.
    if (row == 0) {
      int position = start;
      bool error = false;
      sen.Next(position, error);
      if (!error) {
        const std::string heading = FieldText(line, position, 3, ' ');
        t.stationRecord[0].Put(Field{38, 3}, heading);
        st.loop.ownCourse = static_cast<float>(Val(heading));
      }
    }
  } else if (type == "RMC" && !ownPairOnly) {
    fix = true;
    l.gpsCycle = true;
    fixText = "/good RMC Fix";
    int position = start;
    timeText = sen.Time(position);
    bool error = false;
    sen.Next(position, error);
    if (At(line, position) == 'V') fixText = "/old RMC fix";
    error = false;
    positionText = sen.LatLon(position, positionError);
    sen.Next(position, error);
    speed = FieldText(line, position, 3, ' ');
    sen.Next(position, error);
    course = FieldText(line, position, 3, ' ');
    takeCourse(error || positionError, "NUL/NUL");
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
    ShowCorner(st, p, "Got good " + type + " fix...", 10);
  } else {
    takeBack();
  }

  if (s.hspMode != 0 && l.gpsCycle) {
    HspSwitch(st, p, false);
    ShowCorner(st, p, "Got complete " + type + " fix...", 10);
    FlushTnc(st, p);
  }
  const int statusRow = st.screen.textRows - 2;
  if (!st.screen.textScreen) Frame(st, p, statusRow, 1, 80, 3);

  if (row == 0 && l.gpsCycle) {
    double v = std::floor(Val(speed) * 1.151);
    std::string unit = "MPH ";
    if (s.metricUnits != 0) {
      v *= 1.609;
      unit = "KPH ";
    }
    if (v > 0 && !st.screen.textScreen) {
      const std::string readout = course + " @" + NumberText(v) + unit;
      p.screen.PrintAt(4, 2, readout, s.foreColour);
      Frame(st, p, 4, 2, 1 + Len(readout), 14);
    }
  }
  st.error.traceText = "Finished NMEA";
}

}  // namespace kivo
