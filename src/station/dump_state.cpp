#include "station/dump_state.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace kivo {
namespace {

// Tabs and line ends inside a row would break the one-line-per-row form.
std::string Escaped(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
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

std::string Num(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
  return std::string(buf, r.ptr);
}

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
  void Value(std::string_view name, bool v) { Value(name, v ? -1 : 0); }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Rows 0..last of a table, last cut to what the table holds.
template <typename Rows, typename Text>
void Rows0To(Dump& d, std::string_view name, const Rows& rows, int last, Text text) {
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

  const int stations = std::clamp(t.stationCount, 0, kStationCapacity - 1);
  Rows0To(d, "StationRecord", t.stationRecord, stations, fixed);
  Rows0To(d, "StationPath", t.stationPath, stations, fixed);
  Rows0To(d, "StationHeard", t.stationHeard, stations, fixed);
  d.Row("StationHeard", kHeardRows - 1, t.stationHeard[kHeardRows - 1].view());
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

  const LoopState& l = st.loop;
  d.Value("VersionCode", l.versionCode);
  d.Value("PollPort", l.pollPort);
  d.Value("DownloadCount", static_cast<double>(l.downloadCount));
  d.Value("ErrorCode", st.error.errorCode);
  d.Value("FileName", st.error.fileName);
  d.Value("TraceText", st.error.traceText);
  d.Value("DispositionTag", st.handover.dispositionTag);

  d.Value("ConfigName", s.configName);
  d.Value("BackupReload", s.backupReload);
  d.Value("MyCall", s.myCall);
  d.Value("MapListExt", s.mapListExt);
  d.Value("TncPortName", s.tncPortName);
  d.Value("TncType", s.tncType);
  d.Value("DualPortType", s.dualPortType);
  d.Value("TncPresent", s.tncPresent);
  d.Value("TncBaud", s.tncBaud);
  d.Value("HfAlias", s.hfAlias);
  d.Value("CenterLat", static_cast<double>(s.centerLat));
  d.Value("CenterLon", static_cast<double>(s.centerLon));
  d.Value("MapRange", static_cast<double>(s.mapRange));
  d.Value("MaxTxInterval", static_cast<double>(s.maxTxInterval));
  d.Value("DigiPath", s.digiPath);
  d.Value("HfBand", s.hfBand);
  d.Value("TelnetPresent", s.telnetPresent);
  d.Value("TelnetPortName", s.telnetPortName);
  d.Value("HspMode", s.hspMode);
  d.Value("TelnetBaud", s.telnetBaud);
  d.Value("WxStationType", s.wxStationType);
  d.Value("LogWeather", s.logWeather);
  d.Value("UserPortFlag", s.userPortFlag);
  d.Value("NetIgnore", s.netIgnore);
  d.Value("ServerMode", s.serverMode);
  d.Value("NetFeed", s.netFeed);
  d.Value("GridFromDest", s.gridFromDest);
  d.Value("GpsInterval", static_cast<double>(s.gpsInterval));
  d.Value("ServerPeriod", static_cast<double>(s.serverPeriod));
  d.Value("DgpsRelay", s.dgpsRelay);
  d.Value("TimeZone", static_cast<double>(s.timeZone));
  d.Value("ClockIsZulu", s.clockIsZulu);
  d.Value("OtherFilter", s.otherFilter);
  d.Value("QuietBeeps", s.quietBeeps);
  d.Value("AutoOrder", s.autoOrder);
  d.Value("CwSpeed", static_cast<double>(s.cwSpeed));
  d.Value("LogEnabled", s.logEnabled);
  d.Value("RedrawPeriod", static_cast<double>(s.redrawPeriod));
  d.Value("AntennaAgl", static_cast<double>(s.antennaAgl));
  d.Value("MetricUnits", s.metricUnits);
  d.Value("SatName", s.satName);
  d.Value("AltNetDest", s.altNetDest);
  d.Value("Locked", s.locked);
  d.Value("Redraw", s.redraw);
  d.Value("StationMode", s.stationMode);
  d.Value("SharedBackupPeriod", static_cast<double>(s.sharedBackupPeriod));
  d.Value("SharedBackupDir", s.sharedBackupDir);
  d.Value("DeadReckoning", s.deadReckoning);
  d.Value("JunkFilter", s.junkFilter);
  d.Value("TwoPort", s.twoPort);
  d.Value("PrintFlags", s.printFlags);
  d.Value("GroupCalls", s.groupCalls);
  d.Value("SatPeriod", static_cast<double>(s.satPeriod));
  d.Value("SatPort", s.satPort);
  d.Value("StatusInterval", static_cast<double>(s.statusInterval));
  d.Value("PositInterval", static_cast<double>(s.positInterval));
  d.Value("XmtEnabled", s.xmtEnabled);
  d.Value("UplinksEnabled", s.uplinksEnabled);
  d.Value("HomePath", s.homePath);
  d.Value("SpecialMode", s.specialMode);
  d.Value("MobileSymbolSet", s.mobileSymbolSet);
  d.Value("QueryText", s.queryText);
  d.Value("MsgNumber", static_cast<double>(s.msgNumber));
  d.Value("AlarmRadius", static_cast<double>(s.alarmRadius));
  return d.Take();
}

}  // namespace kivo
