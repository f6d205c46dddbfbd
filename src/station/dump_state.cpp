#include "station/dump_state.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "core/settings_table.h"
#include "telemetry/summary.h"

namespace kivo {
namespace {

// Tabs and line ends inside a row would break the one-line-per-row form.
std::string Escaped(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Trailing blanks are already cut, so a row of blanks becomes an empty field.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\t') {
      out += "\\x09";
    } else if (c == '\r') {
      out += "\\x0d";
    } else if (c == '\n') {
      out += "\\x0a";
    } else {
      out += c;
    }
  }
  return out;
}

// Narrows to float first, because to_chars then gives the shortest text that reads back as the
// same float: 14.1 held as a float would otherwise come out as 14.100000381469727. The buffer gets
// no end mark, so r.ptr gives the length.
std::string Num(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
  return std::string(buf, r.ptr);
}

// A setting as its type writes it; a clock second keeps every digit.
std::string SettingText(const std::string& v) {
  return v;
}
std::string SettingText(int v) {
  return std::to_string(v);
}
std::string SettingText(float v) {
  return Num(v);
}
// Doubles do not go through Num: as a float, 86399.123 would come out as 86399.125.
std::string SettingText(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Collects the dump. A Row line has three fields (table, row number, text), a Value line two
// (name, text).
class Dump {
 public:
  void Row(std::string_view table, int row, std::string_view text) {
    out_ += table;
    out_ += '\t';
    out_ += std::to_string(row);
    out_ += '\t';
    out_ += Escaped(text);
    out_ += '\n';
  }
  void Value(std::string_view name, std::string_view text) {
    out_ += name;
    out_ += '\t';
    out_ += Escaped(text);
    out_ += '\n';
  }
  void Value(std::string_view name, double v) { Value(name, Num(v)); }
  void Value(std::string_view name, int v) { Value(name, std::to_string(v)); }
  // True is written as -1, the way the flags are kept. Without this overload a bool would go to
  // the int one and print 1.
  void Value(std::string_view name, bool v) { Value(name, v ? -1 : 0); }
  // Moves the text out, so this is the last call on a Dump.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// The gates' counters by reason, then their newest decisions, oldest first.
void DumpGates(Dump& d, const GateState& g) {
  for (std::size_t i = 0; i < kGateReasonKeys.size(); ++i) {
    d.Value("Gate." + std::string(kGateReasonKeys[i]), std::to_string(g.counts.counts[i]));
  }
  d.Value("AprsServer.logins", std::to_string(g.server.logins));
  d.Value("AprsServer.cutOff", std::to_string(g.server.cutOff));
  d.Value("AprsServer.served", std::to_string(g.server.served));
  d.Value("AprsServer.passedOn", std::to_string(g.server.passedOn));
  d.Value("AprsServer.unverified", std::to_string(g.server.unverified));
  d.Value("AprsServer.filtered", std::to_string(g.server.filtered));
  int row = 1;
  for (int i = 0; i < kGateLogRows; ++i) {
    const std::string& line = g.recent[static_cast<std::size_t>(
        (std::clamp(g.recentNext, 0, kGateLogRows - 1) + i) % kGateLogRows)];
    if (!line.empty()) d.Row("GateLog", row++, line);
  }
}

// Rows 0..last of a table, last cut to what the table holds.
template <typename Rows, typename Text>
void Rows0To(Dump& d, std::string_view name, const Rows& rows, int last, Text text) {
  // last is a row number and not a count, so rows 0 and last are both written. With last 4 and a
  // table of 3 rows n is 2; an empty table gives -1 and no rows.
  const int n = std::min<int>(last, static_cast<int>(rows.size()) - 1);
  for (int r = 0; r <= n; ++r) d.Row(name, r, text(rows[static_cast<std::size_t>(r)]));
}

}  // namespace

// Only the valid rows of each table (1..count, or the rows a ring uses) and
// row 0 are written: a dump of the full capacity would be mostly blank rows.
std::string DumpState(const State& st) {
  const Tables& t = st.tables;
  const Settings& s = st.settings;
  Dump d;
  auto fixed = [](const auto& row) { return row.view(); };
  auto text = [](const std::string& row) { return std::string_view(row); };
  auto num = [](auto v) { return Num(static_cast<double>(v)); };

  const int stations = std::clamp(t.stationCount, 0, st.tables.StationCapacity() - 1);
  Rows0To(d, "StationRecord", t.stationRecord, stations, fixed);
  Rows0To(d, "StationPath", t.stationPath, stations, fixed);
  Rows0To(d, "StationHeard", t.stationHeard, stations, fixed);
  d.Row("StationHeard", st.tables.HeardRows() - 1,
        t.stationHeard[st.tables.HeardRows() - 1].view());
  Rows0To(d, "StationDueTime", t.stationDueTime, stations, num);
  Rows0To(d, "StationTxStep", t.stationTxStep, stations, num);
  Rows0To(d, "StatusTable", t.statusTable, t.statusCount, fixed);
  Rows0To(d, "TrafficLog", t.trafficLog, t.trafficCount, fixed);
  Rows0To(d, "MailRing", t.mailRing, st.screen.textRows - 2, fixed);
  Rows0To(d, "OutgoingMessages", t.outgoingMessages, t.outgoingCount, text);
  Rows0To(d, "IncomingMessages", t.incomingMessages, t.incomingCount, text);
  for (int r = 0; r < kBulletinRows; ++r) {
    if (r == 0 || !t.bulletinLines[r].Blank()) d.Row("BulletinLines", r, t.bulletinLines[r].view());
  }
  Rows0To(d, "TrackHistory", t.trackHistory, t.trackCount, fixed);
  Rows0To(d, "ViewBuffer", t.viewBuffer, kViewRing - 1, text);
  // Each station's latest telemetry, scaled and named, and what its history holds.
  const std::vector<std::string> telemetry = TelemetryDumpLines(st.telemetry);
  Rows0To(d, "Telemetry", telemetry, static_cast<int>(telemetry.size()) - 1, text);
  const std::vector<std::string> history = HistoryDumpLines(st.telemetry);
  Rows0To(d, "TelemetryHistory", history, static_cast<int>(history.size()) - 1, text);
  // Where the map's texts stand: text row, first column, length (and call).
  const LabelLayout& layout = st.symbols.labels;
  auto cells = [](const LabelCells& c) {
    return std::to_string(c.row) + " " + std::to_string(c.col) + " " + std::to_string(c.len);
  };
  for (std::size_t i = 0; i < layout.placed.size(); ++i) {
    d.Row("MapLabels", static_cast<int>(i),
          cells(layout.placed[i].at) + " " + layout.placed[i].key);
  }
  for (std::size_t i = 0; i < layout.places.size(); ++i) {
    d.Row("MapPlaceNames", static_cast<int>(i), cells(layout.places[i]));
  }
  // Settings kept as lists are rows of their own little tables.
  ForEachSetting(s, [&d](const SettingInfo& f, const auto& value) {
    if (f.row >= 0) d.Row(f.name, f.row, SettingText(value));
  });

  d.Value("StationCount", t.stationCount);
  d.Value("StatusCount", t.statusCount);
  d.Value("TrafficCount", t.trafficCount);
  d.Value("MailRingPos", t.mailRingPos);
  d.Value("OutgoingCount", t.outgoingCount);
  d.Value("IncomingCount", t.incomingCount);
  d.Value("TrackCount", t.trackCount);
  d.Value("ViewPos", t.viewPos);
  d.Value("CurrentStation", t.currentStation);
  d.Value("SelectedStation", t.selectedStation);
  d.Value("WxWatchRow", t.wxWatchRow);
  d.Value("AlarmStation", t.alarmStation);
  d.Value("StatusIndex", t.statusIndex);
  d.Value("PendingGpsRow", t.pendingGpsRow);
  d.Value("FastAddNext", t.fastAddNext);
  d.Value("IdBeaconCount", t.idBeaconCount);
  d.Value("LocalStamp", t.localStamp);
  d.Value("ZuluStamp", t.zuluStamp);

  const ScreenState& sc = st.screen;
  d.Value("CurrentPage", sc.currentPage);
  d.Value("LastCommand", sc.lastCommand);
  d.Value("TextRows", sc.textRows);
  d.Value("MaxTextRows", sc.maxTextRows);
  d.Value("RowHeight", static_cast<double>(sc.rowHeight));
  d.Value("ScreenMode", sc.screenMode);
  d.Value("ScreenYCenter", static_cast<double>(sc.screenYCenter));
  d.Value("TwoPages", sc.twoPages);
  d.Value("VisiblePage", sc.visiblePage);
  d.Value("TextScreen", sc.textScreen);
  d.Value("MousePresent", sc.mousePresent);
  d.Value("ClassicLabels", layout.classic);

  const LoopState& l = st.loop;
  d.Value("VersionCode", l.versionCode);
  d.Value("PollPort", l.pollPort);
  d.Value("DownloadCount", static_cast<double>(l.downloadCount));
  d.Value("ErrorCode", st.error.errorCode);
  d.Value("FileName", st.error.fileName);
  d.Value("TraceText", st.error.traceText);
  d.Value("DispositionTag", st.handover.dispositionTag);
  d.Value("RxLines", std::to_string(l.rxLines));
  d.Value("RxDecoded", std::to_string(l.rxDecoded));
  for (std::size_t i = 0; i < kDropReasonKeys.size(); ++i) {
    d.Value("RxDropped." + std::string(kDropReasonKeys[i]), std::to_string(l.drops.counts[i]));
  }
  d.Value("ArchiveWritten", std::to_string(st.archive.written));
  d.Value("ArchiveMissed", std::to_string(st.archive.missed));
  d.Value("ArchiveNotice", st.archive.lastNotice);
  DumpGates(d, st.gate);

  ForEachSetting(s, [&d](const SettingInfo& f, const auto& value) {
    if (f.row < 0) d.Value(f.name, SettingText(value));
  });
  return d.Take();
}

}  // namespace kivo
