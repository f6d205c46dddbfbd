#pragma once

#include <string>
#include <string_view>

#include "core/settings.h"

namespace kivo {

// How the configuration file keeps a setting.
enum class SettingForm {
  kNone,         // not in the file
  kNumber,       // a number item
  kText,         // a quoted text item
  kLine,         // the whole line, unquoted
  kListName,     // "MAPLIST." + the text; reading takes the three characters after the "."
  kPrintNumber,  // the number in print form and a fixed text, which reading skips
};

struct SettingInfo {
  std::string_view name;  // as the state dump names it
  int row = -1;           // the row of a setting kept as a list; -1 for a single value
  int line = 0;           // configuration file line; 0 when the file does not hold it
  SettingForm form = SettingForm::kNone;
  std::size_t width = 0;  // kLine: the most characters reading keeps (0: all)
};

// Every setting: those of the configuration file in file order, the items of a
// line left to right, then those the file does not hold. The file's reader and
// writer and the state dump all walk this one list, so none can miss a setting.
// v(info, member) is called with member an int, float, double or std::string,
// const when s is.
template <class S, class V>
void ForEachSetting(S& s, V&& v) {
  using F = SettingForm;
  auto at = [&v](std::string_view name, int line, F form, auto& member) {
    v(SettingInfo{name, -1, line, form}, member);
  };
  auto num = [&at](std::string_view name, int line, auto& member) {
    at(name, line, F::kNumber, member);
  };
  auto text = [&at](std::string_view name, int line, auto& member) {
    at(name, line, F::kText, member);
  };
  auto rows = [&v](std::string_view name, int line, auto& list) {
    for (int r = 0; r < static_cast<int>(list.size()); ++r) {
      v(SettingInfo{name, r, line, F::kNumber}, list[static_cast<std::size_t>(r)]);
    }
  };
  auto plain = [&at](std::string_view name, auto& member) { at(name, 0, F::kNone, member); };

  at("MapListExt", 3, F::kListName, s.mapListExt);
  text("TncPortName", 4, s.tncPortName);
  text("TncText", 4, s.tncText);
  num("TncType", 5, s.tncType);
  num("DualPortType", 5, s.dualPortType);
  num("TncPresent", 6, s.tncPresent);
  text("TncBaud", 6, s.tncBaud);
  text("HfAlias", 6, s.hfAlias);
  num("CenterLat", 7, s.centerLat);
  num("CenterLon", 7, s.centerLon);
  num("MapRange", 7, s.mapRange);
  at("MaxTxInterval", 8, F::kPrintNumber, s.maxTxInterval);
  at("DigiPath", 9, F::kLine, s.digiPath);
  text("ReservedText10", 10, s.reservedText10);
  num("HfBand", 10, s.hfBand);
  num("TelnetPresent", 11, s.telnetPresent);
  text("TelnetPortName", 11, s.telnetPortName);
  num("Reserved12", 12, s.reserved12);
  num("HspMode", 12, s.hspMode);
  text("TelnetBaud", 12, s.telnetBaud);
  num("WxStationType", 13, s.wxStationType);
  num("Reserved13", 13, s.reserved13);
  num("LogWeather", 13, s.logWeather);
  num("UserPortFlag", 14, s.userPortFlag);
  num("NetIgnore", 14, s.netIgnore);
  num("ServerMode", 15, s.serverMode);
  num("NetFeed", 15, s.netFeed);
  num("Reserved16", 16, s.reserved16);
  num("GridFromDest", 16, s.gridFromDest);
  num("GpsInterval", 17, s.gpsInterval);
  num("ServerPeriod", 17, s.serverPeriod);
  num("DgpsRelay", 18, s.dgpsRelay);
  num("Reserved18", 18, s.reserved18);
  rows("Reserved19", 19, s.reserved19);
  num("TimeZone", 20, s.timeZone);
  num("ClockIsZulu", 20, s.clockIsZulu);
  num("OtherFilter", 20, s.otherFilter);
  num("QuietBeeps", 21, s.quietBeeps);
  num("AutoOrder", 21, s.autoOrder);
  num("InternetListSwitch", 22, s.internetListSwitch);
  num("CwSpeed", 22, s.cwSpeed);
  num("LogEnabled", 22, s.logEnabled);
  rows("Reserved23", 23, s.reserved23);
  num("RedrawPeriod", 24, s.redrawPeriod);
  num("Reserved24", 24, s.reserved24);
  num("AntennaAgl", 24, s.antennaAgl);
  rows("Reserved25", 25, s.reserved25);
  num("WxAlarmLimit", 25, s.wxAlarmLimit);
  num("MetricUnits", 25, s.metricUnits);
  num("Reserved25b", 25, s.reserved25b);
  text("SatName", 26, s.satName);
  // The screen's own MaxTextRows is dumped with the screen; this is the file's.
  num("ConfigTextRows", 26, s.maxTextRows);
  text("AltNetDest", 26, s.altNetDest);
  num("Locked", 27, s.locked);
  num("Redraw", 27, s.redraw);
  num("WxLabelMode", 27, s.wxLabelMode);
  num("JustWx", 27, s.justWx);
  num("StationMode", 28, s.stationMode);
  num("SharedBackupPeriod", 28, s.sharedBackupPeriod);
  text("SharedBackupDir", 28, s.sharedBackupDir);
  num("MapOffsetNorth", 29, s.mapOffsetNorth);
  num("MapOffsetWest", 29, s.mapOffsetWest);
  text("SatCall", 30, s.satCall);
  num("Reserved30a", 30, s.reserved30a);
  num("DeadReckoning", 30, s.deadReckoning);
  num("JunkFilter", 30, s.junkFilter);
  num("TwoPort", 30, s.twoPort);
  num("Reserved30b", 30, s.reserved30b);
  num("GpsSetting", 31, s.gpsSetting);
  num("PrintFlags", 31, s.printFlags);
  at("GroupCalls", 32, F::kLine, s.groupCalls);
  num("SatPeriod", 33, s.satPeriod);
  num("SatPort", 33, s.satPort);
  num("SatFormat", 33, s.satFormat);
  // Rows 1-12 on lines 34-45; row 0 is not used.
  for (int r = 1; r <= 12; ++r) {
    v(SettingInfo{"SavedPaths", r, 33 + r, F::kLine, 64},
      s.savedPaths[static_cast<std::size_t>(r)]);
  }
  for (int r = 0; r < 4; ++r) {
    auto& a = s.altPaths[static_cast<std::size_t>(r)];
    v(SettingInfo{"AltPathName", r, 46 + r, F::kText}, a.name);
    v(SettingInfo{"AltPathPercent", r, 46 + r, F::kNumber}, a.percent);
  }
  // The rows are the digit keys that recall them.
  constexpr int kPresetKeys[] = {3, 5, 7, 9};
  for (int i = 0; i < 4; ++i) {
    auto& m = s.mapPresets[static_cast<std::size_t>(i)];
    v(SettingInfo{"MapPresetLat", kPresetKeys[i], 50 + i, F::kNumber}, m.lat);
    v(SettingInfo{"MapPresetLon", kPresetKeys[i], 50 + i, F::kNumber}, m.lon);
    v(SettingInfo{"MapPresetRange", kPresetKeys[i], 50 + i, F::kNumber}, m.range);
  }

  plain("ConfigName", s.configName);
  plain("BackupReload", s.backupReload);
  plain("MyCall", s.myCall);
  plain("StatusInterval", s.statusInterval);
  plain("PositInterval", s.positInterval);
  plain("XmtEnabled", s.xmtEnabled);
  plain("UplinksEnabled", s.uplinksEnabled);
  plain("HomePath", s.homePath);
  plain("SpecialMode", s.specialMode);
  plain("ShowAllFeatures", s.showAllFeatures);
  plain("ShowBorders", s.showBorders);
  plain("BrightRailroads", s.brightRailroads);
  plain("AgeGreying", s.fadeGray);
  plain("FadeSince", s.fadeSince);
  plain("ForeColour", s.foreColour);
  plain("BackColour", s.backColour);
  plain("MobileSymbolSet", s.mobileSymbolSet);
  plain("QueryText", s.queryText);
  plain("MsgNumber", s.msgNumber);
  plain("AlarmRadius", s.alarmRadius);
  plain("DirectOnly", s.directOnly);
  plain("PosFilter", s.posFilter);
  plain("CwAlerts", s.cwAlerts);
  plain("QrtMode", s.qrtMode);
  plain("SmartBeacon", s.smartBeacon);
  plain("SbSlowSpeed", s.sbSlowSpeed);
  plain("SbSlowRate", s.sbSlowRate);
  plain("SbFastSpeed", s.sbFastSpeed);
  plain("SbFastRate", s.sbFastRate);
  plain("SbMinTurnAngle", s.sbMinTurnAngle);
  plain("SbTurnSlope", s.sbTurnSlope);
  plain("SbMinTurnTime", s.sbMinTurnTime);
}

}  // namespace kivo
