#include "setup/menus.h"

#include <limits>

#include "core/error_trap.h"
#include "core/morse.h"
#include "core/prompt.h"
#include "maps/plot.h"
#include "net/net_link.h"
#include "satellite/orbit.h"
#include "setup/config_file.h"
#include "setup/number_prompts.h"
#include "setup/status_rows.h"
#include "transmit/num_text.h"
#include "transmit/send_pkt.h"
#include "transmit/smart_beacon.h"
#include "transmit/tnc.h"

namespace kivo {
namespace {

// Passed as the upper limit where a question has only a lower one.
constexpr float kNoMost = std::numeric_limits<float>::max();

// Units or weather labels changed: the map shows them at once; a page over
// it leaves the map to be drawn anew when it is shown again.
void AskMapRedraw(SetupParts& st, Platform& p) {
  if (st.screen.currentPage == "MAP") {
    RedrawMap(st, p);
  } else {
    st.screen.mapStale = true;
  }
}

void ModesMenu(SetupParts& st, Platform& p) {
  Settings& s = st.settings;
  const std::string key = PromptKey(st, p, "MODES:  altNet, Master, Special, slaVe");
  if (key == "N") {
    std::string prompt = "Enter AltNet TO address";
    std::string answer;
    float value = 0;
    PromptText(st, p, prompt, answer, value);
    s.altNetDest = answer;
    InitTnc(st, p, false);
  } else if (key == "V") {
    s.stationMode = s.stationMode != 0 ? 0 : -1;
  } else if (key == "M") {
    if (s.stationMode == 1) {
      s.stationMode = 0;
    } else if (s.stationMode == 0) {
      s.stationMode = 1;
    }
  } else if (key == "S") {
    Toggle(s.specialMode);
    if (s.specialMode != 0) s.otherFilter = -1;
    InitTnc(st, p, false);
    StatusRows(st, p);
  }
}

// SmartBeaconing on or off; switched on, each setting is asked with its
// value shown (Enter keeps it). Kept at once in its own file.
void SmartBeaconSetup(SetupParts& st, Platform& p) {
  Settings& s = st.settings;
  Toggle(s.smartBeacon);
  if (s.smartBeacon != 0) {
    // Speeds a vehicle can go, rates within a day, angles within a turn.
    const struct {
      const char* text;
      float& value;
      float least, most;
    } kAsk[] = {
        {"Slow speed MPH", s.sbSlowSpeed, 0, 500},
        {"Slow rate secs", s.sbSlowRate, 10, 86400},
        {"Fast speed MPH", s.sbFastSpeed, 1, 500},
        {"Fast rate secs", s.sbFastRate, 10, 86400},
        {"Min turn angle degs", s.sbMinTurnAngle, 0, 180},
        {"Turn slope", s.sbTurnSlope, 0, 10000},
        {"Min turn time secs", s.sbMinTurnTime, 0, 3600},
    };
    for (const auto& a : kAsk) {
      for (;;) {
        const std::string text = std::string(a.text) + " (" +
                                 std::string(transmit::TrimRight(transmit::NumText(a.value))) + ")";
        AskNumber(st, p, text, a.value, a.least, a.most, "VALUE");
        // A fast speed not above the slow one would make every speed both.
        if (&a.value != &s.sbFastSpeed || s.sbFastSpeed > s.sbSlowSpeed || p.host.ShouldStop())
          break;
        ShowPromptLine(st, p,
                       "BAD FAST SPEED! It must be above the slow speed of " +
                           std::string(transmit::TrimRight(transmit::NumText(s.sbSlowSpeed))) +
                           " MPH",
                       12);
        AlertSound(st, p, 1);
      }
    }
  }
  st.error.fileName = kSmartBeaconFile;
  if (const int rc = WriteSmartBeacon(s, p.files)) ErrorTrap(st, p, rc);
}

void OtherMenu(SetupParts& st, Platform& p) {
  Settings& s = st.settings;
  const std::string key =
      PromptKey(st, p, "OTHER:  Auto-Order, Beeps, Circle, Lock, Redraw, Smartbcn, Zone");
  if (key == "C") {
    // The alarm circle for this run; SYSTEM/KIVO.INI keeps one for every start.
    float miles = s.alarmRadius * kAlarmMilesPerDegree;
    if (AskNumber(st, p, "Alarm circle radius in miles, 0 for none", miles, 0, 1000, "RADIUS")) {
      s.alarmRadius = miles / kAlarmMilesPerDegree;
      ShowTopLine(st, p, " For every start: alarm-miles= in KIVO.INI", 14);
    }
  } else if (key == "S") {
    SmartBeaconSetup(st, p);
  } else if (key == "L") {
    Toggle(s.locked);
  } else if (key == "A") {
    Toggle(s.autoOrder);
  } else if (key == "B") {
    Toggle(s.quietBeeps);
  } else if (key == "R") {
    Toggle(s.redraw);
    if (s.redraw != 0) {
      AskNumber(st, p, "Enter Re-draw period in seconds", s.redrawPeriod, 1, kNoMost, "PERIOD");
    }
  } else if (key == "Z") {
    AskNumber(st, p, "Enter new time zone (-5 = EST)", s.timeZone, kLeastZone, kMostZone,
              "TIME ZONE");
  }
}

void FiltersMenu(SetupParts& st, Platform& p) {
  Settings& s = st.settings;
  const std::string key =
      PromptKey(st, p, "FILTERS:  Direct, Fade-gray, Junk, PosFltr, Other/BCNS");
  if (key == "D") {
    Toggle(s.directOnly);
  } else if (key == "F") {
    Toggle(s.fadeGray);
    if (s.fadeGray == 0) s.fadeSince = p.clock.Seconds();
  } else if (key == "J") {
    Toggle(s.junkFilter);
    if (s.junkFilter != 0) {
      ShowPromptLine(
          st, p, "The JUNK filter will slow packet processing.  May be a problem on slow PC's...",
          14);
    }
  } else if (key == "P") {
    Toggle(s.posFilter);
  } else if (key == "O") {
    Toggle(s.otherFilter);
  }
}

void CwMenu(SetupParts& st, Platform& p) {
  Settings& s = st.settings;
  const std::string key = PromptKey(st, p, "CW COMMANDS:  Enable,  Disable,  Setspeed, Test");
  if (key == "E") {
    s.cwAlerts = -1;
  } else if (key == "D") {
    s.cwAlerts = 0;
  } else if (key == "T") {
    std::string call(st.tables.stationRecord[0].Get(1, 9));
    while (!call.empty() && call.back() == ' ') call.pop_back();
    SendCw(st, p, "test de " + call);
  } else if (key == "S") {
    // The Morse timing is made for 5 words a minute and up.
    AskNumber(st, p, "Speed in WPM", s.cwSpeed, 5, 99, "SPEED");
  }
}

void BandsMenu(SetupParts& st, Platform& p) {
  Settings& s = st.settings;
  const std::string key = PromptKey(st, p, "BANDS:  2PORT,  HF,  VHF");
  bool changed = false;
  if (key == "H") {
    s.hfBand = -1;
    if (s.digiPath.size() >= 6 && s.digiPath.substr(5, 5) == "RELAY") {
      s.digiPath.clear();
      changed = true;
    }
  } else if (key == "V") {
    s.hfBand = 0;
    if (s.digiPath.empty()) {
      s.digiPath = " VIA RELAY";
      changed = true;
    }
  } else if (key == "2") {
    Toggle(s.twoPort);
    return;
  } else {
    return;
  }
  if (s.dualPortType != 0 || s.tncType == -1 || changed) InitTnc(st, p, false);
}

}  // namespace

void SetupMenu(SetupParts& st, Platform& p) {
  const std::string key =
      PromptKey(st, p, "SETUP:  Gates>, KepsTrak, Modes>, NET>, Other>, SAVE, TNC");
  if (key == "G") {
    GateMenu(st, p);
  } else if (key == "K") {
    SatUplinkSetup(st, p);
  } else if (key == "N") {
    NetMenu(st, p);
  } else if (key == "T") {
    // A TNC that was off or unplugged at start-up is found by opening its port
    // again, not only by sending it the start-up commands.
    if (st.settings.tncPresent != 0) PortSetup(st, p);
  } else if (key == "S") {
    st.screen.lastCommand = "SAVE";
    SaveConfig(st, p);
  } else if (key == "M") {
    ModesMenu(st, p);
  } else if (key == "O") {
    OtherMenu(st, p);
  }
  ShowBottomLine(st, p, "", 0);
  StatusRows(st, p);
}

void ControlsMenu(SetupParts& st, Platform& p) {
  Settings& s = st.settings;
  StatusRows(st, p);
  const std::string key =
      PromptKey(st, p, "CONTROLS:  Bands>,  Cw,  DR,  Filters>,  Metric,  Log,  Xmt,  Uplnks");
  if (key == "M") {
    Toggle(s.metricUnits);
  } else if (key == "D") {
    Toggle(s.deadReckoning);
  } else if (key == "L") {
    Toggle(s.logEnabled);
  } else if (key == "U") {
    Toggle(s.uplinksEnabled);
  } else if (key == "X") {
    Toggle(s.xmtEnabled);
  } else if (key == "F") {
    FiltersMenu(st, p);
  } else if (key == "C") {
    CwMenu(st, p);
  } else if (key == "B") {
    BandsMenu(st, p);
  }
  StatusRows(st, p);
}

void WxMenu(SetupParts& st, Platform& p) {
  Settings& s = st.settings;
  const std::string key = PromptKey(st, p, "WX:  Displays>, Log, Metric, Query");
  if (key == "L") {
    Toggle(s.logWeather);
  } else if (key == "M") {
    Toggle(s.metricUnits);
    AskMapRedraw(st, p);
  } else if (key == "Q") {
    std::string query = "?WX?";
    SendPkt(st, p, 1, query);
  } else if (key == "D") {
    const std::string show =
        PromptKey(st, p, "WX DISPLAYS:  JustWXalways, Calls, Baro, Temps, Winds");
    if (show == "J") Toggle(s.justWx);
    if (show == "C") s.wxLabelMode = 0;
    if (show == "W") s.wxLabelMode = 1;
    if (show == "T") s.wxLabelMode = 9;
    if (show == "B") s.wxLabelMode = 8;
    AskMapRedraw(st, p);
  }
  StatusRows(st, p);
}

}  // namespace kivo
