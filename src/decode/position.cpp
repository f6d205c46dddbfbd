#include "decode/position.h"

#include <cmath>
#include <string>

#include "core/error_trap.h"
#include "core/grid.h"
#include "core/lat_lon_format.h"
#include "core/morse.h"
#include "core/station_table.h"
#include "decode/compressed.h"
#include "telemetry/report.h"
#include "text/text.h"

namespace kivo {

using text::At;
using text::From;
using text::InStr;
using text::Left;
using text::Upper;

namespace {

bool IsRow(const Tables& t, int row) {
  return row >= 0 && row < t.StationRows();
}

bool IsOneOf(char c, std::string_view set) {
  return c != '\0' && set.find(c) != std::string_view::npos;
}

void RestoreHeard(State& st, const RcvPacket& pkt) {
  const int row = st.tables.currentStation;
  if (pkt.heardSetAside && IsRow(st.tables, row))
    st.tables.stationHeard[static_cast<std::size_t>(row)] = pkt.setAsideHeard;
}

// e.g. N0CALL>APRS:[FN20XR]Portable
void GridBranch(State& st, Platform& p, RcvPacket& pkt, char type) {
  const Settings& s = st.settings;
  if (type != '[' && type != ']' && s.gridFromDest == 0) return;
  int form = 0;
  if (pkt.P(8) == ']') {
    form = 9;
  } else if (pkt.P(6) == ']') {
    form = 7;
  }
  const int offset = (type == ']' && pkt.P(3) == '/') ? 3 : 0;
  const bool fromDest = offset == 3 || s.gridFromDest != 0;
  if (form == 0 && !fromDest) return;
  if (fromDest && pkt.destCol <= 0) return;
  const std::string& key = st.handover.senderKey;
  const GridSquare g = parseGdSq(pkt.line, fromDest ? pkt.destCol - 1 : pkt.headerEnd, key);
  if (!g.valid) return;
  if (s.cwAlerts != 0) SendCw(st, p, g.morse);
  std::string text = key + " /" + st.tables.zuluStamp + g.position + "/" +
                     std::string(From(pkt.Payload(), 1 + offset));
  if (offset == 3) text[36] = pkt.P(2);
  st.handover.newPositText = std::string(Left(text, 80));
  FinishPosition(st, p, pkt, key, type);
}

}  // namespace

// e.g. N0CALL>APRS,WIDE2-1:!4903.50N/07201.75W-Test
//      N0CALL>APRS:@092345z4903.50N/07201.75W>088/036
void DecodePosition(State& st, Platform& p, RcvPacket& pkt) {
  Handover& h = st.handover;
  pkt.noPosition = true;
  char type = pkt.P(1);

  // The base-91 form is read as the plain report of the same position.
  if (type == '!' || type == '=') {
    const std::string_view rest = text::From(pkt.Payload(), 2);
    if (IsCompressedPosition(rest)) pkt.SetPayload(type + ExpandCompressed(rest));
  } else if (type == '/' || type == '@') {
    const std::string_view rest = text::From(pkt.Payload(), 9);
    if (IsCompressedPosition(rest)) {
      pkt.SetPayload(std::string(text::Left(pkt.Payload(), 8)) + ExpandCompressed(rest));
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
    pkt.SetPayload(std::string(1, type) + st.tables.zuluStamp + std::string(From(pkt.line, r + 1)));
  }

  const bool plain = IsOneOf(Upper(pkt.P(16)), "NS") && IsOneOf(Upper(pkt.P(26)), "EW") &&
                     IsOneOf(pkt.P(8), "/zh");
  if (!plain) {
    GridBranch(st, p, pkt, type);
    return;
  }
  if (!IsOneOf(type, "(@=*-/!")) return;

  const std::string_view rest = From(pkt.Payload(), 2);
  std::string text;
  text.reserve(h.senderKey.size() + 2 + rest.size());
  text.append(h.senderKey).append(1, ' ').append(1, type).append(rest);
  ApplyDao(text, rec::kSymbol.col + 1);
  if (auto found = TakeCommentTelemetry(text, rec::kComment.col - 1)) {
    pkt.telemetry.report = found;
    pkt.telemetry.key = h.senderKey;
  }
  // A weather station's plain beacon must not wipe the weather data stored behind its symbol.
  if (IsOneOf(At(text, 37), "_W") && st.tables.currentStation >= 1 && At(text, 45) != '\0' &&
      !IsOneOf(At(text, 45), "t/g")) {
    text.resize(37);
  }
  h.newPositText.assign(Left(text, 80));
  FinishPosition(st, p, pkt, h.senderKey, type);
  RestoreHeard(st, pkt);
}

void FinishPosition(State& st, Platform& p, RcvPacket& pkt, std::string_view key, char type) {
  st.error.traceText = "finish";
  Tables& t = st.tables;
  pkt.noPosition = false;
  FindStation(st, p, key);
  if (t.currentStation < 0 && type == '-') {
    st.handover.dispositionTag = "Kll:";
    return;
  }
  st.handover.positReady = true;
  st.handover.dispositionTag = "Pos:";
  if (t.currentStation < 0) AddStation(st, p, key);
  if (text::StartsWith(st.handover.destKey, "SPCL") && IsRow(st.tables, t.currentStation)) {
    t.stationRecord[static_cast<std::size_t>(t.currentStation)].SetAt(10, 'S');
  }
}

bool PositChanged(State& st, Platform& p, std::string_view newText, int row) {
  if (!IsRow(st.tables, row)) return false;
  const Settings& s = st.settings;
  const Record80& old = st.tables.stationRecord[static_cast<std::size_t>(row)];
  const Record80 now(newText);
  const double threshold = s.posFilter != 0 ? 0.005 : 0.04;
  const char symbol = now.At(37);

  bool change = s.posFilter != 0 && IsOneOf(symbol, "_W\\");
  if (std::fabs(text::LeadingNumber(now.Get(19, 7)) - text::LeadingNumber(old.Get(19, 7))) >
          threshold ||
      std::fabs(text::LeadingNumber(now.Get(28, 8)) - text::LeadingNumber(old.Get(28, 8))) >
          threshold) {
    change = true;
  } else if (text::TrimRight(now.From(45)) != text::TrimRight(old.From(45)) &&
             (symbol != '_' || s.logWeather != 0)) {
    change = true;
  }
  if (!change) return false;

  if (old.At(10) == 'A') st.tables.alarmStation = row;
  const int flags = s.printFlags;
  if ((flags & 64) != 0 || (symbol == '_' && (flags & 32) != 0) ||
      (old.At(11) == '*' && (flags & 4) != 0)) {
    if (const int code = p.printer.PrintLine(now.Trimmed()); code != 0) ErrorTrap(st, p, code);
  }
  return true;
}

}  // namespace kivo
