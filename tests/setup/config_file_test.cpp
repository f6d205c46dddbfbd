/*
 * Tests how the station's settings are written to the configuration file and read back, including
 * damaged files, missing files and command line switches. The file has 49 head lines from
 * WriteConfig followed by 4 map presets from PresetLines, and ReadConfig or LoadConfigAtStartup
 * takes them in again. Tests that write a file first call ConfigDefaults, so that each line has a
 * valid value. A second station opened on the first one's home folder stands for the next start of
 * the program. Flags use -1 for on and 0 for off.
 */
#include "setup/config_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/settings_table.h"
#include "support/test_station.h"
#include "symbols/draw_symbol.h"

namespace kivo {
namespace {

// Every setting the file holds, as "name=value" texts, so a failure names the field.
std::vector<std::string> FileSettings(const State& st) {
  std::vector<std::string> out;
  ForEachSetting(st.settings, [&out](const SettingInfo& f, const auto& value) {
    if (f.line == 0) return;
    // The stream prints six significant digits, so a float such as 123456.7 appears as 123457.
    // Smaller differences do not count as a mismatch.
    std::ostringstream o;
    o << f.name << f.row << "=" << value;
    out.push_back(o.str());
  });
  // The call is read from the station's own record instead of a settings line, so it is added
  // apart from the loop.
  out.push_back("MyCall=" + st.settings.myCall);
  return out;
}

// A value different from its default in every field of the file.
void SetEverySetting(State& st) {
  Settings& s = st.settings;
  s.mapListExt = "NE ";
  s.tncPortName = "COM3:";
  s.tncText = "TNC";
  s.tncType = 3;
  s.dualPortType = 2;
  s.tncPresent = -1;
  s.tncBaud = "1200";
  s.hfAlias = "GATE";
  s.centerLat = 42.3567f;
  s.centerLon = 71.0625f;
  s.mapRange = 64;
  s.maxTxInterval = 900;
  s.digiPath = " VIA WIDE2-2";
  // The comma is deliberate: this line is one text and must not be split into items when read.
  s.reservedText10 = "kept, as read";
  s.hfBand = -1;
  s.telnetPresent = -1;
  s.telnetPortName = "COM2:";
  s.reserved12 = 7;
  s.hspMode = -1;
  s.telnetBaud = "19200";
  s.wxStationType = 2;
  s.reserved13 = -3.5f;
  s.logWeather = -1;
  s.userPortFlag = -1;
  s.netIgnore = -1;
  s.serverMode = -1;
  s.netFeed = -1;
  s.reserved16 = 16;
  s.gridFromDest = -1;
  s.gpsInterval = 45;
  s.serverPeriod = 120;
  s.dgpsRelay = -1;
  s.reserved18 = 18;
  s.reserved19 = {1, 2.5f, -3, 4, 123456.7f};
  s.timeZone = -8;
  s.clockIsZulu = -1;
  s.otherFilter = 0;
  s.quietBeeps = -1;
  s.autoOrder = 0;
  s.internetListSwitch = -1;
  s.cwSpeed = 13;
  s.logEnabled = -1;
  s.reserved23 = {.25f, -.5f};
  s.redrawPeriod = 600;
  s.reserved24 = 24;
  s.antennaAgl = 33;
  s.reserved25 = {998, -98, 98};
  s.wxAlarmLimit = 85;
  s.metricUnits = -1;
  s.reserved25b = 2048;
  s.satName = "AO-27";
  s.maxTextRows = 43;
  // The row count is held both in the settings and in the screen state. Both get the same value
  // here, and the round trip test expects reading to restore the screen's as well.
  st.screen.maxTextRows = 43;
  s.altNetDest = "TEST";
  s.locked = -1;
  s.redraw = -1;
  s.wxLabelMode = 9;
  s.justWx = -1;
  s.stationMode = 1;
  s.sharedBackupPeriod = 3600;
  s.sharedBackupDir = "BAKS\\";
  // Both offsets stay within 2000 yards. A larger one would be read back as 0 and break the round
  // trip.
  s.mapOffsetNorth = -1999;
  s.mapOffsetWest = 2000;
  s.satCall = "W0SAT";
  s.reserved30a = 30;
  s.deadReckoning = 0;
  s.junkFilter = -1;
  s.twoPort = -1;
  s.reserved30b = -30;
  s.gpsSetting = 5;
  s.printFlags = 66;
  s.groupCalls = "CLUB,ARES,SKYWRN";
  s.satPeriod = 90;
  s.satPort = 2;
  s.satFormat = 1;
  // The saved paths are numbered from 1 to 12; element 0 is left alone.
  for (int i = 1; i <= 12; ++i)
    s.savedPaths[static_cast<std::size_t>(i)] =
        "P" + std::to_string(i) + " VIA WIDE" + std::to_string(i);
  s.altPaths = {AltPath{"ALT0", 10}, AltPath{"RW", 25}, AltPath{"WW", 50}, AltPath{"NO", 5}};
  s.mapPresets = {MapPreset{40.5f, 74.25f, 32}, MapPreset{-33.75f, -151.5f, 256},
                  MapPreset{0, 0, 8192}, MapPreset{61.2f, 149.9f, 2}};
  // Entry 0 of the station and status tables belongs to the station itself. The call fills columns
  // 1 to 9 and the stamp columns 11 to 18.
  st.tables.stationRecord[0].Set("W1XYZ-9   @010000z4221.40N/07103.75W>000/000Mobile test");
  st.tables.statusTable[0].Set("W1XYZ-9    010000 >010000z On the road");
}

// The record from column 19 on (columns 11-18 are the stamp written at reading).
std::string RecordBody(const State& st) {
  return std::string(st.tables.stationRecord[0].From(19));
}

TEST(ConfigFile, WriteThenReadReproducesEverySetting) {
  test::TestStation first;
  ConfigDefaults(first.state, first.platform, {});
  SetEverySetting(first.state);
  // SaveConfig asks for a file name, so the key must be waiting before the call. A bare Enter
  // keeps the present name.
  first.keys.Type("{Enter}");
  SaveConfig(first.state, first.platform);
  EXPECT_EQ(first.state.settings.configName, "\\CFIGkeps.KIV");

  // Opening the same home folder lets the second station find the file the first one saved.
  test::TestStation second(first.home());
  ASSERT_TRUE(LoadConfigAtStartup(second.state, second.platform, {}));
  const auto written = FileSettings(first.state);
  auto read = FileSettings(second.state);
  // myCall comes from the own record on reading.
  EXPECT_EQ(second.state.settings.myCall, "W1XYZ-9  ");
  // SetEverySetting changes the own record but not myCall, while reading takes the call from the
  // record, padded to nine characters. The first station is brought into line before the two are
  // compared.
  first.state.settings.myCall = "W1XYZ-9  ";
  EXPECT_EQ(FileSettings(first.state), read);
  EXPECT_EQ(RecordBody(second.state), RecordBody(first.state));
  // The stamp is not restored from the file: it is written anew from the reading station's own
  // time.
  EXPECT_EQ(second.state.tables.stationRecord[0].Get(11, 8), "@" + second.state.tables.zuluStamp);
  EXPECT_EQ(second.state.tables.statusTable[0], first.state.tables.statusTable[0]);
  EXPECT_EQ(second.state.screen.maxTextRows, 43);
  // The position comes from the own record, where 4221.40N is 42 degrees and 21.40 minutes. West
  // longitude is positive.
  EXPECT_NEAR(second.state.tables.ownLat, 42 + 21.40 / 60, 1e-6);
  EXPECT_NEAR(second.state.tables.ownLon, 71 + 3.75 / 60, 1e-6);
  (void)written;
}

TEST(ConfigFile, LinesAsTheFileHoldsThem) {
  test::TestStation t;
  ConfigDefaults(t.state, t.platform, {});
  t.state.settings.tncPresent = -1;
  t.state.settings.mapPresets[0] = MapPreset{40.5f, 74.25f, 32};
  t.state.tables.stationRecord[0].Set("N0CALL    @010000z0000.00N/00000.00WIKIVOnet I-Gate-");
  const std::vector<std::string> head = WriteConfig(t.state);
  const std::vector<std::string> presets = PresetLines(t.state);
  ASSERT_EQ(head.size(), 49u);
  ASSERT_EQ(presets.size(), 4u);
  EXPECT_EQ(head[0], "N0CALL    @010000z0000.00N/00000.00WIKIVOnet I-Gate-");
  EXPECT_EQ(head[2], "MAPLIST.USA");
  EXPECT_EQ(head[3], "\"COM1:\",\"TNC\"");
  EXPECT_EQ(head[4], "0,0");
  EXPECT_EQ(head[5], "-1,\"4800\",\"ECHO\"");
  EXPECT_EQ(head[7], " 1800 , Maximum seconds between packets");
  EXPECT_EQ(head[8], " VIA RELAY,WIDE");
  EXPECT_EQ(head[19], "-5,0,-1");
  EXPECT_EQ(head[24], "999,-99,99,99,0,1024");
  EXPECT_EQ(head[33], "*");
  // Saved path n stands at index n + 32: path 1 here, paths 11 and 12 at indexes 43 and 44 below.
  EXPECT_EQ(head[43], "RW VIA RELAY,WIDE");
  EXPECT_EQ(head[44], "WW VIA WIDE,WIDE");
  EXPECT_EQ(presets[0], "40.5,74.25,32");
}

TEST(ConfigFile, CommandLineSwitches) {
  // A switch becomes the file's extension in capitals, cut to three characters, so /MOBILE gives
  // MOB. Only a lone B, in either case, is the backup switch and leaves the name alone; /BK is an
  // ordinary extension. Dots and slashes turn into underscores, so "../" becomes "___".
  const struct {
    std::vector<std::string> args;
    const char* name;
    int backupReload;
  } kCases[] = {
      {{}, "\\CFIGkeps.KIV", 0},
      {{"/GPS"}, "\\CFIGkeps.GPS", 0},
      {{"/gps"}, "\\CFIGkeps.GPS", 0},
      {{"/B"}, "\\CFIGkeps.KIV", -1},
      {{"/b"}, "\\CFIGkeps.KIV", -1},
      {{"/HF"}, "\\CFIGkeps.HF", 0},
      {{"/MOBILE"}, "\\CFIGkeps.MOB", 0},
      {{"/WX", "/B"}, "\\CFIGkeps.WX", -1},
      {{"/BK"}, "\\CFIGkeps.BK", 0},
      {{"/../"}, "\\CFIGkeps.___", 0},  // never leads out of the home's root
      {{"/a\\b"}, "\\CFIGkeps.A_B", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const ConfigSwitches sw = ReadSwitches(c.args);
    EXPECT_EQ(sw.configName, c.name);
    EXPECT_EQ(sw.backupReload, c.backupReload);
  }
}

TEST(ConfigFile, SavedWithSlashHfReadsBackWithTheHfSwitch) {
  test::TestStation first;
  ConfigDefaults(first.state, first.platform, {});
  first.state.settings.tncBaud = "9600";
  first.keys.Type("/hf{Enter}");
  SaveConfig(first.state, first.platform);
  // The typed extension is kept padded to three characters, yet the file is found under the name
  // without the blank, which is also the name the /HF switch gives.
  EXPECT_EQ(first.state.settings.configName, "\\CFIGkeps.HF ");
  EXPECT_TRUE(first.files.Exists("\\CFIGkeps.HF"));
  EXPECT_FALSE(first.files.Exists("\\CFIGkeps.KIV"));

  test::TestStation second(first.home());
  ASSERT_TRUE(LoadConfigAtStartup(second.state, second.platform, {"/HF"}));
  EXPECT_EQ(second.state.settings.tncBaud, "9600");
  // Without a switch the third station looks for the KIV file, and saving under HF must not have
  // created one.
  test::TestStation third(first.home());
  EXPECT_FALSE(LoadConfigAtStartup(third.state, third.platform, {}));  // no KIV file yet
}

// A valid file with one line replaced.
std::vector<std::string> FileWith(State& st, int lineNumber, const std::string& text) {
  std::vector<std::string> lines = WriteConfig(st);
  for (auto& l : PresetLines(st)) lines.push_back(l);
  // Line numbers count from 1 as in the file, and must lie between 1 and 53 because nothing checks
  // them here.
  lines[static_cast<std::size_t>(lineNumber - 1)] = text;
  return lines;
}

TEST(ConfigFile, LineEightTakesTheNumberAndIgnoresTheRest) {
  test::TestStation t;
  ConfigDefaults(t.state, t.platform, {});
  for (const char* line :
       {" 1800 , Maximum seconds between packets", "1800,anything, even \"this\"", "1800"}) {
    SCOPED_TRACE(line);
    ASSERT_EQ(
        t.files.WriteLines("\\CFIGkeps.KIV", FileWith(t.state, 8, line), Files::Write::kReplace),
        0);
    // A value the file does not hold, so that a line left unread cannot pass as read.
    t.state.settings.maxTxInterval = 5;
    ASSERT_EQ(ReadConfig(t.state, t.platform), 0);
    EXPECT_EQ(t.state.settings.maxTxInterval, 1800);
    EXPECT_EQ(t.state.settings.homePath, " VIA RELAY,WIDE");
  }
}

TEST(ConfigFile, MapOffsetsBeyondTwoThousandYardsReadAsZero) {
  test::TestStation t;
  ConfigDefaults(t.state, t.platform, {});
  // The limit includes 2000 itself, and each axis is judged alone: -2000.5 becomes 0 while the 150
  // beside it stays.
  const struct {
    const char* line;
    float north, west;
  } kCases[] = {{"2500,-1999", 0, -1999}, {"-2001,2000", 0, 2000}, {"150,-2000.5", 150, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(
        t.files.WriteLines("\\CFIGkeps.KIV", FileWith(t.state, 29, c.line), Files::Write::kReplace),
        0);
    ASSERT_EQ(ReadConfig(t.state, t.platform), 0);
    EXPECT_EQ(t.state.settings.mapOffsetNorth, c.north);
    EXPECT_EQ(t.state.settings.mapOffsetWest, c.west);
  }
}

TEST(ConfigFile, ShortOrDamagedFileIsCopiedAndWhatCouldBeReadIsKept) {
  test::TestStation t;
  ConfigDefaults(t.state, t.platform, {});
  SetEverySetting(t.state);
  // Taken while every setting still has its changed value. The lines below then alter the running
  // state, which shows afterwards whether a value came from the file or was kept.
  const std::vector<std::string> good =
      FileWith(t.state, 1, std::string(t.state.tables.stationRecord[0].Trimmed()));
  // The operator's running settings differ from the file's.
  t.state.settings.tncBaud = "2400";
  t.state.settings.centerLat = 12.5f;
  t.state.tables.stationRecord[0].Set("K9RUN     @010000z4000.00N/09000.00W-Running");
  const std::string goodCall = good[0].substr(0, 9);

  auto cut = [&good](std::size_t n) {
    return std::vector<std::string>(good.begin(), good.begin() + static_cast<long>(n));
  };
  auto replaced = [&good](std::size_t line, const std::string& text) {
    auto l = good;
    l[line - 1] = text;
    return l;
  };
  // A file that stops early is blamed on the first absent line, so 30 lines give 31. The binary
  // text is built with an explicit length because its last byte is zero, which would otherwise end
  // the string early.
  const struct {
    const char* what;
    std::vector<std::string> lines;
    int damagedLine;
  } kCases[] = {
      {"empty file", {}, 1},
      {"only the own record", cut(1), 2},
      {"stops after line 30", cut(30), 31},
      {"no map presets", cut(49), 50},
      {"last preset short", replaced(53, "1,2"), 53},
      {"line 20 with one of three items", replaced(20, "-5"), 20},
      {"unclosed quote on line 4", replaced(4, "\"COM1:,TNC"), 4},
      {"empty item line", replaced(27, ""), 27},
      {"binary junk", replaced(12, std::string("\x01\xff\"\x00", 4)), 12},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(t.files.WriteLines("\\CFIGkeps.KIV", c.lines, Files::Write::kReplace), 0);
    // The copy, the error code and the running values are all reset for each case. Otherwise the
    // results of the case before could satisfy the checks.
    t.files.Remove("\\CFIGkeps.KIV.BAD");
    t.state.error.errorCode = 0;
    t.state.settings.tncBaud = "2400";
    t.state.settings.myCall = "K9RUN    ";
    t.state.tables.stationRecord[0].Set("K9RUN     @010000z4000.00N/09000.00W-Running");
    int damaged = 0;
    // Every kind of damage gives the same code 62, and only the line number tells the cases apart.
    EXPECT_EQ(ReadConfig(t.state, t.platform, &damaged), 62);
    EXPECT_EQ(t.state.error.errorCode, 62);  // the trap saw it
    EXPECT_EQ(damaged, c.damagedLine);
    std::vector<std::string> copy;
    ASSERT_EQ(t.files.ReadLines("\\CFIGkeps.KIV.BAD", copy), 0);
    EXPECT_EQ(copy, c.lines);
    // The call comes first; every good line after it is read too.
    EXPECT_EQ(t.state.settings.myCall, c.lines.empty() ? "K9RUN    " : goodCall);
    EXPECT_EQ(t.state.settings.tncBaud, c.lines.size() >= 6 ? "1200" : "2400");
  }
  // The good file itself reads.
  ASSERT_EQ(t.files.WriteLines("\\CFIGkeps.KIV", good, Files::Write::kReplace), 0);
  // Starting from -1 proves that a good read sets the number to 0 itself.
  int damaged = -1;
  EXPECT_EQ(ReadConfig(t.state, t.platform, &damaged), 0);
  EXPECT_EQ(damaged, 0);
  EXPECT_EQ(t.state.settings.tncBaud, "1200");
}

TEST(ConfigFile, MissingFileIsNoErrorAndLeadsToFirstTimeSetup) {
  test::TestStation t;
  EXPECT_FALSE(LoadConfigAtStartup(t.state, t.platform, {"/XYZ"}));
  EXPECT_EQ(t.state.error.errorCode, 0);
  // The name from the switch is kept even though no such file exists.
  EXPECT_EQ(t.state.settings.configName, "\\CFIGkeps.XYZ");
}

TEST(ConfigFile, DefaultsBeforeReading) {
  test::TestStation t;
  t.state.settings.digiPath = "changed";
  // Stale data is planted first, since the defaults must clear what was there and not just fill
  // empty places.
  t.state.tables.stationHeard[5].Set("!!!");
  ConfigDefaults(t.state, t.platform, {"/B"});
  const Settings& s = t.state.settings;
  EXPECT_EQ(s.backupReload, -1);
  EXPECT_EQ(s.digiPath, " VIA RELAY,WIDE");
  EXPECT_EQ(s.homePath, " VIA RELAY,WIDE");
  EXPECT_EQ(s.savedPaths[1], "*");
  EXPECT_EQ(s.savedPaths[9], "*");
  EXPECT_EQ(s.savedPaths[10], "NO VIA NONE");
  EXPECT_EQ(s.savedPaths[11], "RW VIA RELAY,WIDE");
  EXPECT_EQ(s.savedPaths[12], "WW VIA WIDE,WIDE");
  EXPECT_EQ(s.statusInterval, 300);
  EXPECT_EQ(s.positInterval, 30);
  EXPECT_EQ(s.uplinksEnabled, -1);
  EXPECT_EQ(s.mobileSymbolSet, "aUfbYX's><OjRkv");
  EXPECT_TRUE(t.state.tables.stationHeard[5].Blank());
  // The overlay glyphs are read with the defaults, one line each.
  std::vector<std::string> glyphs;
  ASSERT_EQ(t.files.ReadLines("SYSTEM\\CHARS.SYS", glyphs), 0);
  // Index 0 is not compared as a glyph, so 36 glyphs need at least 37 lines.
  ASSERT_GE(glyphs.size(), 37u);
  EXPECT_EQ(CharGlyph(t.state, 1), glyphs[1]);
  EXPECT_EQ(CharGlyph(t.state, 36), glyphs[36]);
  // Guards against the comparison above passing on two empty texts.
  EXPECT_FALSE(CharGlyph(t.state, 36).empty());
}

TEST(ConfigFile, SaveIsSkippedWhileTheTrapHoldsAnError) {
  test::TestStation t;
  ConfigDefaults(t.state, t.platform, {});
  t.state.error.errorCode = 53;
  // The answer is waiting, so only the pending error can keep the file from being written.
  t.keys.Type("{Enter}");
  SaveConfig(t.state, t.platform);
  EXPECT_FALSE(t.files.Exists("\\CFIGkeps.KIV"));
}

}  // namespace
}  // namespace kivo
