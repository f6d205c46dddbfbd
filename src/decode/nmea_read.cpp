#include "decode/nmea_read.h"

#include <cmath>
#include <string>

#include "core/lat_lon_format.h"
#include "core/text_value.h"
#include "decode/nmea_fields.h"
#include "text/text.h"

namespace kivo {

using text::At;
using text::InStr;
using text::Len;
using text::Mid;

namespace {

constexpr double kMetresToFeet = 3.2804;

struct Reader {
  std::string_view line;
  std::string_view zuluStamp;
  NmeaFound& found;

  bool Next(int& position, bool& error) {
    if (!NextField(line, position, error))
      found.notices.push_back({NmeaNotice::Kind::kNoComma, {}});
    return !error;
  }

  std::string LatLon(int& position, bool& error) {
    std::string text = NmeaLatLon(line, position, error);
    if (error) found.notices.push_back({NmeaNotice::Kind::kBadLatLon, text});
    return text;
  }

  std::string Time(int& position) {
    std::string text = NmeaTime(line, position, zuluStamp);
    found.notices.push_back({NmeaNotice::Kind::kTime, std::string(Mid(line, position, 6))});
    return text;
  }
};

}  // namespace

std::string AltitudeText(std::string_view value, char unit) {
  double feet = Val(value);
  if (text::Upper(unit) == 'M') feet *= kMetresToFeet;
  return "/A=" + PadNumber(std::floor(feet), 6);
}

// e.g. $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
//      $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
NmeaFound ReadNmea(std::string_view line, int headerEnd, std::string_view zuluStamp) {
  NmeaFound f;
  const int he = headerEnd;
  f.type = std::string(Mid(line, he + 4, 3));
  const int start = he + 7;
  Reader r{line, zuluStamp, f};
  const std::string& type = f.type;

  if (type == "RMZ" || type == "GLB") {
    const int first = start + 1 + (type == "GLB" ? 3 : 0);
    int position = first;
    bool error = false;
    if (r.Next(position, error) && position - 1 > first) {
      f.altitude = AltitudeText(Mid(line, first, position - 1 - first), At(line, position));
    }
  } else if (type == "GGA") {
    int position = start;
    f.timeText = r.Time(position);
    f.position = r.LatLon(position, f.positionError);
    if (f.positionError) {
      f.fixText = "/Bad Lat/Long";
    } else {
      f.fixText = At(line, position + 2) == '1' ? "/good GGA FIX" : "/Last gps fix";
      int field = position + 7;
      if (field <= Len(line)) {
        bool error = false;
        r.Next(field, error);
        const int valueCol = field;
        if (!error) {
          r.Next(field, error);
          const int end = InStr(valueCol, line, ",");
          if (end > valueCol)
            f.altitude = AltitudeText(Mid(line, valueCol, end - valueCol), At(line, end + 1));
        }
      } else {
        f.fixText = "/PACCOMM  3.1";
      }
    }
  } else if (type == "GLL") {
    f.loran = Mid(line, he + 2, 2) == "LC";
    int position = start;
    f.position = r.LatLon(position, f.positionError);
  } else if (type == "VTG") {
    int position = start;
    bool error = false;
    r.Next(position, error);
    f.course = FieldText(line, position, 3, ' ');
    for (int i = 0; i < 4; ++i) r.Next(position, error);
    f.speed = FieldText(line, position, 3, ' ');
    f.fieldError = error;
  } else if (type == "HDM") {
    int position = start;
    bool error = false;
    r.Next(position, error);
    if (!error) f.heading = FieldText(line, position, 3, ' ');
    f.fieldError = error;
  } else if (type == "RMC") {
    f.fixText = "/good RMC Fix";
    int position = start;
    f.timeText = r.Time(position);
    bool error = false;
    r.Next(position, error);
    if (At(line, position) == 'V') f.fixText = "/old RMC fix";
    error = false;
    f.position = r.LatLon(position, f.positionError);
    r.Next(position, error);
    f.speed = FieldText(line, position, 3, ' ');
    r.Next(position, error);
    f.course = FieldText(line, position, 3, ' ');
    f.fieldError = error;
  }
  return f;
}

}  // namespace kivo
