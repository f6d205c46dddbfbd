#include "decode/report.h"

#include <algorithm>
#include <string>

#include "core/grid.h"
#include "core/lat_lon_format.h"
#include "core/tables.h"
#include "decode/compressed.h"
#include "decode/telemetry_filing.h"
#include "decode/weather_fields.h"
#include "text/text.h"

namespace kivo {

using text::At;
using text::From;
using text::InStr;
using text::Left;
using text::Mid;
using text::PadTo;
using text::Upper;

namespace {

bool IsOneOf(char c, std::string_view set) {
  return c != '\0' && set.find(c) != std::string_view::npos;
}

// e.g. N0CALL>APRS:[FN20XR]Portable
void ReadGrid(const RcvPacket& pkt, const ReportView& v, char type, PositionFound& f) {
  if (type != '[' && type != ']' && v.gridFromDest == 0) return;
  int form = 0;
  if (pkt.P(8) == ']') {
    form = 9;
  } else if (pkt.P(6) == ']') {
    form = 7;
  }
  const int offset = (type == ']' && pkt.P(3) == '/') ? 3 : 0;
  const bool fromDest = offset == 3 || v.gridFromDest != 0;
  if (form == 0 && !fromDest) return;
  if (fromDest && pkt.destCol <= 0) return;
  const GridSquare g = parseGdSq(pkt.line, fromDest ? pkt.destCol - 1 : pkt.headerEnd, v.key);
  if (!g.valid) return;
  f.morse = g.morse;
  std::string text = std::string(v.key) + " /" + std::string(v.zuluStamp) + g.position + "/" +
                     std::string(From(pkt.Payload(), 1 + offset));
  if (offset == 3) text[36] = pkt.P(2);
  f.record = std::string(Left(text, 80));
  f.position = true;
  f.type = type;
}

}  // namespace

// e.g. N0CALL>APRS:;LEADER   *092345z4903.50N/07201.75W>
//  or  N0CALL>APRS:LEADER   _092345z4903.50N/07201.75W>   (older form, killed)
ObjectFound ReadObject(RcvPacket& pkt, std::string_view originator) {
  ObjectFound o;
  // A compressed object (or item) is taken as its plain report.
  if (const std::string_view at = From(pkt.Payload(), 18); IsCompressedPosition(at)) {
    pkt.SetPayload(std::string(Left(pkt.Payload(), 17)) + ExpandCompressed(at));
  }
  const char hemisphere = pkt.P(25);
  if (hemisphere != 'N' && hemisphere != 'S') return o;

  o.object = true;
  pkt.isObject = true;
  o.key = PadTo(Mid(pkt.Payload(), 1, 9), 9);
  const std::string_view header = Mid(pkt.line, pkt.callLen + 1, pkt.headerEnd - pkt.callLen);
  std::string line;
  line.reserve(o.key.size() + 1 + header.size() + pkt.line.size() + 80);
  line.append(o.key).append(1, ' ').append(header);
  const std::size_t restAt = line.size();
  line.append(From(pkt.Payload(), 10));
  if (pkt.marker == '_' && line.size() > restAt) line[restAt] = '-';
  line.append(80, ' ');
  pkt.headerEnd = text::Len(o.key) + text::Len(header) + 1;
  pkt.line = std::move(line);

  // Who reported it: "<" + the last four characters of the originator + ">".
  const std::string by = "<" + std::string(text::Right(text::TrimRight(originator), 4)) + ">";
  for (int i = 0; i < text::Len(by); ++i) {
    const int col = pkt.headerEnd + 65 + i;
    if (col <= text::Len(pkt.line))
      pkt.line[static_cast<std::size_t>(col - 1)] = by[static_cast<std::size_t>(i)];
  }
  return o;
}

// e.g. N0CALL>APRS,WIDE2-1:!4903.50N/07201.75W-Test
//      N0CALL>APRS:@092345z4903.50N/07201.75W>088/036
PositionFound ReadPosition(RcvPacket& pkt, const ReportView& v) {
  PositionFound f;
  char type = pkt.P(1);

  // The base-91 form is read as the plain report of the same position.
  if (type == '!' || type == '=') {
    const std::string_view rest = From(pkt.Payload(), 2);
    if (IsCompressedPosition(rest)) pkt.SetPayload(type + ExpandCompressed(rest));
  } else if (type == '/' || type == '@') {
    const std::string_view rest = From(pkt.Payload(), 9);
    if (IsCompressedPosition(rest)) {
      pkt.SetPayload(std::string(Left(pkt.Payload(), 8)) + ExpandCompressed(rest));
    }
  }

  if (type == '(') {
    const std::string pay(pkt.Payload());
    const double lat = static_cast<double>(Base91Value(pay, 2)) / 4186 - 90;
    const double lon = static_cast<double>(Base91Value(pay, 5)) / 2093 - 180;
    std::string e = FormatLatLon(lat, lon);
    e[8] = At(pay, 9) != '\0' ? At(pay, 9) : '/';
    pkt.SetPayload("(" + e + std::string(From(pay, 10)));
  }

  // Free text may stand before the "!"; the "=" and "(" forms start at once.
  int r = 0;
  if (type == '=' || type == '(') {
    r = pkt.headerEnd + 1;
  } else {
    const int bang = InStr(pkt.headerEnd, pkt.line, "!");
    if (bang > pkt.headerEnd && bang - pkt.headerEnd <= 23) {
      r = bang;
      type = '!';
    }
  }
  if (r > 0 && At(pkt.line, r + 5) == '.' && At(pkt.line, r + 15) == '.') {
    // The payload becomes the type, the time of now and the line from column r+1.
    const std::size_t keep = Left(pkt.line, pkt.headerEnd).size();
    const std::size_t from = std::min(static_cast<std::size_t>(r), pkt.line.size());
    // r is never before the payload: from >= keep.
    pkt.line.replace(keep, from - keep, v.zuluStamp);
    pkt.line.insert(keep, 1, type);
  }

  const bool plain = IsOneOf(Upper(pkt.P(16)), "NS") && IsOneOf(Upper(pkt.P(26)), "EW") &&
                     IsOneOf(pkt.P(8), "/zh");
  if (!plain) {
    ReadGrid(pkt, v, type, f);
    return f;
  }
  if (!IsOneOf(type, "(@=*-/!")) return f;

  const std::string_view rest = From(pkt.Payload(), 2);
  std::string text;
  text.reserve(v.key.size() + 2 + rest.size());
  text.append(v.key).append(1, ' ').append(1, type).append(rest);
  ApplyDao(text, rec::kSymbol.col + 1);
  f.telemetry = TakeCommentTelemetry(text, rec::kComment.col - 1);
  // A weather station's plain beacon must not wipe the weather data stored behind its symbol.
  f.weatherBeacon =
      IsOneOf(At(text, 37), "_W") && At(text, 45) != '\0' && !IsOneOf(At(text, 45), "t/g");
  if (text.size() > 80) text.resize(80);
  f.record = std::move(text);
  f.position = true;
  f.type = type;
  f.restoreHeard = true;
  return f;
}

// e.g. N0CALL>APRS:>Net tonight 8pm on 147.06
StatusFound ReadStatus(std::string_view payload, std::string_view destKey) {
  StatusFound s;
  s.status = true;
  s.text = std::string(payload);
  s.telemetry = StatusTelemetry(s.text);
  s.idBeacon = text::StartsWith(destKey, "ID");
  return s;
}

WeatherFound ReadRawWeather(const RcvPacket& pkt, int skip) {
  WeatherFound w;
  int payloadLength = 0;
  RawWeatherForm(pkt.Payload(), payloadLength);
  w.raw = true;
  w.text = WxTextOf(From(pkt.line, pkt.headerEnd + skip), payloadLength, &w.speed);
  return w;
}

// e.g. N0CALL>APRS:_10090556c220s004g005t077r000p000P000h50b09900wRSW
WeatherFound ReadPositionlessWeather(const RcvPacket& pkt) {
  WeatherFound w;
  const std::string_view payload = pkt.Payload();
  w.positionless = true;
  w.text.reserve(payload.size() + 2);
  w.text.append(1, '_').append(Mid(payload, 11, 3)).append(1, '/').append(From(payload, 15));
  w.time = std::string(Mid(payload, 4, 6));
  return w;
}

}  // namespace kivo
