#include "decode/weather.h"

#include <cmath>

#include "core/lat_lon_format.h"
#include "core/prompt.h"
#include "core/station_table.h"
#include "core/text_value.h"
#include "decode/mic_e.h"

namespace kivo {

using text::At;
using text::From;
using text::InStr;
using text::Left;
using text::Len;
using text::Mid;
using text::Right;

namespace {

constexpr int kOwnReportHoldSec = 600;
bool IsRow(const Tables& t, int row) {
  return row >= 0 && row < t.StationRows();
}

}  // namespace

std::string WxText(DecodeParts& st, Platform& p, std::string_view data, int payloadLength,
                   int row) {
  double speed = 0;
  std::string w = WxTextOf(data, payloadLength, &speed);
  NoteOwnWeather(st, p, w, speed, row);
  return w;
}

void NoteOwnWeather(DecodeParts& st, Platform& p, const std::string& w, double speed, int row) {
  if (row != 0) return;
  DecodeState& d = st.decode;
  const double now = p.clock.Seconds();
  const bool changed = From(w, 14) != From(d.lastOwnWx, 14) || speed > st.settings.wxAlarmLimit;
  if (changed && std::fabs(d.wxReplyDue - now) > kOwnReportHoldSec) {
    d.wxReplyDue = now - 1;
    d.wxReplyPending = true;
  }
  d.lastOwnWx = w;
}

void FileRawWeather(DecodeParts& st, Platform& p, const WeatherFound& found) {
  Handover& h = st.handover;
  Tables& t = st.tables;
  st.error.traceText = "rawuii";
  h.dispositionTag = "WX:";
  if (!IsRow(st.tables, t.currentStation)) AddStation(st, p, h.senderKey);
  const int row = t.currentStation;
  if (!IsRow(st.tables, row)) return;
  NoteOwnWeather(st, p, found.text, found.speed, row);
  Record80& stored = t.stationRecord[static_cast<std::size_t>(row)];
  stored.Put(rec::kSymbol, "_");
  Record80 text = stored;
  text.Put(10, "%@" + std::string(Left(t.zuluStamp, 7)));
  text.Put(rec::kSymbol.col, text::PadTo(found.text, 80 - rec::kSymbol.col + 1));
  h.newPositText = text.str();
  h.positReady = true;
}

void FilePositionlessWeather(DecodeParts& st, const WeatherFound& found) {
  Handover& h = st.handover;
  Tables& t = st.tables;
  const int row = t.currentStation;
  if (row < 1 || row >= st.tables.StationRows()) return;
  Record80 text(std::string(t.stationRecord[static_cast<std::size_t>(row)].Get(1, 36)) +
                found.text);
  text.Put(Field{12, 6}, found.time);
  text.SetAt(10, '%');
  h.newPositText = text.str();
  h.positReady = true;
  h.dispositionTag = "WX:";
}

void WxWatchReport(DecodeParts& st, Platform& p) {
  const int row = st.tables.wxWatchRow;
  if (!IsRow(st.tables, row)) return;
  // A weather record not stored yet is the report just heard; show that one.
  const Handover& h = st.handover;
  const bool fresh =
      h.positReady && st.tables.currentStation == row && text::At(h.newPositText, 10) == '%';
  const Record80 r =
      fresh ? Record80(h.newPositText) : st.tables.stationRecord[static_cast<std::size_t>(row)];
  const WxSummaryText s = WxSummary(r.From(rec::kSymbol.col), st.settings.metricUnits != 0);
  std::string text(r.Get(rec::kCall));
  if (s.summary.empty()) {
    text += "No WX reported";
  } else {
    text += s.summary + s.temperature + s.dewRain + s.pressure;
  }
  ShowTopLine(st, p, text, 9);
}

}  // namespace kivo
