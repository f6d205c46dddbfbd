#include "setup/status_rows.h"

#include <algorithm>
#include <cmath>

#include "core/prompt.h"
#include "gfx/screen.h"
#include "setup/config_items.h"
#include "transmit/periodic.h"

namespace kivo {
namespace {

using setup::PrintNumber;
using setup::StrNumber;

// Keeps the last n characters. A shorter text comes back as it is, so callers that need a fixed
// width put blanks in front first.
std::string Right(std::string_view s, std::size_t n) {
  return std::string(s.size() <= n ? s : s.substr(s.size() - n));
}

std::string Pad(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(n, s.size())));
  out.resize(n, ' ');
  return out;
}

// Columns count from 1. One outside the text gives an empty text, which also keeps substr from
// throwing.
std::string Mid(std::string_view s, std::size_t col, std::size_t len) {
  if (col < 1 || col > s.size()) return "";
  return std::string(s.substr(col - 1, len));
}

const char* Case(int flag, const char* on, const char* off) {
  return flag != 0 ? on : off;
}

int TextColour(const SetupParts& st) {
  return st.settings.foreColour;
}

// The internet link's standing; lower case while it is down.
std::string LinkText(const SetupParts& st) {
  const bool receiveOnly = st.net.passCode.empty() || st.net.passCode == "-1";
  switch (st.transmit.netLink) {
    case NetLink::kDown:
    case NetLink::kDialling:
      return "|tlnet";
    case NetLink::kLoggedIn:
      return receiveOnly ? "|UNVER" : "|TLNET";
    case NetLink::kVerified:
      return "|VERIF";
    case NetLink::kUnverified:
      return "|UNVER";
    case NetLink::kRefused:
      return "|REFUS";
    default:
      return "|TLNET";
  }
}

}  // namespace

std::string FirstStatusRow(const SetupParts& st) {
  const Settings& s = st.settings;
  std::string port = "| TNC ";
  if (s.tncType == -1) port = "| AEA ";
  if (s.tncType == 3) port = "| KAN ";
  if (s.tncType == 9) port = "| pco ";
  if (s.hspMode != 0) port = "| hsp ";
  if (s.tncType == 9 && s.hspMode != 0) port = "| PCO ";
  if (s.userPortFlag != 0) port = "| USR ";
  if (s.telnetPresent != 0) port = LinkText(st);

  std::string setting =
      s.autoOrder != 0 ? "| AUTORDR " : "| " + s.tncBaud + Right("  " + StrNumber(s.timeZone), 4);
  if (s.antennaAgl > 0) setting = "| AGL=" + Right("   " + StrNumber(s.antennaAgl), 4);
  if (s.redraw != 0) setting = "| REDRAW  ";
  if (s.locked != 0) setting = "| LOCKED  ";

  std::string row = port + setting;
  row += s.logWeather != 0 ? "|LogW" : "|" + PrintNumber(s.cwSpeed);
  row += s.directOnly != 0 ? "|DIRECT" : (s.netIgnore != 0 ? "|IGNORE" : "|filtrs");
  row += "|" + Right("Tnet/" + StrNumber(s.serverPeriod).substr(1), 7);
  row += s.dgpsRelay != 0 ? "|DGPS" : (s.quietBeeps != 0 ? "|beep" : "|BEEP");
  row += "|MYA " + Pad(s.hfBand != 0 ? s.hfAlias : std::string("RELAY"), 5);
  std::string alternates;
  for (std::size_t i = 1; i <= 3; ++i) {
    const AltPath& a = s.altPaths[i];
    alternates += "|" + a.name + Right(StrNumber(a.percent), 2);
  }
  row += Pad(alternates, 15);
  row += "|" + s.mapListExt;
  return row;
}

std::string SecondStatusRow(const SetupParts& st) {
  const Settings& s = st.settings;
  std::string row = Case(s.xmtEnabled, " XMT ", " xmt ");
  row += s.qrtMode != 0 ? "| QRT " : Case(s.logEnabled, "| LOG ", "| log ");
  row += Case(s.uplinksEnabled, "| UP ", "| up ");
  row += Case(s.deadReckoning, "| DR ", "| dr ");
  row += Case(s.cwAlerts, "| CW ", "| cw ");
  row += Case(s.posFilter, "|pfl", "|PFL");
  row += s.otherFilter == 0 ? "| OTHR " : Case(s.specialMode, "|*SPCL*", "| BCNS ");
  row += Case(s.twoPort, "| 2*", "|   ");
  row += Case(s.hfBand, "HF  ", "VHF ");
  row += Case(s.fadeGray, "|FADE", "|fade");
  row += "|" + Pad(Mid(s.digiPath, 2, 28), 28);
  return row;
}

void StatusRows(SetupParts& st, Platform& p) {
  if (st.settings.tncPresent == 0) st.settings.xmtEnabled = 0;
  const int rows = st.screen.textRows;
  p.screen.PrintAt(rows - 2, 1, Pad(FirstStatusRow(st), 80), TextColour(st));
  p.screen.PrintAt(rows - 1, 1, Pad(SecondStatusRow(st), 80), TextColour(st));
  StatusFrame(st, p);
}

void StatusFrame(SetupParts& st, Platform& p) {
  const RowLayout l = ComputeRowLayout(st.screen.rowHeight, st.screen.textRows);
  p.screen.Box(0, l.bottom3, gfx::kWidth - 1, l.bottom2 - 1, 12);
  p.screen.Box(0, l.bottom2, gfx::kWidth - 1, l.bottom1 - 1, 12);
}

// Under a minute the token holds the seconds, under ten minutes the minute digit and m. From then
// on only the last minute digit fits, and a marker before it stands for the tens: 75 seconds give
// 1m, 900 seconds (15 minutes) give '5.
std::string Countdown(std::string_view label, double due, double now) {
  const double s = std::floor(due - now);
  const double m = std::floor(s / 60);
  const std::string minutes = StrNumber(static_cast<float>(m));
  const std::string d = minutes.substr(minutes.size() - 1);
  std::string out(label);
  if (s < 60) return out + Mid(StrNumber(static_cast<float>(s)), 2, 2);
  if (s < 600) return out + d + "m";
  // The marker for fifty minutes and more, kept when no range below matches.
  char marker = static_cast<char>(175);
  if (s < 1200) {
    marker = '\'';
  } else if (s < 1800) {
    marker = '"';
  } else if (s < 2400) {
    marker = static_cast<char>(240);
  } else if (s < 3000) {
    marker = 'f';
  }
  return out + marker + d;
}

CornerText CornerTimers(const SetupParts& st, double now) {
  CornerText c;
  if (st.settings.tncPresent == 0) return c;
  const TransmitState& t = st.transmit;
  if (t.gpsdPort) {
    // gpsd gone (the port calls it again) or its receiver without a fix.
    const double last = std::max(st.loop.lastGpsTime, t.gpsdOpened);
    double quiet = now - last;
    if (quiet < 0) quiet += 86400;  // past midnight
    if (quiet > kGpsdQuietSec) return {"No fix from gpsd", 12};
  }
  if (st.settings.xmtEnabled != 0) {
    c.text = "ToGo:";
    c.colour = 12;
  } else {
    c.text = "OFF! ";
    c.colour = 13;
  }
  c.text += Countdown("S", t.statusDue, now) + Countdown(" P", t.positDue, now);
  if (t.objectsActive != 0) c.text += Countdown(" O", t.objectsDue, now);
  if (st.tables.outgoingCount > 0 && st.messages.msgsActive)
    c.text += Countdown(" M", st.messages.msgsDue, now);
  return c;
}

std::string ModeLineText(const SetupParts& st) {
  const Settings& s = st.settings;
  std::string label = " Mode is set to  ";
  std::string value;
  if (s.printFlags != 0) {
    label = "PRINT";
    static constexpr const char* kBits[] = {" Blns", ",Msgs", ",Obj", ",Sta",
                                            ",Trf",  ",Wx",   ",Pos"};
    for (int bit = 0; bit < 7; ++bit) {
      if (s.printFlags & (1 << bit)) value += kBits[bit];
    }
  }
  if (s.specialMode != 0) value = "SPECIAL ";
  if (s.stationMode == -1) value = "SLAVE   ";
  if (s.stationMode == 1) value = "MASTER  ";
  if (st.decode.nmeaLog) value = "NMEA LOG";
  if (s.netFeed != 0) value = "Feeding";
  if (!s.altNetDest.empty()) value = s.altNetDest;
  return value.empty() ? "" : label + value;
}

void ModeCorner(SetupParts& st, Platform& p) {
  if (st.screen.textScreen) return;
  const double now = p.clock.Seconds();
  const CornerText corner = CornerTimers(st, now);
  SendPendingQuery(st, p);

  const std::string& stamp = st.tables.localStamp;
  const std::string hhmm = stamp.size() >= 6 ? stamp.substr(2, 4) : std::string(4, ' ');
  p.screen.PrintAt(1, 56, hhmm + (st.settings.clockIsZulu != 0 ? "z" : " "), TextColour(st));
  // The Morse notice stays as long as the code is still being played.
  if (st.screen.cwCorner && !(p.speaker.QueuedSeconds() > 0)) st.screen.cwCorner = false;
  if (!st.screen.cwCorner) ShowCorner(st, p, corner.text, corner.colour);

  const std::string& page = st.screen.currentPage;
  if (page.rfind("POSITS", 0) == 0) p.screen.PrintAt(4, 12, st.tables.zuluStamp, TextColour(st));
  if (page == "LSL") p.screen.PrintAt(4, 19, st.tables.zuluStamp, TextColour(st));

  // A GGA or GLL fix waits for the VTG sentence that completes it.
  if (st.loop.gpsPairOpen) ShowTopLine(st, p, "WAITING FOR NEXT GPS TIME...", 10);

  const std::string mode = ModeLineText(st);
  if (!mode.empty()) ShowInfoLine(st, p, mode, 14);

  if (st.settings.serverMode != 0) {
    const std::string text = "KIVOnet SERVER ACTIVATED!";
    p.screen.PrintAt(3, 54, text, TextColour(st));
    const RowLayout l = ComputeRowLayout(st.screen.rowHeight, st.screen.textRows);
    const int x1 = 53 * 8 - 2;
    const int x2 = (53 + static_cast<int>(text.size())) * 8 + 1;
    p.screen.Box(x1, l.top2, x2, l.top3, 10);
  }
}

void RowGeometry(SetupParts& st, Platform& p) {
  st.setup.layout = ComputeRowLayout(st.screen.rowHeight, st.screen.textRows);
  p.screen.SetTextRows(st.screen.textRows);
  p.screen.PrintAt(15, 10,
                   st.screen.textRows >= 43
                       ? "HIGH RESOLUTION 43 LINE MODE.  Hit any KIVO command to continue..."
                       : "LOW res 25 line mode.  Hit any KIVO command to continue...",
                   TextColour(st));
}

}  // namespace kivo
