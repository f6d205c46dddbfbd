#pragma once

#include <array>
#include <string>

namespace kivo {

// A saved digipeater path choice with its share of transmissions.
struct AltPath {
  std::string name;
  float percent = 0;
};

// A digit key's map view.
struct MapPreset {
  float lat = 0;
  float lon = 0;
  float range = 0;
};

// The alarm circle is set in miles and tested in degrees of latitude.
inline constexpr float kAlarmMilesPerDegree = 69.05f;

// The named settings every subsystem reads; most live in the configuration
// file. Flags are -1 on, 0 off, as the file stores them. A new member is
// listed in core/settings_table.h too, or neither the file nor the dump has it.
struct Settings {
  // Configuration file name and the backup-reload request from the command line.
  std::string configName = "\\CFIGkeps.KIV";
  int backupReload = 0;

  std::string mapListExt = "USA";
  std::string tncPortName = "COM1:";
  int tncType = 0;
  int dualPortType = 0;
  int tncPresent = 0;
  std::string tncBaud = "4800";
  std::string hfAlias = "ECHO";
  float centerLat = 0;
  float centerLon = 0;
  float mapRange = 0;
  float maxTxInterval = 1800;
  std::string maxTxIntervalText = ", Maximum seconds between packets";
  std::string digiPath = " VIA RELAY,WIDE";
  std::string reservedText10;
  int hfBand = 0;
  int telnetPresent = 0;
  std::string telnetPortName = "COM2:";
  float reserved12 = 0;
  int hspMode = 0;
  std::string telnetBaud = "9600";
  int wxStationType = 0;
  float reserved13 = 0;
  int logWeather = 0;
  int userPortFlag = 0;
  int netIgnore = 0;
  int serverMode = 0;
  int netFeed = 0;
  float reserved16 = 0;
  int gridFromDest = 0;
  float gpsInterval = 30;
  float serverPeriod = 30;
  int dgpsRelay = 0;
  float reserved18 = 0;
  std::array<float, 5> reserved19{};
  float timeZone = -5;
  int clockIsZulu = 0;
  int otherFilter = -1;
  int quietBeeps = 0;
  int autoOrder = -1;
  int internetListSwitch = 0;
  float cwSpeed = 20;
  int logEnabled = 0;
  std::array<float, 2> reserved23{};
  float redrawPeriod = 0;
  float reserved24 = 0;
  float antennaAgl = 0;
  std::array<float, 3> reserved25{999, -99, 99};
  float wxAlarmLimit = 99;
  int metricUnits = 0;
  float reserved25b = 1024;
  std::string satName;
  int maxTextRows = 25;
  std::string altNetDest;
  int locked = 0;
  int redraw = 0;
  int wxLabelMode = 0;
  int justWx = 0;
  int stationMode = 0;
  float sharedBackupPeriod = 0;
  std::string sharedBackupDir;
  float mapOffsetNorth = 0;
  float mapOffsetWest = 0;
  std::string satCall;
  float reserved30a = 0;
  int deadReckoning = -1;
  int junkFilter = 0;
  int twoPort = 0;
  float reserved30b = 0;
  int gpsSetting = 0;
  int printFlags = 0;
  std::string groupCalls;
  float satPeriod = 0;
  int satPort = 0;
  int satFormat = 0;
  std::array<std::string, 13> savedPaths{};  // rows 1..12
  std::array<AltPath, 4> altPaths{};
  std::array<MapPreset, 4> mapPresets{};  // digit keys 3, 5, 7, 9

  // Defaults that are not in the file.
  float statusInterval = 300;
  float positInterval = 30;
  int xmtEnabled = 0;
  int uplinksEnabled = -1;
  std::string homePath = " VIA RELAY,WIDE";
  int specialMode = 0;
  int showAllFeatures = -1;
  int showBorders = -1;
  int brightRailroads = -1;
  int fadeGray = -1;
  int foreColour = 15;
  int backColour = 0;
  std::string mobileSymbolSet = "aUfbYX's><OjRkv";
  std::string queryText = "?APRS?";
  float msgNumber = 0;
  std::string myCall = "NOCALL   ";
  float alarmRadius = 0;  // degrees; 0 = off (kAlarmMilesPerDegree miles each)
  // Receive filters and alerts (FILTERS menu "Direct", "PosFltr"; Morse alerts).
  int directOnly = 0;
  int posFilter = 0;
  int cwAlerts = 0;
  // The fixed text "TNC" of configuration line 4 (read, kept, written back).
  std::string tncText = "TNC";
  int qrtMode = 0;       // "| QRT " on the second status row
  double fadeSince = 0;  // clock second the fade-gray display was switched off
  // SmartBeaconing of a station on its own GPS (kept in their own small file,
  // not in the configuration file): speeds in MPH, rates and times in seconds.
  int smartBeacon = 0;
  float sbSlowSpeed = 5;
  float sbSlowRate = 1800;
  float sbFastSpeed = 60;
  float sbFastRate = 180;
  float sbMinTurnAngle = 28;
  float sbTurnSlope = 255;
  float sbMinTurnTime = 30;
};

}  // namespace kivo
